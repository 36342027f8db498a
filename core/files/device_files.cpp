/*
 * Reads pulse and event text files and checks them before use. Both readers load the bytes through
 * ReadRegularFile; ReadDeviceTextFile first picks the kind from the text's opening tag. checked
 * then runs that kind's problem check and takes the name, and every problem is thrown as FileError
 * with the path.
 */
#include "core/files/device_files.h"

#include "core/files/text_checks.h"
#include "core/protocol/text_kind.h"
#include "core/pulse/pulse_text.h"
#include "core/sequence/event_text.h"

#include <QCoreApplication>

namespace {

struct DeviceFiles
{
    Q_DECLARE_TR_FUNCTIONS(DeviceFiles)
};

DeviceText checked(const QString &path, TextKind kind, const QByteArray &text)
{
    const QString problem =
        kind == TextKind::Pulse ? PulseTextProblem(text) : EventTextProblem(text);
    if (!problem.isEmpty())
        throw FileError(path, problem);
    // The name is read only after the check has passed, so name extraction sees only accepted
    // texts.
    const QByteArray name =
        kind == TextKind::Pulse ? PulseNameFromText(text) : EventNameFromText(text);
    return DeviceText {path, kind, text, name};
}

} // namespace

DeviceText ReadTextFile(const QString &path, TextKind kind)
{
    return checked(path, kind, ReadRegularFile(path, kMaxTextFileBytes));
}

DeviceText ReadDeviceTextFile(const QString &path)
{
    const QByteArray text = ReadRegularFile(path, kMaxTextFileBytes);
    // Pulse is tested before event; text that is neither falls through to the error.
    if (IsPulseLine(text))
        return checked(path, TextKind::Pulse, text);
    if (IsEventLine(text))
        return checked(path, TextKind::Event, text);
    throw FileError(path,
                    DeviceFiles::tr("is neither a pulse text nor an event text (it begins with "
                                    "neither \"<impulse>\" nor \"<event>\")"));
}
