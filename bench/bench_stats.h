#pragma once

#include <QString>
#include <vector>

double Median(std::vector<double> values);
double Worst(const std::vector<double> &values);

// One line of the summary table: "figure | median | target | met?".
void PrintRow(const QString &figure, const QString &median, const QString &target, bool met);
