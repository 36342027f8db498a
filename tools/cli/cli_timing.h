#pragma once

#include <QStringList>
#include <optional>

// `luxora-cli timing CURVE ...`: the camera timing from a recorded light curve, offline.
// The arguments with "timing" moved first when it is the command, options before it or not.
[[nodiscard]] std::optional<QStringList> TimingArguments(const QStringList &arguments);
// Gives the exit status: 0 with a fit, 1 when none can be made, 2 on bad usage.
int RunTimingCommand(const QStringList &arguments);
