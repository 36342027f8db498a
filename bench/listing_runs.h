#pragma once

#include <QString>

// Figure 4 and the memory half of figure 6: the real program lists a 20-text store from the
// simulator, once per run, each run a new simulator and a new program process.
void MeasureListing(const QString &devsim, const QString &probe, int runs);
