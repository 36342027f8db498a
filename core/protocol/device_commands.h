#pragma once

#include "core/base/text_helpers.h"
#include "core/protocol/device_layout.h"

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

// The frames the program and the device exchange. A command is "$" + body + "%", a reply
// "#" + body + "%"; uploads carry a pulse or an event text as their body.

inline constexpr QByteArrayView kCommandStart = "$";
inline constexpr QByteArrayView kReplyStart = "#";
inline constexpr QByteArrayView kFrameStop = "%";

inline constexpr QByteArrayView kProbeBody = "#";
inline constexpr QByteArrayView kListingRequestBody = "D";
inline constexpr QByteArrayView kGpsRequestBody = "G";
inline constexpr QByteArrayView kEraseBodyStart = "E<";
inline constexpr QByteArrayView kTestBodyStart = "T<";
inline constexpr QByteArrayView kPulseCommandEnd = ">";
// The device answers the probe with a reply whose body begins with "#".
inline constexpr QByteArrayView kProbeAnswer = "#";
// The reply body that closes the listing.
inline constexpr QByteArrayView kListingEnd = "END";

inline QByteArray CommandFrame(QByteArrayView body)
{
    return Joined({kCommandStart, body, kFrameStop});
}

inline QByteArray ReplyFrame(QByteArrayView body)
{
    return Joined({kReplyStart, body, kFrameStop});
}

// A body holding the stop marker would end its frame early.
inline bool FitsInFrame(const QByteArray &body)
{
    return !body.contains(kFrameStop);
}

inline bool IsProbeAnswer(const QByteArray &body)
{
    return body.startsWith(kProbeAnswer);
}

inline QByteArray EraseCommand(QByteArrayView pulseName)
{
    return CommandFrame(Joined({kEraseBodyStart, PulseDevicePath(pulseName), kPulseCommandEnd}));
}

// The test command names the file without its folder.
inline QByteArray TestCommand(QByteArrayView pulseName)
{
    return CommandFrame(Joined({kTestBodyStart, PulseFileName(pulseName), kPulseCommandEnd}));
}

// What the device reads from a command body: the pulse an erase body ("E<impuls/NAME.imp>")
// or a test body ("T<NAME.imp>") names; nothing when the body is not built that way.
std::optional<QByteArray> ErasedPulseName(const QByteArray &body);
std::optional<QByteArray> TestedPulseName(const QByteArray &body);
