#include "cli_options.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

struct CommandForm
{
    const char *name;
    CliCommand command;
    int minimumArguments;
    int maximumArguments; // -1: any number
};

constexpr CommandForm kCommands[] = {
    {"list", CliCommand::List, 0, 0},      {"status", CliCommand::Status, 0, 0},
    {"backup", CliCommand::Backup, 1, 1},  {"restore", CliCommand::Restore, 1, 1},
    {"upload", CliCommand::Upload, 1, -1}, {"fire", CliCommand::Fire, 1, 1},
    {"gps", CliCommand::Gps, 0, 0},
};

CliParse usageError(const QString &problem)
{
    CliParse parse;
    parse.error = problem + QStringLiteral(" (see luxora-cli --help)");
    parse.status = kExitUsage;
    return parse;
}

} // namespace

CliParse ParseCliOptions(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Works with the LUXORA flash device from the command line.\n"
        "\n"
        "Commands:\n"
        "  list             the device's texts, one line each: event NAME or pulse NAME\n"
        "  status           the state of the link and of the device's GPS\n"
        "  backup DIR       every text into DIR: event.eve and impuls/NAME.imp\n"
        "  restore DIR      every file of such a folder uploaded, one at a time\n"
        "  upload FILE...   pulse or event files uploaded, one at a time\n"
        "  fire NAME        the test flash of the pulse NAME\n"
        "  gps [--follow]   the GPS state; with --follow every state until interrupted\n"
        "  timing CURVE ... a camera's frame times from its light curve of the flashes,\n"
        "                   offline (luxora-cli timing --help)\n"
        "\n"
        "Exit status: 0 success, 1 device or file error, 2 bad usage."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help."));
    const QCommandLineOption version(QStringLiteral("version"),
                                     QStringLiteral("Show the version."));
    const QCommandLineOption port(
        QStringLiteral("port"),
        QStringLiteral("Use the serial port NAME (repeatable); without it the device is "
                       "searched for among the system's ports."),
        QStringLiteral("NAME"));
    const QCommandLineOption log(
        QStringLiteral("log"),
        QStringLiteral("Also append every command written and every packet received, with its "
                       "UTC time, to FILE."),
        QStringLiteral("FILE"));
    const QCommandLineOption follow(QStringLiteral("follow"),
                                    QStringLiteral("gps: go on printing every GPS state."));
    parser.addOptions({help, version, port, log, follow});
    parser.addPositionalArgument(QStringLiteral("COMMAND"), QStringLiteral("What to do."),
                                 QStringLiteral("COMMAND [ARGUMENT]..."));

    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    if (parser.isSet(help))
        return CliParse {std::nullopt, parser.helpText(), QString(), kExitSuccess};
    if (parser.isSet(version)) {
        return CliParse {std::nullopt,
                         QCoreApplication::applicationName() + QLatin1Char(' ')
                             + QCoreApplication::applicationVersion() + QLatin1Char('\n'),
                         QString(), kExitSuccess};
    }

    QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return usageError(QStringLiteral("no command given"));
    const QString name = positional.takeFirst();
    const auto form = std::find_if(std::begin(kCommands), std::end(kCommands),
                                   [&name](const CommandForm &f) { return name == f.name; });
    if (form == std::end(kCommands))
        return usageError(QStringLiteral("unknown command \"%1\"").arg(name));
    if (positional.size() < form->minimumArguments
        || (form->maximumArguments >= 0 && positional.size() > form->maximumArguments)) {
        return usageError(QStringLiteral("%1 takes %2")
                              .arg(name,
                                   form->minimumArguments == 0 ? QStringLiteral("no argument")
                                       : form->maximumArguments < 0
                                       ? QStringLiteral("one or more files")
                                       : QStringLiteral("one argument")));
    }
    if (parser.isSet(follow) && form->command != CliCommand::Gps)
        return usageError(QStringLiteral("--follow goes with gps only"));

    CliOptions options;
    options.ports = parser.values(port);
    options.logFile = parser.value(log);
    options.command = form->command;
    options.arguments = positional;
    options.follow = parser.isSet(follow);
    return CliParse {options, QString(), QString(), kExitSuccess};
}
