/*
 * Turns the command line into a CliParse. The result is one of three: text to print with success
 * status (version or help), a usage error with kExitUsage, or the options for a command.
 * QCommandLineParser reads the program's own options, and the first positional argument must name
 * a command of the table, with the rest counted against that command's bounds. Version comes
 * first, then help in either form ("help COMMAND" or "COMMAND --help"), and only then the command
 * and its options are checked. Unknown names of commands and options get a suggestion added to the
 * error.
 */
#include "cli_options.h"

#include "cli_suggest.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

// Gives tr() the context "CliOptionTexts" for every message of this file.
struct CliOptionTexts
{
    Q_DECLARE_TR_FUNCTIONS(CliOptionTexts)
};

// The help pseudo-command; it is not in the command table, so it is matched here before
// FindCommand is asked.
const QString kHelpCommand = QStringLiteral("help");

// Every usage error ends by pointing to --help and carries kExitUsage, with no options set.
CliParse usageError(const QString &problem)
{
    CliParse parse;
    parse.error = problem + CliOptionTexts::tr(" (see luxora-cli --help)");
    parse.status = kExitUsage;
    return parse;
}

QString unknownCommand(const QString &name)
{
    // "help" and "timing" are valid names outside the table, so they are added to the list of
    // candidates. Whatever DidYouMean gives for the name is appended to the message.
    QStringList known = CommandNames();
    known << kHelpCommand << QStringLiteral("timing");
    return CliOptionTexts::tr("unknown command \"%1\"").arg(name) + DidYouMean(name, known);
}

// The parser's error, with the closest option for one it does not know.
QString parseError(const QCommandLineParser &parser, const QList<QCommandLineOption> &options)
{
    // Only the first unknown option is given a suggestion, and only from the long names (more than
    // one character). That is why the suggestion is always written with "--". For example, if
    // ClosestWord picks "json" for "jsn", the error ends with (did you mean "--json"?).
    QString error = parser.errorText();
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        QStringList known;
        for (const QCommandLineOption &option : options) {
            for (const QString &name : option.names()) {
                if (name.size() > 1)
                    known << name;
            }
        }
        const QString closest = ClosestWord(unknown.constFirst(), known);
        if (!closest.isEmpty())
            error += CliOptionTexts::tr(" (did you mean \"--%1\"?)").arg(closest);
    }
    return error;
}

// The help with the program's name in its usage line, however it was started.
QString helpText(const QCommandLineParser &parser, const QString &started)
{
    // Only a text that starts exactly with "Usage: " followed by the name the program was started
    // as is changed. The started name is replaced by the application's name from index 7, the
    // length of "Usage: ". Any other text is returned unchanged.
    QString text = parser.helpText();
    const QString usage = QStringLiteral("Usage: ");
    if (text.startsWith(usage + started))
        text.replace(usage.size(), started.size(), QCoreApplication::applicationName());
    return text;
}

CliParse printed(const QString &text)
{
    // No options and no error: the caller prints the text and ends with success.
    return CliParse {std::nullopt, text, QString(), kExitSuccess};
}

QString argumentsWanted(const CommandForm &form)
{
    // The command table's bounds give three cases: minimum 0 (list, status, gps), no maximum
    // (upload), and otherwise exactly one argument (backup, restore, fire, each 1 to 1).
    if (form.minimumArguments == 0)
        return CliOptionTexts::tr("no argument");
    if (form.maximumArguments < 0)
        return CliOptionTexts::tr("one or more files");
    return CliOptionTexts::tr("one argument");
}

} // namespace

CliParse ParseCliOptions(const QStringList &arguments, const QString &environmentPort)
{
    QCommandLineParser parser;
    // The template is translated before arg puts the command overview in place of %1, so a
    // translation must keep %1 where the command lines go.
    parser.setApplicationDescription(
        CliOptionTexts::tr(
            "Works with the LUXORA flash device from the command line.\n"
            "\n"
            "Commands:\n"
            "%1"
            "  timing CURVE ... a camera's frame times from its light curve of the "
            "flashes,\n"
            "                   offline (luxora-cli timing --help)\n"
            "  help COMMAND     what COMMAND does (or: luxora-cli COMMAND --help)\n"
            "\n"
            "Without --port, the port named by the environment variable "
            "LUXORA_PORT is used, else the device is searched for among the "
            "system's ports.\n"
            "Options may come anywhere on the line.\n"
            "Exit status: 0 success, 1 device, file or output error (timing: no "
            "fit), 2 bad usage, 130 stopped by Ctrl-C (129 SIGHUP, 143 "
            "SIGTERM).\n"
            "--json: every result but the timing's is one object with \"command\", \"ok\" and, "
            "when ok is false, \"error\"; \"problems\": [{\"file\", "
            "\"problem\"}...] when files are at fault and \"interrupted\": true "
            "when a signal stopped it; the other keys are in each command's help, "
            "there from the start (null until known). A usage error with --json "
            "is {\"command\": null, \"ok\": false, \"error\"}.")
            .arg(CommandsOverview()));
    const QCommandLineOption help(
        {QStringLiteral("h"), QStringLiteral("help")},
        CliOptionTexts::tr("Show this help; after a command, that command's help."));
    // The capital "V" keeps version apart from "v", which is verbose.
    const QCommandLineOption version({QStringLiteral("V"), QStringLiteral("version")},
                                     CliOptionTexts::tr("Show the version."));
    const QCommandLineOption quiet(
        {QStringLiteral("q"), QStringLiteral("quiet")},
        CliOptionTexts::tr("Print errors only: no progress, notes or summaries (the results of "
                           "list, status and gps, and --json, are still printed)."));
    const QCommandLineOption verbose(
        {QStringLiteral("v"), QStringLiteral("verbose")},
        CliOptionTexts::tr("Also print every command written and every packet received on "
                           "stderr, as the traffic log writes them."));
    const QCommandLineOption json(
        QStringLiteral("json"),
        CliOptionTexts::tr("Print the result as one JSON object on stdout."));
    // values() later collects every --port given, in order, which is why the option can be
    // repeated.
    const QCommandLineOption port(
        QStringLiteral("port"),
        CliOptionTexts::tr("Use the serial port NAME (repeatable); without it, LUXORA_PORT, else "
                           "the device is searched for among the system's ports."),
        QStringLiteral("NAME"));
    const QCommandLineOption log(
        QStringLiteral("log"),
        CliOptionTexts::tr("Also append every command written and every packet received, with "
                           "its UTC time, to FILE."),
        QStringLiteral("FILE"));
    const QCommandLineOption follow(QStringLiteral("follow"),
                                    CliOptionTexts::tr("gps: go on printing every GPS state."));
    // The same list is given to parseError, so the suggestions come from exactly the options the
    // parser knows.
    const QList<QCommandLineOption> known {help, version, quiet, verbose, json, port, log, follow};
    parser.addOptions(known);
    parser.addPositionalArgument(QStringLiteral("COMMAND"), CliOptionTexts::tr("What to do."),
                                 QStringLiteral("COMMAND [ARGUMENT]..."));

    // parse() leaves --help and --version to this code and does not exit; an unknown option or a
    // missing value makes it fail here.
    if (!parser.parse(arguments))
        return usageError(parseError(parser, known));
    // Checked before everything else, so "--version" prints the version even when --help or a
    // command, known or not, is also on the line.
    if (parser.isSet(version)) {
        return printed(QCoreApplication::applicationName() + QLatin1Char(' ')
                       + QCoreApplication::applicationVersion() + QLatin1Char('\n'));
    }

    QStringList positional = parser.positionalArguments();
    // "help COMMAND" and "COMMAND --help" alike.
    const bool helpCommand = !positional.isEmpty() && positional.constFirst() == kHelpCommand;
    if (helpCommand || parser.isSet(help)) {
        if (helpCommand)
            positional.removeFirst();
        // "--help" or "help" with nothing after it gives the program's help. arguments.value(0) is
        // empty when the list is empty.
        if (positional.isEmpty())
            return printed(helpText(parser, arguments.value(0)));
        // "help a b" is refused, but "a b --help" is not: there only the first positional argument
        // is used.
        if (helpCommand && positional.size() > 1)
            return usageError(CliOptionTexts::tr("help takes one command"));
        // "help help" and "help --help" both give this fixed usage.
        if (positional.constFirst() == kHelpCommand) {
            return printed(CliOptionTexts::tr("Usage: luxora-cli help [COMMAND]\n\n"
                                              "Shows what COMMAND does, or without it the "
                                              "program's help.\n"));
        }
        const CommandForm *form = FindCommand(positional.constFirst());
        if (form == nullptr)
            return usageError(unknownCommand(positional.constFirst()));
        return printed(CommandHelp(*form));
    }

    if (positional.isEmpty())
        return usageError(CliOptionTexts::tr("no command given"));
    const QString name = positional.takeFirst();
    const CommandForm *form = FindCommand(name);
    if (form == nullptr)
        return usageError(unknownCommand(name));
    // For example, "upload" with no file gives 0 < 1, so the error is "upload takes one or more
    // files"; "fire a b" gives 2 > 1 and fails. A maximum of -1 skips the upper check.
    if (positional.size() < form->minimumArguments
        || (form->maximumArguments >= 0 && positional.size() > form->maximumArguments)) {
        return usageError(CliOptionTexts::tr("%1 takes %2").arg(name, argumentsWanted(*form)));
    }
    // The checks run in this order, so "--follow --json" with a command other than gps reports the
    // --follow error first.
    if (parser.isSet(follow) && form->command != CliCommand::Gps)
        return usageError(CliOptionTexts::tr("--follow goes with gps only"));
    if (parser.isSet(json) && parser.isSet(follow))
        return usageError(CliOptionTexts::tr("--json and --follow exclude each other"));
    if (parser.isSet(quiet) && parser.isSet(verbose))
        return usageError(CliOptionTexts::tr("-q and -v exclude each other"));

    CliOptions options;
    options.ports = parser.values(port);
    // LUXORA_PORT is used only when no --port is given; it is never added to ports named on the
    // line.
    if (options.ports.isEmpty() && !environmentPort.isEmpty())
        options.ports << environmentPort;
    options.logFile = parser.value(log);
    options.command = form->command;
    // What is left after the command's name is taken off, in the order given; its count has passed
    // the bounds check above.
    options.arguments = positional;
    options.follow = parser.isSet(follow);
    options.quiet = parser.isSet(quiet);
    options.verbose = parser.isSet(verbose);
    options.json = parser.isSet(json);
    return CliParse {options, QString(), QString(), kExitSuccess};
}
