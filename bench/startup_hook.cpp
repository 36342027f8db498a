// Linked beside the program's own main(): ends the run as soon as the main window has been
// painted, so that the parent can time start-up.

#include "app/main_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

namespace {

class FirstPaintQuits : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && Form_Base && watched == Form_Base) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }
};

void installHook()
{
    qApp->installEventFilter(new FirstPaintQuits(qApp));
    QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(1); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installHook)
