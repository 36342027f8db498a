#pragma once

#include "core/base/text_helpers.h"

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

// How the device keeps its texts: each pulse as the file "impuls/" + name + ".imp", the one
// event as "event.eve". Backup folders and the simulator's store are laid out the same way.
// Constants of the protocol are views of literals, ready before any code runs.
inline constexpr QByteArrayView kPulseFolder = "impuls";
inline constexpr QByteArrayView kPulseExtension = ".imp";
inline constexpr QByteArrayView kEventExtension = ".eve";
inline constexpr QByteArrayView kEventFile = "event.eve";

// name + ".imp", as the test command and the event text name a pulse.
inline QByteArray PulseFileName(QByteArrayView name)
{
    return Joined({name, kPulseExtension});
}

// "impuls/" + name + ".imp", as the erase command names a pulse.
inline QByteArray PulseDevicePath(QByteArrayView name)
{
    return Joined({kPulseFolder, "/", name, kPulseExtension});
}

// The name in a path "impuls/" + name + ".imp"; nothing for any other path.
std::optional<QByteArray> PulseNameOfDevicePath(const QByteArray &path);
