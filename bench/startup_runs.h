#pragma once

#include <QString>

// Figure 6, start-up: the program's own main() with a hook that ends it once the main window
// has been painted, timed from the parent from process start to its end.
void MeasureStartup(const QString &probe, int runs);
