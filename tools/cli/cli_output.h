#pragma once

#include <QString>

// What the companion tells: results on stdout, one line each; errors and progress on stderr,
// errors after the program's name.
void PrintResult(const QString &line);
void PrintError(const QString &line);
void PrintProgress(const QString &line);
// Text as it stands on stdout (help, version).
void PrintText(const QString &text);
