/*
 * Reads backup folders for restore and works out what an upload would do to the device.
 * ReadBackupContents lists the folder and reads pulse files from the pulse subfolder before any
 * event file. It collects each problem instead of stopping, then adds TextSetProblems for the
 * whole set. ReadBackupFolder turns any problem into one FileError. PlanRestore sorts the store's
 * names and the incoming texts into replaced, kept and added; description makes a sentence of that
 * plan, and CheckDeviceRoom weighs the added count against ListingStore::kCount.
 */
#include "core/files/device_backup.h"

#include "core/files/text_set.h"

#include "core/protocol/device_layout.h"
#include "core/pulse/pulse_text.h"
#include "core/store/listing_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// Holds only the translation context for this file's messages.
struct DeviceBackup
{
    Q_DECLARE_TR_FUNCTIONS(DeviceBackup)
};

const QString kEventFileName = QString::fromLatin1(kEventFile);
const QString kPulseFolderName = QString::fromLatin1(kPulseFolder);
const QString kPulseFileExtension = QString::fromLatin1(kPulseExtension);

// NAME.imp holds the text NAME; NAME (n).imp may too, one of several of that name.
bool namesText(const QString &fileName, const QString &textName)
{
    // With textName "A": "A (2)" and "A (10)" match, while "A (1)", "A (x)" and "A(2)" do not.
    if (fileName == textName)
        return true;
    const QString prefix = textName + QStringLiteral(" (");
    if (!fileName.startsWith(prefix) || !fileName.endsWith(QLatin1Char(')')))
        return false;
    bool isNumber = false;
    const int number =
        fileName.mid(prefix.size(), fileName.size() - prefix.size() - 1).toInt(&isNumber);
    return isNumber && number >= 2;
}

// event.eve, or event (n).eve beside it for a device that listed more than one event.
bool isEventFile(const QString &fileName)
{
    const QString extension = QStringLiteral(".eve");
    // The ".eve" extension is stripped and namesText is reused with "event", so "event (3).eve"
    // counts. The match is case-sensitive, so other spellings are not event files.
    return fileName == kEventFileName
        || (fileName.endsWith(extension)
            && namesText(fileName.chopped(extension.size()), QStringLiteral("event")));
}

// Files by their name without extension, so that NAME.imp comes before NAME (2).imp.
QStringList byName(QStringList files)
{
    // Comparing names without their extension puts "A" before its prefix extension "A (2)". With
    // the extension kept, the space in "A (2).imp" would sort before the dot in "A.imp". The
    // stable sort keeps FolderEntries' order among equal stems, and a name with no dot is compared
    // whole.
    std::stable_sort(files.begin(), files.end(), [](const QString &a, const QString &b) {
        return a.left(a.lastIndexOf(QLatin1Char('.'))) < b.left(b.lastIndexOf(QLatin1Char('.')));
    });
    return files;
}

QString joinedNames(const QList<TextName> &texts, TextKind kind)
{
    QStringList names;
    for (const TextName &text : texts) {
        // Gathers the names of one kind in list order; an empty result lets DescribedTexts drop
        // that kind entirely.
        if (text.kind == kind)
            names << text.name;
    }
    if (names.isEmpty())
        return {};
    // Events are always worded as "the sequence", whatever their count, and only pulses switch
    // between singular and plural.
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
    // Events are described before pulses, and both parts are joined with " and ", as in "the
    // sequence S and the pulses A, B".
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

BackupContents ReadBackupContents(const QString &folder)
{
    const QStringList entries = FolderEntries(folder);
    // A folder holding the mark is refused whole, before any of its files is read.
    if (entries.contains(UnfinishedBackupMark())) {
        throw FileError(folder,
                        DeviceBackup::tr("is a backup that was never finished (it holds %1)")
                            .arg(UnfinishedBackupMark()));
    }
    BackupContents contents;
    // Adds the text, or records its problems and returns false, so one bad file never stops the
    // others from being read.
    const auto read = [&contents](const QString &path, TextKind kind) {
        try {
            contents.texts << ReadTextFile(path, kind);
            return true;
        } catch (const FileError &error) {
            contents.problems << error.problems();
            return false;
        }
    };
    if (entries.contains(kPulseFolderName)) {
        const QString pulseFolder = QDir(folder).filePath(kPulseFolderName);
        // An unreadable pulse folder, such as a file of that name, lands in the catch below as a
        // problem, and the event files are still read.
        try {
            for (const QString &file : byName(FolderEntries(pulseFolder))) {
                const QString path = QDir(pulseFolder).filePath(file);
                // Files in the pulse folder without the pulse extension are listed as skipped, by
                // their path relative to the backup folder.
                if (!file.endsWith(kPulseFileExtension)) {
                    contents.skipped << kPulseFolderName + QLatin1Char('/') + file;
                    continue;
                }
                if (!read(path, TextKind::Pulse))
                    continue;
                // The text just read is the last one in the list. If its pulse name does not match
                // the file name, as with "B.imp" holding pulse "A", the text is taken back out and
                // recorded as a problem.
                const QString named = file.chopped(kPulseFileExtension.size());
                const QString pulse = QString::fromUtf8(contents.texts.constLast().name);
                if (!namesText(named, pulse)) {
                    contents.texts.removeLast();
                    contents.problems.append(
                        {path,
                         DeviceBackup::tr("holds the pulse \"%1\", not \"%2\": a pulse "
                                          "file is named after its pulse")
                             .arg(pulse, named)});
                }
            }
        } catch (const FileError &error) {
            contents.problems << error.problems();
        }
    }
    // At the top level only event files are read; the pulse folder was handled above, and every
    // other entry is skipped.
    for (const QString &file : byName(entries)) {
        if (isEventFile(file))
            read(QDir(folder).filePath(file), TextKind::Event);
        else if (file != kPulseFolderName)
            contents.skipped << file;
    }
    contents.problems << TextSetProblems(contents.texts);
    // This throws only when nothing at all was found; a folder whose files all failed returns its
    // problems instead.
    if (contents.texts.isEmpty() && contents.problems.isEmpty()) {
        throw FileError(folder,
                        DeviceBackup::tr("holds neither %1 nor %2/*%3")
                            .arg(kEventFileName, kPulseFolderName, kPulseFileExtension));
    }
    return contents;
}

QList<DeviceText> ReadBackupFolder(const QString &folder)
{
    const BackupContents contents = ReadBackupContents(folder);
    // Any single problem refuses the whole backup, and the FileError carries every problem.
    if (!contents.problems.isEmpty())
        throw FileError(contents.problems);
    return contents.texts;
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
    // The count sentence comes first, followed by the replaced, kept and added parts in that
    // order, each part only when its list has names.
    const QString holds = held == 0 ? DeviceBackup::tr("The device holds no text")
        : held == 1                 ? DeviceBackup::tr("The device holds 1 text")
                                    : DeviceBackup::tr("The device holds %1 texts").arg(held);
    return holds + DeviceBackup::tr(": this ") + parts.join(QStringLiteral("; "))
        + QLatin1Char('.');
}

RestorePlan PlanRestore(const ListingStore &store, const QList<DeviceText> &texts)
{
    // Lists the device's names with events first, in the order the store gives them.
    QList<TextName> held;
    for (const QString &name : store.eventNames())
        held << TextName {TextKind::Event, name};
    for (const QString &name : store.pulseNames())
        held << TextName {TextKind::Pulse, name};
    const auto holds = [](const QList<TextName> &names, const TextName &text) {
        // The device keeps one sequence, whatever its name.
        return std::any_of(names.cbegin(), names.cend(), [&text](const TextName &name) {
            // Any event matches any event, while pulses match only by both kind and name. So a
            // backup event "B" against device event "A" puts "A" under replaced.
            return name.kind == text.kind
                && (text.kind == TextKind::Event || name.name == text.name);
        });
    };
    // Drops duplicates by kind and name, so two texts for the same pulse count once.
    QList<TextName> coming;
    for (const DeviceText &text : texts) {
        const TextName name {text.kind, QString::fromUtf8(text.name)};
        if (!coming.contains(name))
            coming << name;
    }

    RestorePlan plan;
    // This takes the store's line count, not the length of the held list built above.
    plan.held = store.LineCount();
    for (const TextName &name : held)
        (holds(coming, name) ? plan.replaced : plan.kept) << name;
    for (const TextName &name : coming) {
        // Checking plan.added keeps a second event of any name out. For example, with incoming
        // events "X" and "Y" and no event on the device, only "X" is added.
        if (!holds(held, name) && !holds(plan.added, name))
            plan.added << name;
    }
    return plan;
}

void CheckDeviceRoom(const ListingStore &store, const QList<DeviceText> &texts)
{
    const qsizetype added = PlanRestore(store, texts).added.size();
    // Only added texts take new places, while replaced ones reuse theirs, so the check is the
    // current count plus the added count against kCount.
    if (store.LineCount() + added > ListingStore::kCount) {
        throw LuxoraError(DeviceBackup::tr("the device holds %1 texts and these would add %2, %3 "
                                           "at most")
                              .arg(store.LineCount())
                              .arg(added)
                              .arg(ListingStore::kCount));
    }
}
