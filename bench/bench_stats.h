#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <vector>

double Median(std::vector<double> values);
double Worst(const std::vector<double> &values);

// One line of the summary table: "figure | median | target | met?".
void PrintRow(const QString &figure, const QString &median, const QString &target, bool met);

// "median unit (worst worst unit)", with the given decimals; unit may be a prefix such as "x".
QString MedianAndWorst(const std::vector<double> &values, const QString &unit, int decimals,
                       bool unitFirst = false);

// The "NAME value" lines a probe printed, by name.
QHash<QByteArray, double> ProbeFigures(const QByteArray &output);
