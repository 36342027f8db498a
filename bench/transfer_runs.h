#pragma once

#include <QString>

// Figure 9: luxora-cli backs up a full store (20 texts, the pulses of 200 ms) from the simulator
// at the line's pace, then restores it into an empty one; each time over the time the bytes
// need on the line, both ways.
void MeasureTransfer(const QString &devsim, const QString &cli, int runs);

// Figure 11: the program restores the same 20 texts through its windows into an empty simulator
// at the line's pace that reports its GPS state every 200 ms; the device must hold every text
// byte for byte and the summary say so; the time over the wire time of the uploads, their
// answers and the final listing.
void MeasureRestoreUnderGps(const QString &devsim, const QString &probe, int runs);
