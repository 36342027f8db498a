/*
 * Converts pulse curves to and from CSV text. CurveCsvText writes a fixed header and one row per
 * sample, with the sample's index as its time. ParseCurveCsv walks the lines and fixes the column
 * layout on the first line that is not blank or a comment: from a header of names, or else from
 * that line's cell count. It then checks every row against that layout and collects either colours
 * or levels. Each problem goes through refuse, which throws LuxoraError with the line number;
 * ReadCurveCsvFile rethrows that as FileError naming the file.
 */
#include "core/files/curve_csv.h"

#include "core/files/file_access.h"
#include "core/files/text_checks.h"
#include "core/pulse/waveforms.h"

#include <QCoreApplication>
#include <QList>
#include <algorithm>
#include <optional>

namespace {

// Holds only the translation context, so this file's messages are translated under the name
// CurveCsv.
struct CurveCsv
{
    Q_DECLARE_TR_FUNCTIONS(CurveCsv)
};

const QByteArray kByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

// Which column holds what; -1 for none.
struct Columns
{
    int ms = -1;
    int red = -1;
    int green = -1;
    int blue = -1;
    int level = -1;
    int count = 0;
    // Red alone decides, because both headerColumns and columnsByCount set red, green and blue all
    // together or not at all.
    bool levelsOnly() const { return red < 0; }
};

// Every parse error passes through here, so each message reads "line N: ...", with N counted from
// 1 and including skipped lines.
[[noreturn]] void refuse(int line, const QString &problem)
{
    throw LuxoraError(CurveCsv::tr("line %1: %2").arg(line).arg(problem));
}

QList<QByteArray> cellsOf(const QByteArray &line)
{
    // A comma wins whenever the line holds one. Tab or semicolon is used only on a line with no
    // comma, and the semicolon, checked last, wins over a tab. For example, "1;2;3" gives three
    // cells, while "1,5;2" splits at the comma into "1" and "5;2". The choice is made per line.
    char separator = ',';
    for (const char candidate : {'\t', ';'}) {
        if (line.contains(candidate) && !line.contains(','))
            separator = candidate;
    }
    QList<QByteArray> cells = line.split(separator);
    for (QByteArray &cell : cells) {
        cell = cell.trimmed();
        // Only one pair of surrounding quotes and the spaces inside them are removed, so ` "red" `
        // becomes red. Quotes are not otherwise parsed, so a separator inside quotes still splits
        // the cell.
        if (cell.size() >= 2 && cell.startsWith('"') && cell.endsWith('"'))
            cell = cell.mid(1, cell.size() - 2).trimmed();
    }
    return cells;
}

bool isNumber(const QByteArray &cell)
{
    bool ok = false;
    cell.toDouble(&ok);
    return ok;
}

std::optional<Columns> headerColumns(const QList<QByteArray> &cells, int line)
{
    // A line whose cells are all numbers is data, not a header: nullopt lets the caller choose
    // columns by count and read this same line as the first row. Any word makes the whole line a
    // header, in which every cell must be a known name.
    if (std::all_of(cells.begin(), cells.end(), isNumber))
        return std::nullopt;
    Columns columns;
    columns.count = int(cells.size());
    int luminance = -1;
    for (int i = 0; i < cells.size(); ++i) {
        // Names are matched regardless of case, because each cell is lowered first.
        const QByteArray name = cells[i].toLower();
        int *column = nullptr;
        if (name == "ms" || name == "time" || name == "time_ms")
            column = &columns.ms;
        else if (name == "red" || name == "r")
            column = &columns.red;
        else if (name == "green" || name == "g")
            column = &columns.green;
        else if (name == "blue" || name == "b")
            column = &columns.blue;
        else if (name == "level")
            column = &columns.level;
        else if (name == "luminance")
            column = &luminance;
        else
            refuse(line,
                   CurveCsv::tr("the column \"%1\" is not one of ms, red, green, blue, "
                                "level or luminance")
                       .arg(QString::fromUtf8(cells[i].left(40))));
        // Every field starts at -1, so a value of 0 or more means this name, or a synonym of it
        // such as r after red, was already taken.
        if (*column >= 0)
            refuse(
                line,
                CurveCsv::tr("the column \"%1\" is named twice").arg(QString::fromUtf8(cells[i])));
        *column = i;
    }
    // All three colour columns give a colour curve, and any level or luminance column beside them
    // is then never read. Naming only one or two of them is refused.
    const int colourColumns = (columns.red >= 0) + (columns.green >= 0) + (columns.blue >= 0);
    if (colourColumns == 3)
        return columns;
    if (colourColumns != 0)
        refuse(line, CurveCsv::tr("a colour needs the three columns red, green and blue"));
    // A level column takes precedence; luminance is used only when no level column was named. For
    // example, the header "ms,luminance" reads levels from column 1.
    if (columns.level < 0)
        columns.level = luminance;
    if (columns.level < 0)
        refuse(line,
               CurveCsv::tr("no column of levels (level or luminance) or colours (red, "
                            "green, blue)"));
    return columns;
}

Columns columnsByCount(int count, int line)
{
    Columns columns;
    columns.count = count;
    // With no header, the cell count of the first data row decides the layout. With 5 cells the
    // fifth column is counted but never read.
    switch (count) {
    case 1:
        columns.level = 0;
        break;
    case 2:
        columns.ms = 0;
        columns.level = 1;
        break;
    case 3:
        columns.red = 0;
        columns.green = 1;
        columns.blue = 2;
        break;
    case 4:
    case 5:
        columns.ms = 0;
        columns.red = 1;
        columns.green = 2;
        columns.blue = 3;
        break;
    default:
        refuse(line,
               CurveCsv::tr("%1 columns: a curve has 1 to 5 (level; ms,level; "
                            "red,green,blue; ms,red,green,blue[,luminance])")
                   .arg(count));
    }
    return columns;
}

int wholeNumber(const QByteArray &cell, const QString &what, int line, int maximum)
{
    bool ok = false;
    // toInt refuses decimals and extra text, so "12.0" is not a whole number; the range check
    // afterwards is inclusive at both ends.
    const int value = cell.toInt(&ok);
    if (!ok)
        refuse(line,
               CurveCsv::tr("the %1 \"%2\" is not a whole number")
                   .arg(what, QString::fromUtf8(cell.left(40))));
    if (value < 0 || value > maximum)
        refuse(line, CurveCsv::tr("the %1 %2 is not 0 to %3").arg(what).arg(value).arg(maximum));
    return value;
}

} // namespace

QByteArray CurveCsvText(const std::vector<ColorValue> &samples)
{
    // Rows are numbered 0, 1, 2 by sample index, which is the ms sequence ParseCurveCsv requires.
    // Its output therefore parses back as a colour curve, with the luminance column left unread.
    // An empty sample list gives only the header, which ParseCurveCsv refuses.
    QByteArray text = "ms,red,green,blue,luminance\n";
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const ColorValue c = samples[i];
        text += QByteArray::number(qulonglong(i)) + ',' + QByteArray::number(Red(c)) + ','
            + QByteArray::number(Green(c)) + ',' + QByteArray::number(Blue(c)) + ','
            + QByteArray::number(Luminance(Red(c), Green(c), Blue(c))) + '\n';
    }
    return text;
}

ImportedCurve ParseCurveCsv(const QByteArray &text)
{
    // The mark is dropped only at the very start, so a header that follows it still matches its
    // names.
    const QByteArray body = text.startsWith(kByteOrderMark) ? text.mid(3) : text;
    std::optional<Columns> columns;
    ImportedCurve curve;
    int lineNumber = 0;
    for (QByteArray line : body.split('\n')) {
        ++lineNumber;
        // Chopping one trailing CR lets files with CRLF line endings read like files with LF
        // endings.
        if (line.endsWith('\r'))
            line.chop(1);
        // Skipped lines are still counted in lineNumber, so messages point at the file's own line.
        if (line.trimmed().isEmpty() || line.trimmed().startsWith('#'))
            continue;
        const QList<QByteArray> cells = cellsOf(line);
        if (!columns) {
            columns = headerColumns(cells, lineNumber);
            // A header line only sets the layout and is not read as a row. A headerless first line
            // falls through and is read as row 0 with columns chosen by its count.
            curve.levelsOnly = columns && columns->levelsOnly();
            if (columns)
                continue;
            columns = columnsByCount(int(cells.size()), lineNumber);
            curve.levelsOnly = columns->levelsOnly();
        }
        // Every row must have exactly as many cells as the layout, so a trailing separator adds an
        // empty cell and the row is refused.
        if (cells.size() != columns->count)
            refuse(lineNumber,
                   CurveCsv::tr("%1 columns where the curve has %2")
                       .arg(cells.size())
                       .arg(columns->count));
        const int row = curve.count();
        // The row index is the number of rows kept so far, which caps the curve at
        // kMaxPulseDuration rows.
        if (row >= kMaxPulseDuration)
            refuse(lineNumber,
                   CurveCsv::tr("more than %1 rows: a pulse lasts at most %1 ms")
                       .arg(kMaxPulseDuration));
        if (columns->ms >= 0) {
            // The 1 << 30 bound only keeps the number sane before the real check, which requires
            // the time to equal the row index. For example, "0", "1", "3" is refused at the third
            // row, where 2 was expected.
            const int ms =
                wholeNumber(cells[columns->ms], CurveCsv::tr("time"), lineNumber, 1 << 30);
            if (ms != row)
                refuse(lineNumber,
                       CurveCsv::tr("the time %1 ms where %2 ms comes next; one row "
                                    "per millisecond, in order, from 0")
                           .arg(ms)
                           .arg(row));
        }
        if (curve.levelsOnly) {
            curve.levels.push_back(
                wholeNumber(cells[columns->level], CurveCsv::tr("level"), lineNumber, 255));
        } else {
            const int red = wholeNumber(cells[columns->red], CurveCsv::tr("red"), lineNumber, 255);
            const int green =
                wholeNumber(cells[columns->green], CurveCsv::tr("green"), lineNumber, 255);
            const int blue =
                wholeNumber(cells[columns->blue], CurveCsv::tr("blue"), lineNumber, 255);
            curve.colours.push_back(RGBToColor(red, green, blue));
        }
    }
    // A file of only a header, blank lines or comments ends here with no rows.
    if (curve.count() == 0)
        throw LuxoraError(CurveCsv::tr("the file holds no row of a curve"));
    return curve;
}

ImportedCurve ReadCurveCsvFile(const QString &path)
{
    const QByteArray bytes = ReadRegularFile(path, kMaxTextFileBytes);
    // ReadRegularFile's own FileError leaves before the try. A FileError is also a LuxoraError, so
    // catching it first keeps any FileError from being wrapped a second time, while plain parse
    // errors gain the file's path.
    try {
        return ParseCurveCsv(bytes);
    } catch (const FileError &) {
        throw;
    } catch (const LuxoraError &error) {
        throw FileError(path, error.message());
    }
}
