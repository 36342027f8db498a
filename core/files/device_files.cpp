#include "core/files/device_files.h"

#include "core/protocol/device_commands.h"
#include "core/protocol/pulse_names.h"
#include "core/protocol/text_kind.h"
#include "core/pulse/pulse_text.h"
#include "core/sequence/event_text.h"

#include <QFile>
#include <QSaveFile>

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(path, QStringLiteral("cannot be read: ") + file.errorString());
    return file.readAll();
}

// A text holding the frame's stop marker would end its upload early.
QString frameProblem(const QByteArray &text)
{
    if (text.contains(kFrameStop))
        return QStringLiteral("holds \"%1\", which would cut its upload short")
            .arg(QString::fromLatin1(kFrameStop));
    return {};
}

DeviceText checked(const QString &path, TextKind kind, const QByteArray &text)
{
    const QString problem =
        kind == TextKind::Pulse ? PulseTextProblem(text) : EventTextProblem(text);
    if (!problem.isEmpty())
        throw FileError(path, problem);
    const QByteArray name =
        kind == TextKind::Pulse ? PulseNameFromText(text) : EventNameFromText(text);
    return DeviceText {path, kind, text, name};
}

} // namespace

FileError::FileError(const QString &path, const QString &problem)
    : LuxoraError(path + QStringLiteral(": ") + problem)
{
}

QString PulseTextProblem(const QByteArray &text)
{
    if (!IsPulseLine(text))
        return QStringLiteral("is not a pulse text (no \"<impulse>\" at its start)");
    PulseReading reading;
    try {
        ParsePulseText(text, reading);
    } catch (const LuxoraError &error) {
        return QStringLiteral("is not a readable pulse: ") + error.message();
    }
    const QString nameProblem = DevicePulseNameProblem(PulseNameFromText(text));
    if (!nameProblem.isEmpty())
        return QStringLiteral("names its pulse unsafely: ") + nameProblem;
    return frameProblem(text);
}

QString EventTextProblem(const QByteArray &text)
{
    if (!IsEventLine(text))
        return QStringLiteral("is not an event text (no \"<event>\" at its start)");
    EventReading reading;
    try {
        ParseEventText(text, reading);
    } catch (const LuxoraError &error) {
        return QStringLiteral("is not a readable event: ") + error.message();
    }
    return frameProblem(text);
}

DeviceText ReadTextFile(const QString &path, TextKind kind)
{
    return checked(path, kind, readFile(path));
}

DeviceText ReadDeviceTextFile(const QString &path)
{
    const QByteArray text = readFile(path);
    if (IsPulseLine(text))
        return checked(path, TextKind::Pulse, text);
    if (IsEventLine(text))
        return checked(path, TextKind::Event, text);
    throw FileError(path, QStringLiteral("is neither a pulse text nor an event text"));
}

void WriteTextFile(const QString &path, const QByteArray &text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        throw FileError(path, QStringLiteral("cannot be written: ") + file.errorString());
}
