#pragma once

#include <QByteArray>
#include <QString>

class QJsonObject;

// What the companion tells, and where: results on stdout; errors on stderr, after the
// program's name; notes, progress and the traffic on stderr as the options and the terminal
// ask for them.
struct OutputMode
{
    // Errors only on stderr, and no summary on stdout.
    bool quiet = false;
    // The traffic on stderr.
    bool verbose = false;
    // The result is one JSON object: no result or summary lines.
    bool json = false;
    // Progress lines: only for a person watching stderr on a terminal.
    bool progress = false;
};
void SetOutputMode(const OutputMode &mode);
// Whether stderr is a terminal.
bool ErrorsGoToTerminal();

// A line of the command's result, such as "pulse FLASH".
void PrintResult(const QString &line);
// The line that ends a backup, restore or upload.
void PrintSummary(const QString &line);
void PrintJson(const QJsonObject &object);
// {"command", "ok": false, "error"}: a failure before the command had a result; a null command
// when none was understood.
[[nodiscard]] QJsonObject FailureJson(const QString &command, const QString &error);
// Text as it stands on stdout (help, version).
void PrintText(const QString &text);

void PrintError(const QString &line);
// What a person should know but a script need not: what a restore replaces, a search begun.
void PrintNote(const QString &line);
void PrintProgress(const QString &line);
// A line of the traffic log, its LF included.
void PrintTraffic(const QByteArray &line);
// Any other line for -v.
void PrintVerbose(const QString &line);

// Why stdout could not be written, in the system's words; empty while it could. Output stops
// at the first failure.
QString OutputProblem();
// Whether the failure is only that the reader of a pipe has gone (as "| head" does), which is
// not worth a message.
bool OutputReaderGone();
// Writes out what stdout holds; false when it cannot.
bool FinishOutput();
