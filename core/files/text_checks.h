#pragma once

#include <QByteArray>
#include <QString>

// The gate in front of every pulse or event text that comes from a file (Load Pulse, restore,
// upload): a text passes only if the windows could show it and send it as it stands, and so
// only if the device's listing reader takes it in exactly.

// Far above the largest text that passes (a 200 ms pulse is under 3 kB), far below what would
// keep the device busy for long: a text takes 0.2 ms a byte on the line.
inline constexpr qint64 kMaxTextFileBytes = 16 * 1024;

// Why the text is not a pulse text laid out line by line as the device stores it, or an empty
// text when it is one. The first problem is named with its line: "line 4: ...". A pulse text
// passes with a name + ".imp" that follows the pulse-name rule, a duration of 1 to 200 that
// equals the number of sample lines, a maximum level of 0 to 255, a type word the windows know,
// "custom" or none, and sample lines of three components of three digits, 0 to 255. Numbers may
// be written wider than the fields let one type ("00003"). Lines end with CR LF, the last one,
// the closing tag, with nothing after it.
QString PulseTextProblem(const QByteArray &text);

// The same for an event text: its name (possibly empty, as before any listing), its start as
// the sequence window writes it, a pulse name, a period of digits and ":" and a repeat of
// digits and ":" (possibly empty).
QString EventTextProblem(const QByteArray &text);
