#pragma once

#include "core/pulse/color_value.h"

#include <QByteArray>
#include <QString>
#include <vector>

// A pulse's curve as CSV, for spreadsheets and plotting programs: one row per millisecond.

// "ms,red,green,blue,luminance" and one row per sample, lines ending with LF.
QByteArray CurveCsvText(const std::vector<ColorValue> &samples);

// A curve read from CSV: colours, or levels only (to be drawn in the pulse's own hue).
struct ImportedCurve
{
    bool levelsOnly = false;
    std::vector<ColorValue> colours;
    std::vector<int> levels;
    int count() const { return int(levelsOnly ? levels.size() : colours.size()); }
};

// Reads a curve from CSV text: comma, semicolon or tab separated, one row per millisecond in
// order, 1 to 200 rows; blank lines and lines starting with "#" skipped. A first row of words is
// a header naming the columns: "ms" (optional; 0, 1, 2, ... when given), "red", "green" and
// "blue" (a colour each row), or "level" or "luminance" alone (levels); the luminance beside
// colours is not read. Without a header the columns are, by their count: level; ms,level;
// red,green,blue; ms,red,green,blue; ms,red,green,blue,luminance. Values are whole numbers 0 to
// 255. Throws LuxoraError naming the first problem with its line: "line 4: ...".
ImportedCurve ParseCurveCsv(const QByteArray &text);

// A CSV file read through the file gate (a regular file, size limited) and parsed; throws
// FileError naming the file, and the line of the first problem.
ImportedCurve ReadCurveCsvFile(const QString &path);
