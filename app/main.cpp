#include "app/application_windows.h"
#include "app/Unit_Base.h"
#include "device/qt_serial_backend.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("LUXORA"));
    QApplication::setApplicationVersion(QStringLiteral("1.1"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
            QStringLiteral("Designs light pulses and flash sequences for the LUXORA GPS flash "
                           "device and uploads them over its serial port."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption portOption(
            QStringLiteral("port"),
            QStringLiteral("Also try the serial port NAME when searching for the device "
                           "(repeatable)."),
            QStringLiteral("NAME"));
    parser.addOption(portOption);
    parser.process(app);

    ApplicationWindows windows(new QtSerialBackend, parser.values(portOption));
    Form_Base->show();
    return QApplication::exec();
}
