#include "app/Unit_Base.h"
#include "app/application_windows.h"
#include "app/demo_device.h"
#include "app/translations.h"
#include "core/base/errors.h"
#include "link/qt_serial_backend.h"
#include "link/traffic/traffic_log.h"
#include "link/traffic/traffic_log_files.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QLocale>
#include <QMessageBox>
#include <memory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("LUXORA"));
    QApplication::setApplicationVersion(QStringLiteral(LUXORA_VERSION));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/luxora.svg")));
    InstallTranslations(&app, QLocale::system());

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("main",
                                    "Designs light pulses and flash sequences for the "
                                    "LUXORA GPS flash device and uploads them over its "
                                    "serial port."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption portOption(
        QStringLiteral("port"),
        QCoreApplication::translate("main",
                                    "Also try the serial port NAME when searching for the "
                                    "device (repeatable)."),
        QCoreApplication::translate("main", "NAME"));
    const QCommandLineOption demoOption(
        QStringLiteral("demo"),
        QCoreApplication::translate("main",
                                    "Start a simulated device and work with it instead of "
                                    "the serial ports of this computer."));
    const QCommandLineOption logOption(
        QStringLiteral("log"),
        QCoreApplication::translate("main",
                                    "Also append every command written and every packet "
                                    "received, with its UTC time, to FILE."),
        QCoreApplication::translate("main", "FILE"));
    parser.addOptions({portOption, demoOption, logOption});
    parser.process(app);

    auto backend = std::make_unique<QtSerialBackend>();
    QStringList ports = parser.values(portOption);
    DemoDevice demo;
    if (parser.isSet(demoOption)) {
        try {
            ports.prepend(demo.start());
        } catch (const LuxoraError &error) {
            QMessageBox::critical(nullptr, QStringLiteral("LUXORA"), error.message());
            return 1;
        }
        backend->setSystemPortsListed(false);
    }

    ApplicationWindows windows(backend.release(), ports);
    TrafficLog log(DefaultTrafficLogFolder(), parser.value(logOption));
    windows.attachTrafficLog(&log);
    Form_Base->show();
    return QApplication::exec();
}
