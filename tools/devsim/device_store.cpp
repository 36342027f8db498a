/*
 * Keeps the simulated device's files in one folder: pulse and event uploads from the simulator are
 * written whole through a save file, an erase removes one pulse file, and the listing reads the
 * event and then the pulse files back for the simulator to send. Each path is built from the
 * absolute folder fixed at construction. Pulse names pass the program's own name rule before any
 * path is made from them. Every change gives a StoreOutcome whose message the caller logs as an
 * event or a failure.
 */
#include "devsim/device_store.h"

#include "core/protocol/device_commands.h"
#include "core/protocol/device_layout.h"
#include "core/protocol/pulse_names.h"
#include "core/pulse/pulse_text.h"
#include "devsim/devsim_log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// The device cannot list a text holding the frame's stop marker.
bool Listable(const QByteArray &text, const QString &path)
{
    if (FitsInFrame(text))
        return true;
    // Only this text is left out; the listing goes on with the others.
    LogFailure(QStringLiteral("not listing %1: it holds \"%\"").arg(path));
    return false;
}

} // namespace

// Made absolute once, so later changes of the working directory do not move the store.
DeviceStore::DeviceStore(const QString &folder)
    : m_folder(QDir(folder).absolutePath())
{
}

bool DeviceStore::isEmpty() const
{
    // Any entry counts, file or folder, so a store holding only an empty pulse folder is not
    // seeded again.
    return QDir(m_folder).isEmpty();
}

QList<QByteArray> DeviceStore::listing() const
{
    QList<QByteArray> texts;
    QStringList paths;
    // The event goes first and only when its file exists; a store without one lists just its
    // pulses.
    if (QFile::exists(eventPath()))
        paths << eventPath();
    const QDir pulses(pulseFolder());
    // Plain files ending in the pulse extension, sorted by name; a missing pulse folder gives an
    // empty list.
    const QStringList pulseFiles =
        pulses.entryList({'*' + QString::fromLatin1(kPulseExtension)}, QDir::Files, QDir::Name);
    for (const QString &file : pulseFiles)
        paths << pulses.filePath(file);
    for (const QString &path : std::as_const(paths)) {
        QFile file(path);
        // An unreadable file is logged and skipped rather than ending the listing.
        if (!file.open(QIODevice::ReadOnly)) {
            LogFailure(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
            continue;
        }
        const QByteArray text = file.readAll();
        if (Listable(text, path))
            texts << text;
    }
    return texts;
}

StoreOutcome DeviceStore::storePulse(const QByteArray &pulseText)
{
    const QByteArray name = PulseNameFromText(pulseText);
    // The program's own rule, so that the device takes every name the program sends.
    const QString problem = DevicePulseNameProblem(name);
    // An empty problem string means the name is accepted.
    if (!problem.isEmpty()) {
        return {false,
                QStringLiteral("refused pulse name \"%1\": %2").arg(Printable(name), problem)};
    }
    // Makes the pulse folder on the first pulse upload; succeeds too when it already exists.
    if (!QDir(m_folder).mkpath(QString::fromLatin1(kPulseFolder)))
        return {false, QStringLiteral("cannot make %1").arg(pulseFolder())};
    return write(pulsePath(name), pulseText, QString::fromUtf8(PulseDevicePath(name)));
}

StoreOutcome DeviceStore::storeEvent(const QByteArray &eventText)
{
    // There is one event file, so each event upload replaces the one before.
    return write(eventPath(), eventText, QString::fromLatin1(kEventFile));
}

StoreOutcome DeviceStore::erase(const QByteArray &pulseName)
{
    const QString devicePath = Printable(PulseDevicePath(pulseName));
    // The name is checked before any path made from it is touched.
    const QString problem = DevicePulseNameProblem(pulseName);
    if (!problem.isEmpty())
        return {false, QStringLiteral("refused to erase \"%1\": %2").arg(devicePath, problem)};
    QFile file(pulsePath(pulseName));
    // Erasing a pulse that is not there is reported as not done.
    if (!file.exists())
        return {false, QStringLiteral("nothing to erase at %1").arg(devicePath)};
    if (!file.remove())
        return {false,
                QStringLiteral("cannot erase %1: %2").arg(file.fileName(), file.errorString())};
    return {true, QStringLiteral("erased %1").arg(devicePath)};
}

QString DeviceStore::pulseFolder() const
{
    return m_folder + QLatin1Char('/') + QString::fromLatin1(kPulseFolder);
}

QString DeviceStore::pulsePath(const QByteArray &pulseName) const
{
    return m_folder + QLatin1Char('/') + QString::fromUtf8(PulseDevicePath(pulseName));
}

QString DeviceStore::eventPath() const
{
    return m_folder + QLatin1Char('/') + QString::fromLatin1(kEventFile);
}

StoreOutcome DeviceStore::write(const QString &path, const QByteArray &text, const QString &what)
{
    // QSaveFile would follow a link to wherever it points.
    if (QFileInfo(path).isSymLink())
        return {false, QStringLiteral("refused to write through the link %1").arg(path)};
    // Written aside and renamed over, so a half-written file is never listed.
    QSaveFile file(path);
    // A short write counts as a failure too; without commit the save file is discarded and any
    // earlier file stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        return {false, QStringLiteral("cannot write %1: %2").arg(path, file.errorString())};
    return {true, QStringLiteral("stored %1 (%2 bytes)").arg(what).arg(text.size())};
}
