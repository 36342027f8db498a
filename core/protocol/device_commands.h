#pragma once

#include <QByteArray>

// The texts the program and the device exchange. A command is "$" + body + "%", a reply
// "#" + body + "%"; uploads carry a pulse or an event text as their body.

inline const QByteArray kCommandStart = QByteArrayLiteral("$");
inline const QByteArray kReplyStart = QByteArrayLiteral("#");
inline const QByteArray kFrameStop = QByteArrayLiteral("%");

inline const QByteArray kProbeBody = QByteArrayLiteral("#");
inline const QByteArray kListingRequestBody = QByteArrayLiteral("D");
inline const QByteArray kGpsRequestBody = QByteArrayLiteral("G");
inline const QByteArray kEraseBodyStart = QByteArrayLiteral("E<");
inline const QByteArray kTestBodyStart = QByteArrayLiteral("T<");
// The reply body that closes the listing.
inline const QByteArray kListingEnd = QByteArrayLiteral("END");
// The device's folder of pulse files.
inline const QByteArray kPulseFolder = QByteArrayLiteral("impuls/");

inline QByteArray CommandFrame(const QByteArray &body)
{
    return kCommandStart + body + kFrameStop;
}

inline QByteArray EraseCommand(const QByteArray &pulseName)
{
    return CommandFrame(kEraseBodyStart + kPulseFolder + pulseName + ".imp>");
}

// The test command names the file without its folder.
inline QByteArray TestCommand(const QByteArray &pulseName)
{
    return CommandFrame(kTestBodyStart + pulseName + ".imp>");
}
