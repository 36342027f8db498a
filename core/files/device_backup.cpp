#include "core/files/device_backup.h"

#include "core/protocol/pulse_names.h"
#include "core/pulse/pulse_text.h"
#include "core/store/listing_store.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

const QString kEventFileName = QStringLiteral("event.eve");
const QString kPulseFolderName = QStringLiteral("impuls");
const QString kPulseExtension = QStringLiteral(".imp");

// The store's pulse texts with their names, every name checked before anything is written.
QList<QPair<QByteArray, QByteArray>> namedPulses(const ListingStore &store, const QString &folder)
{
    QList<QPair<QByteArray, QByteArray>> pulses;
    for (int entry = 0; store.pulseLine(entry) != 0; ++entry) {
        const QByteArray text = store.ReceivedLines()[store.pulseLine(entry)];
        const QByteArray name = PulseNameFromText(text);
        const QString problem = PulseNameProblem(QString::fromUtf8(name));
        if (!problem.isEmpty()) {
            throw FileError(folder,
                            QStringLiteral("the device's pulse \"%1\" cannot be saved: %2")
                                .arg(QString::fromUtf8(name), problem));
        }
        pulses.append({name, text});
    }
    return pulses;
}

QByteArray numberedName(const QByteArray &name, int number)
{
    return name + " (" + QByteArray::number(number) + ")";
}

// The file names of the pulses, in order: a name met again gets the first free number from 2.
QList<QByteArray> pulseFileNames(const QList<QPair<QByteArray, QByteArray>> &pulses)
{
    QSet<QByteArray> taken;
    for (const auto &pulse : pulses)
        taken.insert(pulse.first);
    QSet<QByteArray> written;
    QList<QByteArray> names;
    for (const auto &pulse : pulses) {
        QByteArray name = pulse.first;
        for (int number = 2; written.contains(name); ++number) {
            name = numberedName(pulse.first, number);
            if (taken.contains(name))
                name = pulse.first;
        }
        written.insert(name);
        names << name;
    }
    return names;
}

// NAME.imp holds the pulse NAME; NAME (n).imp may too, one of several of that name.
bool FileNamesPulse(const QString &fileName, const QString &pulseName)
{
    if (fileName == pulseName)
        return true;
    const QString prefix = pulseName + QStringLiteral(" (");
    if (!fileName.startsWith(prefix) || !fileName.endsWith(QLatin1Char(')')))
        return false;
    bool isNumber = false;
    const int number =
        fileName.mid(prefix.size(), fileName.size() - prefix.size() - 1).toInt(&isNumber);
    return isNumber && number >= 2;
}

} // namespace

QString EventFilePath(const QString &folder)
{
    return QDir(folder).filePath(kEventFileName);
}

QString PulseFilePath(const QString &folder, const QByteArray &pulseName)
{
    return QDir(folder).filePath(kPulseFolderName + QLatin1Char('/') + QString::fromUtf8(pulseName)
                                 + kPulseExtension);
}

void CheckBackupFolder(const QString &folder)
{
    const QFileInfo target(folder);
    if (target.exists() && !target.isDir())
        throw FileError(folder, QStringLiteral("is not a folder"));
    if (target.exists() && !QDir(folder).isEmpty()) {
        throw FileError(folder,
                        QStringLiteral("is not empty: a backup goes into a new or empty folder"));
    }
}

BackupSummary WriteBackup(const ListingStore &store, const QString &folder)
{
    CheckBackupFolder(folder);
    const QDir target(folder);
    const auto pulses = namedPulses(store, folder);
    const QString pulseFolder = target.filePath(kPulseFolderName);
    if (!QDir().mkpath(pulses.isEmpty() ? folder : pulseFolder))
        throw FileError(pulses.isEmpty() ? folder : pulseFolder, QStringLiteral("cannot be made"));

    BackupSummary summary;
    if (!store.eventText().isEmpty()) {
        WriteTextFile(EventFilePath(folder), store.eventText());
        summary.events = 1;
    }
    const QList<QByteArray> fileNames = pulseFileNames(pulses);
    for (qsizetype i = 0; i < pulses.size(); ++i) {
        const QString path = PulseFilePath(folder, fileNames[i]);
        WriteTextFile(path, pulses[i].second);
        if (fileNames[i] != pulses[i].first)
            summary.numberedFiles << QFileInfo(path).fileName();
        ++summary.pulses;
    }
    return summary;
}

QList<DeviceText> ReadBackupFolder(const QString &folder)
{
    if (!QFileInfo(folder).isDir())
        throw FileError(folder, QStringLiteral("is not a folder"));
    QList<DeviceText> texts;
    const QDir pulseFolder(QDir(folder).filePath(kPulseFolderName));
    const QStringList pulseFiles =
        pulseFolder.entryList({QLatin1Char('*') + kPulseExtension}, QDir::Files, QDir::Name);
    for (const QString &file : pulseFiles) {
        DeviceText pulse = ReadTextFile(pulseFolder.filePath(file), TextKind::Pulse);
        const QString named = file.chopped(kPulseExtension.size());
        if (!FileNamesPulse(named, QString::fromUtf8(pulse.name))) {
            throw FileError(pulse.path,
                            QStringLiteral("holds the pulse \"%1\", not \"%2\": a pulse file is "
                                           "named after its pulse")
                                .arg(QString::fromUtf8(pulse.name), named));
        }
        texts << pulse;
    }
    if (QFileInfo::exists(EventFilePath(folder)))
        texts << ReadTextFile(EventFilePath(folder), TextKind::Event);
    if (texts.isEmpty()) {
        throw FileError(folder,
                        QStringLiteral("holds neither %1 nor %2/*%3")
                            .arg(kEventFileName, kPulseFolderName, kPulseExtension));
    }
    return texts;
}

void CheckDeviceRoom(const ListingStore &store, const QList<DeviceText> &texts)
{
    // A text that the device holds already is replaced by its upload; the device keeps one
    // event, whatever its name.
    const auto key = [](TextKind kind, const QByteArray &name) {
        return kind == TextKind::Event ? QByteArray("event") : "pulse " + name;
    };
    QSet<QByteArray> held;
    if (!store.eventText().isEmpty())
        held.insert(key(TextKind::Event, {}));
    for (const QString &name : store.pulseNames())
        held.insert(key(TextKind::Pulse, name.toUtf8()));
    int added = 0;
    for (const DeviceText &text : texts) {
        if (!held.contains(key(text.kind, text.name))) {
            held.insert(key(text.kind, text.name));
            ++added;
        }
    }
    if (store.LineCount() + added > ListingStore::kCount) {
        throw LuxoraError(QStringLiteral("the device holds %1 texts and these would add %2, %3 at "
                                         "most")
                              .arg(store.LineCount())
                              .arg(added)
                              .arg(ListingStore::kCount));
    }
}
