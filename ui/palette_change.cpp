#include "ui/palette_change.h"

#include <QEvent>
#include <QWidget>

namespace {
class PaletteWatch : public QObject
{
public:
    PaletteWatch(QWidget *widget, std::function<void()> react)
        : QObject(widget)
        , m_react(std::move(react))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Qt tells a window of the application's new palette, and each widget when its own
        // palette follows.
        if (event->type() == QEvent::ApplicationPaletteChange
            || event->type() == QEvent::PaletteChange)
            m_react();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_react;
};
} // namespace

void WhenPaletteChanges(QWidget *widget, std::function<void()> react)
{
    new PaletteWatch(widget, std::move(react));
}
