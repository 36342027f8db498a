#include "bench_stats.h"

#include <algorithm>
#include <cstdio>

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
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
