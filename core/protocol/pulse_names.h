#pragma once

#include <QByteArray>
#include <QString>

// Why a pulse name cannot be used, or an empty text when it can. A name must not break the
// command frame ("$" ... "%") or name a path on the device.
QString PulseNameProblem(const QString &name);

// The same rule for a name as it travels to the device: UTF-8 bytes. The device, a file and a
// listing are held to exactly what the windows accept.
QString DevicePulseNameProblem(const QByteArray &name);
