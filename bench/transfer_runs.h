#pragma once

#include <QString>

// Figure 9: luxora-cli backs up a full store (20 texts, the pulses of 200 ms) from the simulator
// at the line's pace, then restores it into an empty one; each time over the time the bytes
// need on the line, both ways.
void MeasureTransfer(const QString &devsim, const QString &cli, int runs);
