/*
 * Starts the program: it answers --help and --version before any window system is needed, then
 * builds the GUI application and reads the command line. In demonstration mode it starts the
 * simulator first. It then hands the serial backend to the application's windows, attaches a
 * traffic log and shows the main window before running the event loop.
 */
#include "app/application_windows.h"
#include "app/command_line.h"
#include "app/demo_device.h"
#include "app/main_window.h"
#include "app/translations.h"
#include "core/base/errors.h"
#include "link/qt_serial_backend.h"
#include "link/traffic/traffic_log.h"
#include "link/traffic/traffic_log_files.h"

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QLocale>
#include <QMessageBox>
#include <memory>

namespace {
void nameTheProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("LUXORA"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LUXORA_VERSION));
}
} // namespace

int main(int argc, char *argv[])
{
    {
        // No window system yet: --help and --version work without a display.
        QCoreApplication bare(argc, argv);
        nameTheProgram();
        InstallTranslations(&bare, QLocale::system());
        // The bare application is destroyed at the closing brace, before the QApplication is
        // built, as Qt allows one application object at a time.
        CommandLine().answerHelpOrVersion(QCoreApplication::arguments());
    }

    QApplication app(argc, argv);
    nameTheProgram();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/luxora.svg")));
    InstallTranslations(&app, QLocale::system());

    CommandLine options;
    options.process(app);

    auto backend = std::make_unique<QtSerialBackend>();
    QStringList ports = options.ports();
    DemoDevice demo;
    if (options.demo()) {
        try {
            // The simulator's port goes ahead of any port given on the command line.
            ports.prepend(demo.start());
        } catch (const LuxoraError &error) {
            QMessageBox::critical(nullptr, QStringLiteral("LUXORA"), error.message());
            return 1;
        }
        backend->setSystemPortsListed(false);
    }

    // release gives up the unique_ptr's hold, so only the raw pointer passed here refers to the
    // backend.
    ApplicationWindows windows(backend.release(), ports);
    TrafficLog log(DefaultTrafficLogFolder(), options.log());
    windows.attachTrafficLog(&log);
    Form_Base->show();
    return QApplication::exec();
}
