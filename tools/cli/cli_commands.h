#pragma once

#include <QString>

enum class CliCommand { List, Status, Backup, Restore, Upload, Fire, Gps };

// A command of the companion: how it is called and what its help says.
struct CommandForm
{
    CliCommand command;
    const char *name;
    // As the usage line shows them.
    const char *arguments;
    int minimumArguments;
    int maximumArguments; // -1: any number
    // One line of the overview.
    const char *summary;
    const char *description;
};

// The command of that name, or nullptr.
const CommandForm *FindCommand(const QString &name);
QString CommandName(CliCommand command);
[[nodiscard]] QStringList CommandNames();
// Its name followed by its arguments: "backup DIR".
QString CommandUsage(const CommandForm &form);
// The commands, one line each, for the overview of --help.
QString CommandsOverview();
// The help of one command: usage, what it does, its --json form.
QString CommandHelp(const CommandForm &form);
