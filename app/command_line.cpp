#include "app/command_line.h"

#include <QCoreApplication>

namespace {
// Qt's own lines of the help, in the program's catalogue too, where Qt's is not installed.
[[maybe_unused]] const char *const kQtHelpLines[] = {
    QT_TRANSLATE_NOOP("QCommandLineParser", "Displays help on commandline options."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Displays help including Qt specific options."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Displays version information."),
};
} // namespace

CommandLine::CommandLine()
    : m_port(
        QStringLiteral("port"),
        QCoreApplication::translate(
            "main", "Also try the serial port NAME when searching for the device (repeatable)."),
        QCoreApplication::translate("main", "NAME"))
    , m_demo(QStringLiteral("demo"),
             QCoreApplication::translate(
                 "main",
                 "Start a simulated device and work with it instead of the serial ports of this "
                 "computer."))
    , m_log(QStringLiteral("log"),
            QCoreApplication::translate(
                "main",
                "Also append every command written and every packet received, with its UTC "
                "time, to FILE."),
            QCoreApplication::translate("main", "FILE"))
{
    m_parser.setApplicationDescription(QCoreApplication::translate(
        "main",
        "Designs light pulses and flash sequences for the LUXORA GPS flash device and "
        "uploads them over its serial port."));
    m_parser.addHelpOption();
    m_parser.addVersionOption();
    m_parser.addOptions({m_port, m_demo, m_log});
}

void CommandLine::answerHelpOrVersion(const QStringList &arguments)
{
    // The window system's own options (-platform, -style) are not known yet: no error here.
    static_cast<void>(m_parser.parse(arguments));
    if (m_parser.isSet(QStringLiteral("help")))
        m_parser.showHelp();
    // Qt's options known without a window system, rather than an abort for want of one.
    if (m_parser.isSet(QStringLiteral("help-all")))
        m_parser.process(*QCoreApplication::instance());
    if (m_parser.isSet(QStringLiteral("version")))
        m_parser.showVersion();
}

void CommandLine::process(const QCoreApplication &application)
{
    m_parser.process(application);
}
