// A backup is whole or not there, whatever step fails or is the last one before a kill; the
// folders it is given are checked before anything is written; restore tells what it would
// refuse.
#include "core/files/device_backup.h"
#include "core/store/listing_store.h"
#include "folder_files.h"
#include "listing_texts.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Every entry under a folder, folders and hidden ones included, with a file's bytes.
QMap<QString, QByteArray> EntriesUnder(const QString &folder)
{
    // Hidden and system entries are listed too, so a hidden partial folder or a mark file left
    // behind would show up. Folders are recorded as "(folder)", so an empty folder still counts.
    QMap<QString, QByteArray> found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        found.insert(QDir(folder).relativeFilePath(path),
                     QFileInfo(path).isDir() ? QByteArray("(folder)") : FileBytes(path));
    }
    return found;
}

// Runs the call and returns the FileError's message, or "(no error)" if nothing is thrown. Any
// other exception passes through.
QString fileErrorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const FileError &error) {
        return error.message();
    }
    return QStringLiteral("(no error)");
}

// Two pulses of one name and two events: every text is saved, numbered.
const QList<QByteArray> kTexts {EventText("P1"), EventText("P2"), PulseText("P1"),
                                PulseText("P2", 0, 0, 255, kSinus, 20), PulseText("P1", 9, 9, 9)};

// Thrown from the step hook, naming the path of the step it stops, so a write failure can be
// forced at any chosen step.
class StepFailure : public FileError
{
public:
    explicit StepFailure(const QString &path)
        : FileError(path, QStringLiteral("cannot be written: injected failure"))
    {
    }
};

} // namespace

class BackupStepsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void foldersAreCheckedBeforeAnythingIsWritten_data();
    void foldersAreCheckedBeforeAnythingIsWritten();
    void aFailureAtAnyStepLeavesNothing_data();
    void aFailureAtAnyStepLeavesNothing();
    void aKillAtAnyStepLeavesNothingThatPassesAsABackup();
    void theSummaryNamesWhatRestoreWouldRefuse();
    void restoreChecksTheWholeSetAndNamesWhatItSkips();
};

void BackupStepsTest::initTestCase()
{
    // Fixes the default locale so messages compared against fixed text do not depend on the
    // machine.
    QLocale::setDefault(QLocale::c());
}

void BackupStepsTest::foldersAreCheckedBeforeAnythingIsWritten_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("problem");
    // Each row gives a folder argument and the start of the message it must be refused with.
    QTest::newRow("an empty name") << QString() << "\"\": is not a name for a new folder";
    QTest::newRow("the working folder") << "."
                                        << "\".\": is not a name for a new folder";
    QTest::newRow("a parent") << "impuls/.."
                              << "\"impuls/..\": is not a name for a new folder";
    QTest::newRow("a file") << "event.eve"
                            << "event.eve: is not a folder";
    QTest::newRow("a folder in use") << "../old"
                                     << "../old: is not empty";
    // Only the start of this message is fixed, since the test compares with startsWith.
    QTest::newRow("in a missing folder") << "none/backup"
                                         << "none/backup: cannot be made: the folder ";
}

void BackupStepsTest::foldersAreCheckedBeforeAnythingIsWritten()
{
    QFETCH(QString, folder);
    QFETCH(QString, problem);
    // Run inside an older backup, as a script with an unset variable does.
    QTemporaryDir root;
    WriteFileBytes(root.filePath(QStringLiteral("old/event.eve")), EventText("P1"));
    WriteFileBytes(root.filePath(QStringLiteral("old/impuls/P1.imp")), PulseText("P1"));
    const QString before = QDir::currentPath();
    // The working folder is restored before any check, so a failed check does not leave it changed
    // for later tests.
    QVERIFY(QDir::setCurrent(root.filePath(QStringLiteral("old"))));
    // Snapshot of everything under root, so the test can prove the refusal wrote nothing, not even
    // a hidden folder or mark.
    const QMap<QString, QByteArray> held = EntriesUnder(root.path());
    const QString found = fileErrorOf([&] { WriteBackup(ListedStore(kTexts), folder); });
    QVERIFY(QDir::setCurrent(before));
    QVERIFY2(found.startsWith(problem), qPrintable(found));
    QCOMPARE(EntriesUnder(root.path()), held);
}

void BackupStepsTest::aFailureAtAnyStepLeavesNothing_data()
{
    QTest::addColumn<bool>("relative");
    QTest::addColumn<bool>("folderExists");
    QTest::newRow("absolute, new folder") << false << false;
    QTest::newRow("absolute, empty folder") << false << true;
    QTest::newRow("relative, new folder") << true << false;
}

void BackupStepsTest::aFailureAtAnyStepLeavesNothing()
{
    QFETCH(bool, relative);
    QFETCH(bool, folderExists);
    QTemporaryDir root;
    const QString before = QDir::currentPath();
    if (relative)
        QVERIFY(QDir::setCurrent(root.path()));
    // A relative name resolves against root only because the working folder was set to root above.
    const QString folder = relative ? QStringLiteral("backup") : root.filePath("backup");
    // Removes the backup folder and, in the empty-folder row, makes it again empty, so every run
    // starts from the same state.
    const auto reset = [&] {
        QDir(root.filePath("backup")).removeRecursively();
        if (folderExists)
            QVERIFY(QDir(root.path()).mkdir(QStringLiteral("backup")));
    };

    reset();
    int steps = 0;
    // A first, unbroken run counts the steps; the hook is called once for each step with the path
    // it works on.
    const BackupSummary whole =
        WriteBackup(ListedStore(kTexts), folder, [&steps](const QString &) { ++steps; });
    const QMap<QString, QByteArray> written = EntriesUnder(root.path());
    // The mark, 5 texts, the pulse folder made and synced, the mark removed, ... the rename.
    QVERIFY2(steps >= 12, qPrintable(QString::number(steps)));

    // Fails each step in turn, from 1 to steps. Every run but the last must throw and leave root
    // exactly as it was before that run.
    for (int failing = 1; failing <= steps; ++failing) {
        reset();
        const QMap<QString, QByteArray> held = EntriesUnder(root.path());
        int step = 0;
        QString found;
        BackupSummary summary;
        try {
            // step counts afresh for each run, so the failure falls on the chosen step.
            summary = WriteBackup(ListedStore(kTexts), folder, [&](const QString &path) {
                if (++step == failing)
                    throw StepFailure(path);
            });
        } catch (const FileError &error) {
            found = error.message();
        }
        // No error reached the caller, which is allowed only when the failure came at the last
        // step.
        if (found.isEmpty()) {
            // Only the sync of the folder it went in comes after the rename: the backup is
            // whole, and says its name may not last a power cut.
            QCOMPARE(failing, steps);
            QVERIFY(summary.unsyncedReason.contains(u"injected failure"));
            QCOMPARE(EntriesUnder(root.path()), written);
            continue;
        }
        // The message carries the injected failure, and it names the backup's own paths.
        QVERIFY2(found.contains(u"injected failure"), qPrintable(found));
        // Told as the backup's own files, never as the hidden folder's.
        QVERIFY2(!found.contains(u".partial-"), qPrintable(found));
        QCOMPARE(EntriesUnder(root.path()), held);
    }
    QVERIFY(QDir::setCurrent(before));
    // Files are listed in the order the store gave them within each kind: events first, then
    // pulses, with numbered names after the first of each.
    QCOMPARE(whole.files,
             (QStringList {"event.eve", "event (2).eve", "impuls/P1.imp", "impuls/P2.imp",
                           "impuls/P1 (2).imp"}));
}

void BackupStepsTest::aKillAtAnyStepLeavesNothingThatPassesAsABackup()
{
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("backup"));
    const QList<QByteArray> texts {EventText("P1"), PulseText("P1"), PulseText("P2")};
    QTemporaryDir reference;
    // A complete backup written elsewhere is the reference. Its 4 entries are event.eve, the
    // impuls folder and the two pulse files.
    WriteBackup(ListedStore(texts), reference.filePath(QStringLiteral("backup")));
    const QMap<QString, QByteArray> whole = EntriesUnder(reference.filePath("backup"));
    QCOMPARE(whole.size(), 4);

    // What a kill just before each step leaves: every folder there is whole, or restore
    // refuses it.
    int steps = 0;
    // The hook runs just before each step and checks every folder under root, including hidden
    // ones, as a kill at that moment would leave them.
    WriteBackup(ListedStore(texts), folder, [&](const QString &) {
        ++steps;
        for (const QString &name :
             QDir(root.path()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
            const QString left = root.filePath(name);
            // A folder counts as refused when ReadBackupFolder throws on it.
            const bool refused = !fileErrorOf([&] {
                                      ReadBackupFolder(left);
                                  }).startsWith(QStringLiteral("(no error)"));
            QVERIFY2(refused || EntriesUnder(left) == whole,
                     qPrintable(QStringLiteral("before step %1: %2").arg(steps).arg(name)));
            // The final name "backup" may appear only when the folder under it is whole.
            QVERIFY(name != QLatin1String("backup") || EntriesUnder(left) == whole);
        }
    });
    // Makes sure the kill points really covered many steps.
    QVERIFY(steps >= 10);
    QCOMPARE(EntriesUnder(folder), whole);
}

void BackupStepsTest::theSummaryNamesWhatRestoreWouldRefuse()
{
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("backup"));
    // Turns a value 255 at the start of a line into 300. The backup keeps these bytes, but restore
    // would refuse them.
    const QByteArray bright = QByteArray(PulseText("B")).replace("\r\n255;", "\r\n300;");
    // Makes sure the replacement hit, so the test is not passing on an unchanged text.
    QVERIFY(bright != PulseText("B"));
    const BackupSummary summary = WriteBackup(ListedStore({bright, PulseText("C")}), folder);
    // The device's bytes are kept as they are.
    QCOMPARE(FileBytes(PulseFilePath(folder, "B")), bright);
    QCOMPARE(summary.unrestorable.size(), 1);
    QCOMPARE(summary.unrestorable[0].path, QStringLiteral("impuls/B.imp"));
    QVERIFY2(summary.unrestorable[0].problem.contains(u"300"),
             qPrintable(summary.unrestorable[0].problem));

    // A device without any text gives an empty folder, with nothing to refuse.
    const QString none = root.filePath(QStringLiteral("none"));
    // A store with no texts still gives a folder, only an empty one.
    const BackupSummary empty = WriteBackup(ListedStore({}), none);
    QCOMPARE(empty.files, QStringList());
    QCOMPARE(empty.unrestorable, QList<FileProblem>());
    QCOMPARE(EntriesUnder(none), (QMap<QString, QByteArray>()));
    QVERIFY(QFileInfo(none).isDir());

    QTemporaryDir other;
    const BackupSummary numbered = WriteBackup(ListedStore(kTexts), other.filePath("backup"));
    QCOMPARE(numbered.numberedFiles, (QStringList {"event (2).eve", "impuls/P1 (2).imp"}));
    QStringList refused;
    for (const FileProblem &problem : numbered.unrestorable)
        refused << problem.path;
    // Both numbered copies are refused, the pulse before the event. mid(1) + mid(0, 1) turns
    // ["event (2).eve", "impuls/P1 (2).imp"] into ["impuls/P1 (2).imp", "event (2).eve"].
    QCOMPARE(refused, numbered.numberedFiles.mid(1) + numbered.numberedFiles.mid(0, 1));
}

void BackupStepsTest::restoreChecksTheWholeSetAndNamesWhatItSkips()
{
    QTemporaryDir folder;
    WriteFileBytes(folder.filePath("event.eve"), EventText("A"));
    WriteFileBytes(folder.filePath("impuls/A.imp"), PulseText("A"));
    // "A (2).imp" holds the pulse A again, which clashes with impuls/A.imp.
    WriteFileBytes(folder.filePath("impuls/A (2).imp"), PulseText("A", 1, 2, 3));
    // "C.IMP" and "Event.eve" differ from the expected names only in letter case; both are
    // skipped, not read.
    WriteFileBytes(folder.filePath("impuls/C.IMP"), PulseText("C"));
    WriteFileBytes(folder.filePath("Event.eve"), EventText("A"));
    const BackupContents contents = ReadBackupContents(folder.path());
    QCOMPARE(contents.skipped, (QStringList {"impuls/C.IMP", "Event.eve"}));
    QCOMPARE(contents.problems.size(), 1);
    // The problem is named by its full path, and its text names the clashing file.
    QCOMPARE(contents.problems[0].path, folder.filePath("impuls/A (2).imp"));
    QVERIFY2(contents.problems[0].problem.contains(folder.filePath("impuls/A.imp")),
             qPrintable(contents.problems[0].problem));
    // Reading the folder as a whole refuses it with the clash as its message.
    const QString refused = fileErrorOf([&] { ReadBackupFolder(folder.path()); });
    QVERIFY2(refused.startsWith(folder.filePath("impuls/A (2).imp: holds the pulse \"A\"")),
             qPrintable(refused));

    // A backup never finished is never restored, whatever it holds.
    WriteFileBytes(folder.filePath(UnfinishedBackupMark()), "");
    QVERIFY(fileErrorOf([&] {
                [[maybe_unused]] const BackupContents never = ReadBackupContents(folder.path());
            }).contains(u"is a backup that was never finished"));
}

QTEST_GUILESS_MAIN(BackupStepsTest)
#include "tst_backup_steps.moc"
