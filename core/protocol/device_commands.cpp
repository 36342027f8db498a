/*
 * Reads back the pulse names that erase and test bodies carry, reversing EraseCommand and
 * TestCommand.
 */
#include "core/protocol/device_commands.h"

namespace {

// The text between a command's start and its closing ">", or nothing.
std::optional<QByteArray> Bracketed(const QByteArray &body, QByteArrayView start)
{
    // The length test keeps the start and the end from overlapping, so the middle slice never has
    // a negative length; "E<>" gives an empty middle.
    if (!body.startsWith(start) || !body.endsWith(kPulseCommandEnd)
        || body.size() < start.size() + kPulseCommandEnd.size())
        return std::nullopt;
    return body.mid(start.size(), body.size() - start.size() - kPulseCommandEnd.size());
}

} // namespace

std::optional<QByteArray> ErasedPulseName(const QByteArray &body)
{
    const std::optional<QByteArray> path = Bracketed(body, kEraseBodyStart);
    // The middle must be a device path, so "E<impuls/ab.imp>" gives "ab".
    return path ? PulseNameOfDevicePath(*path) : std::nullopt;
}

std::optional<QByteArray> TestedPulseName(const QByteArray &body)
{
    const std::optional<QByteArray> file = Bracketed(body, kTestBodyStart);
    // The middle is a file name without its folder: "T<ab.imp>" gives "ab", and "T<.imp>" gives an
    // empty name.
    if (!file || !file->endsWith(kPulseExtension))
        return std::nullopt;
    return file->chopped(kPulseExtension.size());
}
