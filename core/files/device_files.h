#pragma once

#include "core/files/file_access.h"

#include <QByteArray>
#include <QString>

// Pulse and event files: a file holds exactly the text the device stores, byte for byte, as the
// device keeps it in "impuls/" + name + ".imp" or "event.eve".

enum class TextKind { Pulse, Event };

// A text read from a file and found usable.
struct DeviceText
{
    QString path;
    TextKind kind = TextKind::Pulse;
    QByteArray text;
    // The pulse or event name the text holds, without its extension.
    QByteArray name;
};

// Read (a regular file of at most kMaxTextFileBytes) and checked as a text of that kind by
// PulseTextProblem or EventTextProblem; throws FileError naming the file and the first problem.
DeviceText ReadTextFile(const QString &path, TextKind kind);
// A pulse or an event, told apart by its first tag as in a listing; throws FileError.
DeviceText ReadDeviceTextFile(const QString &path);
