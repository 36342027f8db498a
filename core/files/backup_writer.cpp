/*
 * Writes the texts a ListingStore received into a new backup folder. WriteBackup checks the
 * target, gathers events and pulses, and checks every pulse name before any file is made. It then
 * builds the backup in a hidden folder beside the target: a mark file first, then the texts and
 * folder syncs, then the mark's removal, and last a rename onto the target. The beforeStep
 * callback gets each path before the step that touches it. After the rename it syncs the parent
 * and reads the backup back as a restore would, recording problems in the summary instead of
 * throwing.
 */
#include "core/files/backup_writer.h"

#include "core/files/device_backup.h"
#include "core/files/file_access.h"
#include "core/protocol/device_layout.h"
#include "core/protocol/pulse_names.h"
#include "core/protocol/text_kind.h"
#include "core/pulse/pulse_text.h"
#include "core/sequence/event_text.h"
#include "core/store/listing_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// Gives tr its own translation context for this file's messages.
struct BackupWriter
{
    Q_DECLARE_TR_FUNCTIONS(BackupWriter)
};

// A text of the device and the name its file is given.
struct NamedText
{
    QByteArray name;
    QByteArray text;
};

// The store's texts of one kind with their names, every pulse name checked before anything is
// written.
QList<NamedText> namedTexts(const ListingStore &store, TextKind kind, const QString &folder)
{
    // Store lines are read by number from 1 to LineCount. Every event line is named "event", so
    // fileNames numbers them. A pulse whose name the device check rejects throws before anything
    // is written, since namedTexts runs before the hidden folder is made.
    QList<NamedText> texts;
    for (int line = 1; line <= store.LineCount(); ++line) {
        const QByteArray &text = store.ReceivedLines()[line];
        if (kind == TextKind::Event) {
            if (IsEventLine(text))
                texts.append({QByteArrayLiteral("event"), text});
            continue;
        }
        if (!IsPulseLine(text))
            continue;
        const QByteArray name = PulseNameFromText(text);
        const QString problem = DevicePulseNameProblem(name);
        if (!problem.isEmpty()) {
            throw FileError(folder,
                            BackupWriter::tr("the device's pulse \"%1\" cannot be saved: %2")
                                .arg(QString::fromUtf8(name), problem));
        }
        texts.append({name, text});
    }
    return texts;
}

// The file names, in order: a name met again gets the first free number from 2.
QList<QByteArray> fileNames(const QList<NamedText> &texts)
{
    // taken holds every text's own name, so a number is skipped when another text is called that:
    // names a, a, "a (2)", a become a, "a (3)", "a (2)", "a (4)".
    QSet<QByteArray> taken;
    for (const NamedText &text : texts)
        taken.insert(text.name);
    QSet<QByteArray> written;
    QList<QByteArray> names;
    for (const NamedText &text : texts) {
        QByteArray name = text.name;
        // A name already written always moves on to the next number; a numbered candidate also
        // moves on when any text has it as its own name.
        for (int number = 2; written.contains(name) || (name != text.name && taken.contains(name));
             ++number) {
            name = text.name + " (" + QByteArray::number(number) + ")";
        }
        written.insert(name);
        names << name;
    }
    return names;
}

// Throws a FileError for path whose message adds the system's text for the given errno.
[[noreturn]] void stepFailed(const QString &path, const QString &what, int error)
{
    throw FileError(path, BackupWriter::tr("%1: %2").arg(what, qt_error_string(error)));
}

// The hidden folder a backup is built in, beside its target; removed again unless kept.
class PartialFolder
{
public:
    // The XXXXXX in the name is replaced to make the folder unique, and the leading dot hides it
    // while it is built.
    PartialFolder(const QString &parent, const QString &name)
        : m_folder(parent + QStringLiteral("/.") + name + QStringLiteral(".partial-XXXXXX"))
    {
        if (!m_folder.isValid()) {
            throw FileError(parent,
                            BackupWriter::tr("cannot be written: %1").arg(m_folder.errorString()));
        }
#ifdef Q_OS_UNIX
        // Made private; the backup it becomes is the user's, as any folder they make.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        // umask can only be read by setting it, so it is set to 0 and restored at once; the folder
        // then gets the mode a plain mkdir would give, 0777 less the mask.
        if (::chmod(QFile::encodeName(m_folder.path()).constData(), 0777 & ~mask) != 0)
            stepFailed(m_folder.path(), BackupWriter::tr("cannot be written"), errno);
#endif
    }

    QString path() const
    {
        return m_folder.path();
    }
    // Until keep is called, the destructor removes the folder and its contents, so a throw out of
    // WriteBackup before the rename leaves nothing behind.
    void keep()
    {
        m_folder.setAutoRemove(false);
    }

private:
    QTemporaryDir m_folder;
};

// Every text into the folder, marked unfinished until each is written and synced.
void writeTexts(const QDir &built, const QList<NamedText> &events, const QList<NamedText> &pulses,
                const BackupStep &step, BackupSummary &summary)
{
    // The mark is written first and removed only after every text is written and the pulse folder
    // synced, so a folder that still holds it was interrupted.
    const QString mark = built.filePath(UnfinishedBackupMark());
    step(mark);
    WriteTextFile(mark,
                  QByteArrayLiteral("This folder is a backup being written, or one that "
                                    "was never finished: it is not restored.\n"));
    // Every text goes through write, so summary.files lists each file by its path relative to the
    // backup.
    const auto write = [&](const QString &relative, const QByteArray &text) {
        const QString path = built.filePath(relative);
        step(path);
        WriteTextFile(path, text);
        summary.files << relative;
    };
    const QList<QByteArray> eventNames = fileNames(events);
    for (qsizetype i = 0; i < events.size(); ++i) {
        const QString relative = QString::fromUtf8(eventNames[i]) + QStringLiteral(".eve");
        write(relative, events[i].text);
        if (eventNames[i] != events[i].name)
            summary.numberedFiles << relative;
        summary.events << QString::fromUtf8(EventNameFromText(events[i].text));
    }
    const QString pulseFolder = built.filePath(QString::fromLatin1(kPulseFolder));
    // The pulse folder is made, and later synced, only when there are pulses.
    if (!pulses.isEmpty()) {
        step(pulseFolder);
        if (!built.mkdir(QString::fromLatin1(kPulseFolder)))
            stepFailed(pulseFolder, BackupWriter::tr("cannot be made"), errno);
    }
    const QList<QByteArray> pulseNames = fileNames(pulses);
    for (qsizetype i = 0; i < pulses.size(); ++i) {
        const QString relative = QString::fromUtf8(PulseDevicePath(pulseNames[i]));
        write(relative, pulses[i].text);
        if (pulseNames[i] != pulses[i].name)
            summary.numberedFiles << relative;
        summary.pulses << QString::fromUtf8(pulses[i].name);
    }
    if (!pulses.isEmpty()) {
        step(pulseFolder);
        SyncFolder(pulseFolder);
    }
    // The built folder is synced after the mark is removed, so the removal is part of that sync.
    step(mark);
    if (!QFile::remove(mark))
        stepFailed(mark, BackupWriter::tr("cannot be removed"), errno);
    step(built.path());
    SyncFolder(built.path());
}

} // namespace

QString UnfinishedBackupMark()
{
    return QStringLiteral("UNFINISHED-BACKUP");
}

void CheckBackupFolder(const QString &folder)
{
    // cleanPath drops a trailing slash and resolves dots, so "out/" is checked as "out". A path
    // whose last part is ".", "..", or nothing, as with "/", is refused.
    const QString cleaned = QDir::cleanPath(folder);
    const QString name = QFileInfo(cleaned).fileName();
    if (folder.isEmpty() || name.isEmpty() || name == QLatin1String(".")
        || name == QLatin1String("..")) {
        throw FileError(QStringLiteral("\"%1\"").arg(folder),
                        BackupWriter::tr("is not a name for a new folder: a backup goes into a "
                                         "new or empty folder"));
    }
    const QFileInfo target(cleaned);
    // A symbolic link is refused even when it points at a folder; an existing path that is not a
    // folder is refused too.
    if (target.isSymLink() || (target.exists() && !target.isDir()))
        throw FileError(folder, BackupWriter::tr("is not a folder"));
    if (target.exists() && !FolderEntries(cleaned).isEmpty()) {
        throw FileError(folder,
                        BackupWriter::tr("is not empty: a backup goes into a new or empty folder"));
    }
    // The parent must already exist; only the last folder of the path is ever made.
    if (!QFileInfo(target.absolutePath()).isDir()) {
        throw FileError(folder,
                        BackupWriter::tr("cannot be made: the folder %1 does not exist")
                            .arg(target.absolutePath()));
    }
}

BackupSummary WriteBackup(const ListingStore &store, const QString &folder,
                          const BackupStep &beforeStep)
{
    // Without a callback an empty one is used, so step can always be called.
    const BackupStep step = beforeStep ? beforeStep : [](const QString &) {};
    CheckBackupFolder(folder);
    const QString target = QFileInfo(QDir::cleanPath(folder)).absoluteFilePath();
    const QList<NamedText> events = namedTexts(store, TextKind::Event, folder);
    const QList<NamedText> pulses = namedTexts(store, TextKind::Pulse, folder);

    // The hidden folder is made in the target's own parent, so the final rename stays within one
    // folder.
    const QString parent = QFileInfo(target).absolutePath();
    step(parent);
    PartialFolder partial(parent, QFileInfo(target).fileName());
    BackupSummary summary;
    summary.folder = target;
    summary.notSaved = store.droppedLines();
    try {
        writeTexts(QDir(partial.path()), events, pulses, step, summary);
        step(target);
        // An empty folder is replaced; one that filled meanwhile, or a file, makes the rename
        // fail.
        if (std::rename(QFile::encodeName(partial.path()).constData(),
                        QFile::encodeName(target).constData())
            != 0) {
            stepFailed(folder, BackupWriter::tr("cannot be made"), errno);
        }
    } catch (const FileError &error) {
        // Told as the files of the backup the user named, not of the hidden folder that goes.
        QList<FileProblem> problems = error.problems();
        for (FileProblem &problem : problems) {
            // A path inside the hidden folder is rewritten under the name the user gave, the
            // hidden folder itself becomes that name, and other paths are left as they are.
            const QString inside = QDir(partial.path()).relativeFilePath(problem.path);
            if (problem.path.startsWith(partial.path() + QLatin1Char('/')))
                problem.path = QDir(folder).filePath(inside);
            else if (problem.path == partial.path())
                problem.path = folder;
        }
        throw FileError(problems);
    }
    // From here the backup exists under its own name, so later problems are recorded in the
    // summary and not thrown.
    partial.keep();

    try {
        step(parent);
        SyncFolder(parent);
    } catch (const FileError &error) {
        // A failed parent sync is kept as unsyncedReason; the backup itself stays.
        summary.unsyncedReason = error.message();
    }
    // Read back as restore reads it; an empty device gives an empty backup, nothing to restore.
    if (!summary.files.isEmpty()) {
        try {
            // A read that throws reports its problems through the same list.
            summary.unrestorable = ReadBackupContents(target).problems;
        } catch (const FileError &error) {
            summary.unrestorable = error.problems();
        }
    }
    // Named by their paths in the backup, as the files are.
    for (FileProblem &problem : summary.unrestorable) {
        // Paths become relative to the backup, and the target's prefix is cut from each problem's
        // text.
        problem.path = QDir(target).relativeFilePath(problem.path);
        problem.problem.replace(target + QLatin1Char('/'), QString());
    }
    return summary;
}
