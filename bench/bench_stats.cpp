/*
 * Reduces timing samples to a median and a worst value, formats them for the summary table, and
 * parses probe output into named figures.
 */
#include "bench_stats.h"

#include <algorithm>
#include <cstdio>

double Median(std::vector<double> values)
{
    // Empty input gives 0 rather than failing, in Median and in Worst alike.
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    // An even count averages the two middle values: {1,3,5,7} gives (3+5)/2 = 4, while {1,3,5}
    // gives 3.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double Worst(const std::vector<double> &values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

void PrintRow(const QString &figure, const QString &median, const QString &target, bool met)
{
    std::printf("%s | %s | %s | %s\n", qPrintable(figure), qPrintable(median), qPrintable(target),
                met ? "yes" : "NO");
    std::fflush(stdout);
}

QString MedianAndWorst(const std::vector<double> &values, const QString &unit, int decimals,
                       bool unitFirst)
{
    const auto shown = [&](double value) {
        const QString number = QString::number(value, 'f', decimals);
        // With unitFirst, the unit goes right before the number with no space.
        return unitFirst ? unit + number : number + u' ' + unit;
    };
    return QStringLiteral("%1 (worst %2)").arg(shown(Median(values)), shown(Worst(values)));
}

QHash<QByteArray, double> ProbeFigures(const QByteArray &output)
{
    QHash<QByteArray, double> figures;
    for (const QByteArray &line : output.split('\n')) {
        // Lines that do not split into exactly two words are skipped; a value that is not a number
        // becomes 0.
        const QList<QByteArray> words = line.trimmed().split(' ');
        if (words.size() == 2)
            figures.insert(words[0], words[1].toDouble());
    }
    return figures;
}
