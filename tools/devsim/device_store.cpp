#include "devsim/device_store.h"

#include "core/pulse/pulse_text.h"
#include "devsim/devsim_log.h"
#include "devsim/safe_names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QByteArray kPulseDirectory = "impuls/";
const QByteArray kPulseExtension = ".imp";

// The device cannot list a text holding the frame's stop marker.
bool Listable(const QByteArray &text, const QString &path)
{
    if (!text.contains('%'))
        return true;
    LogFailure(QStringLiteral("not listing %1: it holds \"%\"").arg(path));
    return false;
}

} // namespace

DeviceStore::DeviceStore(const QString &folder)
    : m_folder(QDir(folder).absolutePath())
{
}

bool DeviceStore::isEmpty() const
{
    return QDir(m_folder).isEmpty();
}

QList<QByteArray> DeviceStore::listing() const
{
    QList<QByteArray> texts;
    QStringList paths;
    if (QFile::exists(eventPath()))
        paths << eventPath();
    const QDir pulses(pulseFolder());
    const QStringList pulseFiles =
        pulses.entryList({QStringLiteral("*.imp")}, QDir::Files, QDir::Name);
    for (const QString &file : pulseFiles)
        paths << pulses.filePath(file);
    for (const QString &path : std::as_const(paths)) {
        QFile file(path);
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
    if (!IsSafeFileName(name))
        return {false, QStringLiteral("refused pulse name \"%1\"").arg(Printable(name))};
    if (!QDir(m_folder).mkpath(QString::fromLatin1(kPulseDirectory))) {
        return {false, QStringLiteral("cannot make %1").arg(pulseFolder())};
    }
    const QString path =
        pulseFolder() + QLatin1Char('/') + QString::fromUtf8(name + kPulseExtension);
    return write(path, pulseText, QString::fromUtf8(kPulseDirectory + name + kPulseExtension));
}

StoreOutcome DeviceStore::storeEvent(const QByteArray &eventText)
{
    return write(eventPath(), eventText, QStringLiteral("event.eve"));
}

StoreOutcome DeviceStore::erase(const QByteArray &devicePath)
{
    const QByteArray name =
        devicePath.startsWith(kPulseDirectory) && devicePath.endsWith(kPulseExtension)
        ? devicePath.mid(kPulseDirectory.size(),
                         devicePath.size() - kPulseDirectory.size() - kPulseExtension.size())
        : QByteArray();
    if (!IsSafeFileName(name))
        return {false, QStringLiteral("refused to erase \"%1\"").arg(Printable(devicePath))};
    QFile file(pulseFolder() + QLatin1Char('/') + QString::fromUtf8(name + kPulseExtension));
    if (!file.exists())
        return {false, QStringLiteral("nothing to erase at %1").arg(Printable(devicePath))};
    if (!file.remove())
        return {false,
                QStringLiteral("cannot erase %1: %2").arg(file.fileName(), file.errorString())};
    return {true, QStringLiteral("erased %1").arg(Printable(devicePath))};
}

QString DeviceStore::pulseFolder() const
{
    return m_folder + QLatin1Char('/') + QString::fromLatin1(kPulseDirectory.chopped(1));
}

QString DeviceStore::eventPath() const
{
    return m_folder + QStringLiteral("/event.eve");
}

StoreOutcome DeviceStore::write(const QString &path, const QByteArray &text, const QString &what)
{
    // QSaveFile would follow a link to wherever it points.
    if (QFileInfo(path).isSymLink())
        return {false, QStringLiteral("refused to write through the link %1").arg(path)};
    // Written aside and renamed over, so a half-written file is never listed.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        return {false, QStringLiteral("cannot write %1: %2").arg(path, file.errorString())};
    return {true, QStringLiteral("stored %1 (%2 bytes)").arg(what).arg(text.size())};
}
