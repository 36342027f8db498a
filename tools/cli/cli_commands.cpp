/*
 * A table of the command-line companion's commands: each entry gives the enum value, the name
 * typed, the argument form shown, the bounds on the argument count, and a one-line summary and a
 * full description. The texts are only marked with QT_TRANSLATE_NOOP under the context
 * "CliCommands" and are translated when shown, through the tr of CliCommands. Every lookup walks
 * the table in its order, so that order is also the order of CommandNames and of the overview
 * lines. The help is built from the table: CommandsOverview for the program's help, CommandHelp
 * for the help of one command.
 */
#include "cli_commands.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// Exists only to give tr() the context "CliCommands", the same context the QT_TRANSLATE_NOOP marks
// in the table use; if one of the two names changes and the other does not, the texts are shown
// untranslated.
struct CliCommands
{
    Q_DECLARE_TR_FUNCTIONS(CliCommands)
};

// Gps shows "[--follow]" but takes 0 positional arguments, because --follow is an option and is
// not counted. Upload's -1 allows any number above its minimum of 1. In each description the "\n"
// separates the prose from the --json paragraph, and wrapped keeps it as a line break.
constexpr CommandForm kCommands[] = {
    {CliCommand::List, "list", "", 0, 0,
     QT_TRANSLATE_NOOP("CliCommands",
                       "the device's texts, one line each: event NAME or pulse NAME"),
     QT_TRANSLATE_NOOP("CliCommands",
                       "Lists the texts the device holds, one line each: \"event NAME\" for its "
                       "sequence, then \"pulse NAME\" for each pulse.\n"
                       "--json: {\"command\", \"ok\", \"port\", \"events\": [NAME...], "
                       "\"pulses\": [NAME...]}.")},
    {CliCommand::Status, "status", "", 0, 0,
     QT_TRANSLATE_NOOP("CliCommands", "the state of the link and of the device's GPS"),
     QT_TRANSLATE_NOOP("CliCommands",
                       "Prints \"link connected on PORT\", then the device's GPS state as "
                       "\"gps STATE\" (Received, Awaiting, Update or Almanach).\n"
                       "--json: {\"command\", \"ok\", \"port\", \"link\", \"gps\"}.")},
    {CliCommand::Backup, "backup", "DIR", 1, 1,
     QT_TRANSLATE_NOOP("CliCommands", "every text into DIR: event.eve and impuls/NAME.imp"),
     QT_TRANSLATE_NOOP(
         "CliCommands",
         "Writes every text the device lists into DIR, a new folder or an empty one in a "
         "folder that exists (not \"\" nor \".\"): the sequence as event.eve, each pulse as "
         "impuls/NAME.imp, each file exactly the device's text; a second text of one name is "
         "NAME (2).imp, a second event event (2).eve. The backup is built in a hidden folder "
         "beside DIR, every file synced to disk, and takes the name DIR once whole: when "
         "anything fails, or the program is killed, DIR is not there and nothing was saved. "
         "A backup that restore would refuse as it stands (a numbered file, a text restore "
         "does not take) fails (status 1), naming the files and why; so does a device that "
         "listed more than the 20 texts LUXORA receives, telling how many were not saved.\n"
         "--json: {\"command\", \"ok\", \"port\", \"folder\", \"events\": [NAME...], "
         "\"pulses\": [NAME...], \"notSaved\", \"files\": [PATH...], \"numbered\": [PATH...], "
         "\"unrestorable\": "
         "[PROBLEM...]}; a PROBLEM is {\"file\", \"problem\"}.")},
    {CliCommand::Restore, "restore", "DIR", 1, 1,
     QT_TRANSLATE_NOOP("CliCommands", "every file of such a folder uploaded, one at a time"),
     QT_TRANSLATE_NOOP(
         "CliCommands",
         "Uploads every file of a folder laid out as by backup, the pulses first, one at a "
         "time, each once the device has answered the one before. The whole folder is checked "
         "before anything is sent: a folder or file that cannot be read, a text the windows "
         "could not show and send, a pulse file not named after its pulse, two texts for one "
         "pulse, more than one event, more texts than the device can hold, a backup never "
         "finished; files a backup does not hold are named and left alone. Then it tells which of "
         "the device's texts the restore replaces and "
         "which it keeps. Ctrl-C stops once the upload under way is answered (status 130).\n"
         "--json: {\"command\", \"ok\", \"port\", \"folder\", \"held\", \"replaced\", \"kept\", "
         "\"added\", \"total\", \"uploaded\": [PATH...], \"notSent\": [PATH...], "
         "\"checked\", \"notHeld\": [PATH...], \"skipped\": [PATH...]}; a text is "
         "{\"kind\": \"pulse\" or \"event\", \"name\"}.")},
    {CliCommand::Upload, "upload", "FILE...", 1, -1,
     QT_TRANSLATE_NOOP("CliCommands", "pulse or event files uploaded, one at a time"),
     QT_TRANSLATE_NOOP("CliCommands",
                       "Uploads each pulse or event FILE, checked and sent as by restore. A "
                       "pulse keeps the name its text holds, whatever the file is called.\n"
                       "--json: as restore, without \"folder\" and \"skipped\".")},
    {CliCommand::Fire, "fire", "NAME", 1, 1,
     QT_TRANSLATE_NOOP("CliCommands", "the test flash of the pulse NAME"),
     QT_TRANSLATE_NOOP("CliCommands",
                       "Sends the test command for the pulse NAME, which the device must "
                       "hold.\n"
                       "--json: {\"command\", \"ok\", \"port\", \"pulse\"}.")},
    {CliCommand::Gps, "gps", "[--follow]", 0, 0,
     QT_TRANSLATE_NOOP("CliCommands", "the GPS state; with --follow every state until interrupted"),
     QT_TRANSLATE_NOOP("CliCommands",
                       "Prints the device's GPS state: Received, Awaiting, Update or Almanach. "
                       "With --follow, prints every state the device reports, after its UTC "
                       "time, until Ctrl-C (status 130) or until the device goes away (status "
                       "1).\n"
                       "--json: {\"command\", \"ok\", \"port\", \"gps\"}, without --follow.")},
};

// The widest line wrapped may give, in characters, not counting the line break.
constexpr int kHelpWidth = 79;

QString translated(const char *text)
{
    // Looks the untranslated source up under the "CliCommands" context at call time, so the
    // catalogue loaded by then decides the language; a text with no translation comes back as its
    // source.
    return CliCommands::tr(text);
}

// Each line of the text broken between words to fit a terminal.
QString wrapped(const QString &text)
{
    // Each paragraph is wrapped on its own. For example, a line of 75 characters and a word of 5
    // give 75 + 1 + 5 = 81, which is more than 79, so the line is closed and the word starts the
    // next one. A word longer than 79 stays whole on its own line, because the test needs a line
    // that is not empty. SkipEmptyParts makes runs of spaces count as one, and an empty paragraph
    // still adds an empty line.
    QStringList lines;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        for (const QString &word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (!line.isEmpty() && line.size() + 1 + word.size() > kHelpWidth) {
                lines << line;
                line.clear();
            }
            line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
        }
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// Exact, case-sensitive match on the name. The pointer points into the static table and stays
// valid while the program runs. "help" and "timing" are not in the table, so they give nullptr.
const CommandForm *FindCommand(const QString &name)
{
    for (const CommandForm &form : kCommands) {
        if (name == QLatin1String(form.name))
            return &form;
    }
    return nullptr;
}

// In table order. The options parser adds "help" and "timing" to this list when it suggests a
// name.
QStringList CommandNames()
{
    QStringList names;
    for (const CommandForm &form : kCommands)
        names << QString::fromLatin1(form.name);
    return names;
}

// Every enumerator has an entry in the table, so the empty string comes back only for a value
// outside the enum.
QString CommandName(CliCommand command)
{
    for (const CommandForm &form : kCommands) {
        if (form.command == command)
            return QString::fromLatin1(form.name);
    }
    return {};
}

// A command with no arguments gives its bare name, with no trailing space: "list", not "list ".
QString CommandUsage(const CommandForm &form)
{
    const QString arguments = QString::fromLatin1(form.arguments);
    return QString::fromLatin1(form.name)
        + (arguments.isEmpty() ? QString() : QLatin1Char(' ') + arguments);
}

QString CommandsOverview()
{
    QString lines;
    for (const CommandForm &form : kCommands) {
        // Padding the usage to 17 after a two-space indent starts every summary at column 19, the
        // column the "timing" and "help" lines of the program's help use. The longest usages,
        // "upload FILE..." and "gps [--follow]", have 14 characters, so none runs past the
        // padding.
        lines += QStringLiteral("  ") + CommandUsage(form).leftJustified(17)
            + translated(form.summary) + QLatin1Char('\n');
    }
    return lines;
}

QString CommandHelp(const CommandForm &form)
{
    // The whole template is translated as one string before arg fills it, so a translation must
    // keep %1 (the usage) and %2 (the description). Only the description is wrapped; the template
    // keeps its own line breaks.
    return CliCommands::tr("Usage: luxora-cli [OPTION]... %1\n\n%2\n\n"
                           "Options (luxora-cli --help): --port NAME, --log FILE, -q, -v, "
                           "--json.\n")
        .arg(CommandUsage(form), wrapped(translated(form.description)));
}
