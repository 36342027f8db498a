#pragma once

#include <QStringList>

// `luxora-cli timing CURVE ...`: the camera timing from a recorded light curve, offline.
bool IsTimingCommand(const QStringList &arguments);
// Gives the exit status: 0 with a fit, 1 when none can be made, 2 on bad usage.
int RunTimingCommand(const QStringList &arguments);
