#pragma once

#include <QString>

// Figure 7, the device plugged in again: the real program, after the operator's actions while
// the device was away, from the port's coming back to "Connected"; while the search goes on
// and after it has given up. One program process per run.
void MeasureReplug(const QString &devsim, const QString &probe, int runs);
