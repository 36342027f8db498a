#pragma once

#include "core/files/device_files.h"

#include <QList>
#include <QString>

// What keeps these texts from being held by the device together, each text checked alone
// before: two texts for one pulse (the device keeps one text per pulse) and more than one event
// (it keeps one sequence). The later files are named, each with the file it collides with.
[[nodiscard]] QList<FileProblem> TextSetProblems(const QList<DeviceText> &texts);
