#pragma once

#include <QByteArray>
#include <QString>

// The longest name, in UTF-8 bytes, whose file NAME.imp a file system can hold.
inline constexpr int kMaxPulseNameBytes = 251;

// Why a pulse name cannot be used, or an empty text when it can. A name must not break the
// command frame ("$" ... "%"), name a path or a hidden file on the device, or be too long for
// its file name.
QString PulseNameProblem(const QString &name);

// The same rule for a name as it travels to the device: UTF-8 bytes. The device, a file and a
// listing are held to exactly what the windows accept.
QString DevicePulseNameProblem(const QByteArray &name);
