/*
 * Turns a device path back into its pulse name, reversing PulseDevicePath.
 */
#include "core/protocol/device_layout.h"

std::optional<QByteArray> PulseNameOfDevicePath(const QByteArray &path)
{
    const QByteArray prefix = Joined({kPulseFolder, "/"});
    if (!path.startsWith(prefix) || !path.endsWith(kPulseExtension)
        || path.size() < prefix.size() + kPulseExtension.size())
        return std::nullopt;
    // Only the prefix and the extension are cut off, so "impuls/x/y.imp" gives "x/y" and
    // "impuls/.imp" gives an empty name.
    return path.mid(prefix.size(), path.size() - prefix.size() - kPulseExtension.size());
}
