#pragma once

#include "core/base/errors.h"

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

// A file that cannot be read or written, or does not hold a usable text; the message names the
// file and the problem.
class FileError : public LuxoraError
{
public:
    FileError(const QString &path, const QString &problem);
};

// Why a text is not a pulse text the program can use, or an empty text when it is: it must be
// read as the pulse of a listing is (at most 200 ms, every value a number, a sample line per
// millisecond), carry a safe name and fit in a command frame.
QString PulseTextProblem(const QByteArray &text);
// The same for an event text: its date and time read as the sequence window reads them.
QString EventTextProblem(const QByteArray &text);

// Read and checked as a text of that kind; throws FileError.
DeviceText ReadTextFile(const QString &path, TextKind kind);
// A pulse or an event, told apart by its first tag as in a listing; throws FileError.
DeviceText ReadDeviceTextFile(const QString &path);

// Writes exactly these bytes, replacing the file only once they are all written; throws
// FileError.
void WriteTextFile(const QString &path, const QByteArray &text);
