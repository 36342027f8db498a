#include "core/files/device_backup.h"

#include "core/protocol/device_layout.h"
#include "core/protocol/pulse_names.h"
#include "core/pulse/pulse_text.h"
#include "core/store/listing_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <cerrno>

namespace {

struct DeviceBackup
{
    Q_DECLARE_TR_FUNCTIONS(DeviceBackup)
};

const QString kEventFileName = QString::fromLatin1(kEventFile);
const QString kPulseFolderName = QString::fromLatin1(kPulseFolder);
const QString kPulseFileExtension = QString::fromLatin1(kPulseExtension);

// The store's pulse texts with their names, every name checked before anything is written.
QList<QPair<QByteArray, QByteArray>> namedPulses(const ListingStore &store, const QString &folder)
{
    QList<QPair<QByteArray, QByteArray>> pulses;
    for (int entry = 0; store.pulseLine(entry) != 0; ++entry) {
        const QByteArray text = store.ReceivedLines()[store.pulseLine(entry)];
        const QByteArray name = PulseNameFromText(text);
        const QString problem = DevicePulseNameProblem(name);
        if (!problem.isEmpty()) {
            throw FileError(folder,
                            DeviceBackup::tr("the device's pulse \"%1\" cannot be saved: %2")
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

// Takes back what a backup wrote before it failed: its files, and the folders it made.
void removeWritten(const QString &folder, const QStringList &files, bool madePulseFolder,
                   bool madeFolder)
{
    QDir target(folder);
    for (const QString &file : files)
        target.remove(file);
    if (madePulseFolder)
        target.rmdir(kPulseFolderName);
    if (madeFolder)
        QDir().rmdir(folder);
}

QString joinedNames(const QList<TextName> &texts, TextKind kind)
{
    QStringList names;
    for (const TextName &text : texts) {
        if (text.kind == kind)
            names << text.name;
    }
    if (names.isEmpty())
        return {};
    if (kind == TextKind::Event)
        return DeviceBackup::tr("the sequence %1").arg(names.join(QStringLiteral(", ")));
    return (names.size() == 1 ? DeviceBackup::tr("the pulse %1")
                              : DeviceBackup::tr("the pulses %1"))
        .arg(names.join(QStringLiteral(", ")));
}

} // namespace

QString DescribedTexts(const QList<TextName> &texts)
{
    QStringList parts;
    for (const TextKind kind : {TextKind::Event, TextKind::Pulse}) {
        const QString names = joinedNames(texts, kind);
        if (!names.isEmpty())
            parts << names;
    }
    return parts.join(DeviceBackup::tr(" and "));
}

QString EventFilePath(const QString &folder)
{
    return QDir(folder).filePath(kEventFileName);
}

QString PulseFilePath(const QString &folder, const QByteArray &pulseName)
{
    return QDir(folder).filePath(QString::fromUtf8(PulseDevicePath(pulseName)));
}

void CheckBackupFolder(const QString &folder)
{
    const QFileInfo target(folder);
    if (target.exists() && !target.isDir())
        throw FileError(folder, DeviceBackup::tr("is not a folder"));
    if (target.exists() && !FolderEntries(folder).isEmpty()) {
        throw FileError(folder,
                        DeviceBackup::tr("is not empty: a backup goes into a new or empty folder"));
    }
}

BackupSummary WriteBackup(const ListingStore &store, const QString &folder)
{
    CheckBackupFolder(folder);
    const auto pulses = namedPulses(store, folder);
    const QDir target(folder);
    const bool madeFolder = !QFileInfo::exists(folder);
    const bool madePulseFolder = !pulses.isEmpty();
    const QString madeLast = madePulseFolder ? target.filePath(kPulseFolderName) : folder;
    if (!QDir().mkpath(madeLast))
        throw FileError(madeLast,
                        DeviceBackup::tr("cannot be made: %1").arg(qt_error_string(errno)));

    BackupSummary summary;
    summary.notSaved = store.droppedLines();
    try {
        if (!store.eventText().isEmpty()) {
            WriteTextFile(EventFilePath(folder), store.eventText());
            summary.files << kEventFileName;
            summary.events = 1;
        }
        const QList<QByteArray> fileNames = pulseFileNames(pulses);
        for (qsizetype i = 0; i < pulses.size(); ++i) {
            const QString path = PulseFilePath(folder, fileNames[i]);
            WriteTextFile(path, pulses[i].second);
            summary.files << target.relativeFilePath(path);
            if (fileNames[i] != pulses[i].first)
                summary.numberedFiles << QFileInfo(path).fileName();
            ++summary.pulses;
        }
        if (madePulseFolder)
            SyncFolder(target.filePath(kPulseFolderName));
        SyncFolder(folder);
    } catch (const FileError &) {
        removeWritten(folder, summary.files, madePulseFolder, madeFolder);
        throw;
    }
    return summary;
}

QList<DeviceText> ReadBackupFolder(const QString &folder)
{
    const QStringList entries = FolderEntries(folder);
    QList<DeviceText> texts;
    if (entries.contains(kPulseFolderName)) {
        const QString pulseFolder = QDir(folder).filePath(kPulseFolderName);
        for (const QString &file : FolderEntries(pulseFolder)) {
            if (!file.endsWith(kPulseFileExtension))
                continue;
            DeviceText pulse = ReadTextFile(QDir(pulseFolder).filePath(file), TextKind::Pulse);
            const QString named = file.chopped(kPulseFileExtension.size());
            if (!FileNamesPulse(named, QString::fromUtf8(pulse.name))) {
                throw FileError(pulse.path,
                                DeviceBackup::tr("holds the pulse \"%1\", not \"%2\": a pulse file "
                                                 "is named after its pulse")
                                    .arg(QString::fromUtf8(pulse.name), named));
            }
            texts << pulse;
        }
    }
    if (entries.contains(kEventFileName))
        texts << ReadTextFile(EventFilePath(folder), TextKind::Event);
    if (texts.isEmpty()) {
        throw FileError(folder,
                        DeviceBackup::tr("holds neither %1 nor %2/*%3")
                            .arg(kEventFileName, kPulseFolderName, kPulseFileExtension));
    }
    return texts;
}

QString RestorePlan::description() const
{
    QStringList parts;
    const QString replacedNames = DescribedTexts(replaced);
    if (!replacedNames.isEmpty())
        parts << DeviceBackup::tr("replaces %1").arg(replacedNames);
    const QString keptNames = DescribedTexts(kept);
    if (!keptNames.isEmpty())
        parts << DeviceBackup::tr("keeps %1").arg(keptNames);
    const QString addedNames = DescribedTexts(added);
    if (!addedNames.isEmpty())
        parts << DeviceBackup::tr("adds %1").arg(addedNames);
    const QString holds = held == 0 ? DeviceBackup::tr("The device holds no text")
        : held == 1                 ? DeviceBackup::tr("The device holds 1 text")
                                    : DeviceBackup::tr("The device holds %1 texts").arg(held);
    return holds + DeviceBackup::tr(": this ") + parts.join(QStringLiteral("; "))
        + QLatin1Char('.');
}

RestorePlan PlanRestore(const ListingStore &store, const QList<DeviceText> &texts)
{
    QList<TextName> held;
    for (const QString &name : store.eventNames())
        held << TextName {TextKind::Event, name};
    for (const QString &name : store.pulseNames())
        held << TextName {TextKind::Pulse, name};
    const auto holds = [](const QList<TextName> &names, const TextName &text) {
        // The device keeps one sequence, whatever its name.
        return std::any_of(names.cbegin(), names.cend(), [&text](const TextName &name) {
            return name.kind == text.kind
                && (text.kind == TextKind::Event || name.name == text.name);
        });
    };
    QList<TextName> coming;
    for (const DeviceText &text : texts) {
        const TextName name {text.kind, QString::fromUtf8(text.name)};
        if (!coming.contains(name))
            coming << name;
    }

    RestorePlan plan;
    plan.held = store.LineCount();
    for (const TextName &name : held)
        (holds(coming, name) ? plan.replaced : plan.kept) << name;
    for (const TextName &name : coming) {
        if (!holds(held, name) && !holds(plan.added, name))
            plan.added << name;
    }
    return plan;
}

void CheckDeviceRoom(const ListingStore &store, const QList<DeviceText> &texts)
{
    const qsizetype added = PlanRestore(store, texts).added.size();
    if (store.LineCount() + added > ListingStore::kCount) {
        throw LuxoraError(DeviceBackup::tr("the device holds %1 texts and these would add %2, %3 "
                                           "at most")
                              .arg(store.LineCount())
                              .arg(added)
                              .arg(ListingStore::kCount));
    }
}
