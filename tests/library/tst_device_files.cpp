/*
 * Exercises the device file layer through Qt Test. It covers reading and writing single pulse and
 * event text files, writing a device listing into a backup folder, reading such a folder back, and
 * planning and checking a restore against a listing. Each test builds its files in a
 * QTemporaryDir, often as special files such as FIFOs, sockets, symbolic link loops or sparse
 * files. It then either compares the result or matches the message of the FileError caught by
 * fileErrorOf, mostly by prefix starting with "path: ". Scoped FileSizeLimit objects make writes
 * above a byte count fail with "File too large", standing in for a full disk.
 */
#include "core/files/device_backup.h"
#include "core/files/device_files.h"
#include "core/files/file_access.h"
#include "core/store/listing_store.h"
#include "folder_files.h"
#include "listing_texts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Swaps the name line of a pulse text, which sits between CR LF pairs and ends in ".imp". For
// example, from "P2" to "../x" turns the line "P2.imp" into "../x.imp". When no such line is
// found, QByteArray::replace changes nothing and the text comes back unchanged.
QByteArray withName(QByteArray pulse, const QByteArray &from, const QByteArray &to)
{
    return pulse.replace("\r\n" + from + ".imp\r\n", "\r\n" + to + ".imp\r\n");
}

// The message of the FileError the call throws; "(no error)" when it throws none.
QString fileErrorOf(const std::function<void()> &call)
{
    // Only FileError is caught here; any other exception, such as LuxoraError, propagates out of
    // the helper to the calling test.
    try {
        call();
    } catch (const FileError &error) {
        return error.message();
    }
    return QStringLiteral("(no error)");
}

// Three pulses of 200 ms, 2.7 kB each, and a sequence of 150 bytes.
const QList<QByteArray> kLargeTexts {EventText("P1"), PulseText("P1", 255, 0, 0, kSinus, 200),
                                     PulseText("P2", 0, 255, 0, kSinus, 200),
                                     PulseText("P3", 0, 0, 255, kSinus, 200)};

} // namespace

// Each private slot is a Qt Test function; a slot named X_data fills the rows that QFETCH reads in
// slot X, which then runs once per row.
class DeviceFilesTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void filesHoldExactlyTheTextAndAreToldApart();
    void readingRefusesWhatIsNotASmallRegularFile_data();
    void readingRefusesWhatIsNotASmallRegularFile();
    void aFailedWriteLeavesTheTargetAsItWas();
    void theWriterRefusesWhatIsNotAFileAndTheInputs_data();
    void theWriterRefusesWhatIsNotAFileAndTheInputs();
    void backupWritesTheDeviceLayout();
    void backupOnAFullDiskSavesNothing_data();
    void backupOnAFullDiskSavesNothing();
    void backupOfACutListingCountsWhatWasNotSaved();
    void backupRefusesAFolderInUseAndUnsafeNames();
    void backupFolderReadsPulsesFirstThenTheEvent();
    void backupFolderRefusesItsFirstUnusableFile_data();
    void backupFolderRefusesItsFirstUnusableFile();
    void restorePlanTellsWhatIsReplacedKeptAndAdded();
    void deviceRoomCountsOnlyNewTexts_data();
    void deviceRoomCountsOnlyNewTexts();
};

void DeviceFilesTest::initTestCase()
{
    // Makes any number formatted through QLocale in the compared messages read the same on every
    // machine.
    QLocale::setDefault(QLocale::c());
}

// A pulse text written with WriteTextFile reads back byte for byte, and ReadDeviceTextFile tells
// pulse from event by content, whatever the file's extension.
void DeviceFilesTest::filesHoldExactlyTheTextAndAreToldApart()
{
    QTemporaryDir folder;
    const QByteArray pulse = PulseText("A.B", 10, 20, 30, kTriangle, 40);
    const QString path = folder.filePath(QStringLiteral("A.B.imp"));
    WriteTextFile(path, pulse);
    QCOMPARE(FileBytes(path), pulse);

    const DeviceText read = ReadDeviceTextFile(path);
    QCOMPARE(read.kind, TextKind::Pulse);
    QCOMPARE(read.text, pulse);
    // The dotted name "A.B" comes back whole, not cut at its first dot.
    QCOMPARE(read.name, QByteArray("A.B"));
    QCOMPARE(read.path, path);

    const QString eventPath = folder.filePath(QStringLiteral("event.eve"));
    WriteTextFile(eventPath, EventText("A.B"));
    QCOMPARE(ReadDeviceTextFile(eventPath).kind, TextKind::Event);
    // The name read from the event text is SEQ1, not the "A.B" passed to EventText, as the backup
    // and restore tests below also expect.
    QCOMPARE(ReadDeviceTextFile(eventPath).name, QByteArray("SEQ1"));

    const QString odd = folder.filePath(QStringLiteral("odd.txt"));
    WriteFileBytes(odd, "hello");
    // Content that matches neither kind is refused with the path first, so ".txt" gives no special
    // treatment.
    QVERIFY(fileErrorOf([&] {
                ReadDeviceTextFile(odd);
            }).startsWith(odd + QStringLiteral(": is neither a pulse text nor an event")));
    // The first problem, with its line, after the file's name.
    const QString long_ = folder.filePath(QStringLiteral("long.imp"));
    WriteFileBytes(long_,
                   QByteArray(PulseText("L")).replace("<duration>\r\n3", "<duration>\r\n250"));
    QCOMPARE(fileErrorOf([&] { ReadTextFile(long_, TextKind::Pulse); }),
             long_ + QStringLiteral(": line 4: the duration 250 ms is not 1 to 200 ms"));
}

// Each row names how the test slot makes the path and the problem that must directly follow "path:
// ". The permission row is added only when not running as root, because root opens a file whatever
// its mode bits.
void DeviceFilesTest::readingRefusesWhatIsNotASmallRegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("problem");
    QTest::newRow("a folder") << "folder"
                              << "is a folder, not a file";
    QTest::newRow("a named pipe without writer") << "fifo"
                                                 << "is a named pipe (FIFO), not a file";
    QTest::newRow("/dev/zero") << "zero"
                               << "is a device, not a file";
    QTest::newRow("a missing file") << "missing"
                                    << "cannot be read: No such file or directory";
    QTest::newRow("a sparse file of 1 GB") << "huge"
                                           << "is larger than 16384 bytes";
    QTest::newRow("a symbolic link loop") << "loop"
                                          << "cannot be read: Too many levels";
    if (geteuid() != 0)
        QTest::newRow("a file without permission") << "locked"
                                                   << "Permission denied";
}

void DeviceFilesTest::readingRefusesWhatIsNotASmallRegularFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, problem);
    QTemporaryDir folder;
    QString path = folder.filePath(kind + QStringLiteral(".imp"));
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == QLatin1String("fifo")) {
        // Opening a FIFO that has no writer for reading blocks, so this row, together with the
        // timer below, shows the reader refuses it without waiting.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("zero")) {
        // The fixed device path replaces the temporary one, so the expected message begins with
        // "/dev/zero: ".
        path = QStringLiteral("/dev/zero");
    } else if (kind == QLatin1String("huge")) {
        WriteFileBytes(path, PulseText("huge"));
        // Resizing to 1 << 30 = 1073741824 bytes makes a sparse file without writing its bytes, so
        // only a size check done before reading keeps this row fast.
        QVERIFY(QFile::resize(path, qint64(1) << 30));
    } else if (kind == QLatin1String("loop")) {
        // A link to itself fails to resolve with "Too many levels of symbolic links".
        QVERIFY(QFile::link(path, path));
    } else if (kind == QLatin1String("locked")) {
        WriteFileBytes(path, PulseText("locked"));
        // Empty permissions mean mode 000, so opening fails with "Permission denied" for a
        // non-root user.
        QVERIFY(QFile::setPermissions(path, {}));
    }
    QElapsedTimer clock;
    clock.start();
    // The kind is fixed to Pulse, so only the checks on the file itself can produce the message.
    const QString found = fileErrorOf([&] { ReadTextFile(path, TextKind::Pulse); });
    QVERIFY2(found.startsWith(path + QStringLiteral(": ") + problem), qPrintable(found));
    // Nothing waited for a writer, nor read a gigabyte.
    QVERIFY(clock.elapsed() < 5000);
}

// A failed write must leave the old bytes and nothing beside them. FilesUnder maps every file
// under the folder to its bytes, so a leftover temporary file would appear as an extra key.
void DeviceFilesTest::aFailedWriteLeavesTheTargetAsItWas()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("P.imp"));
    WriteFileBytes(path, "the text before");
    {
        // Within this scope, writes above 1024 bytes fail; the 8192-byte text exceeds that.
        const FileSizeLimit disk(1024);
        const QString found = fileErrorOf([&] { WriteTextFile(path, QByteArray(8192, 'x')); });
        QVERIFY2(found.startsWith(path + QStringLiteral(": cannot be written: File too large")),
                 qPrintable(found));
    }
    QCOMPARE(FilesUnder(folder.path()), (QMap<QString, QByteArray> {{"P.imp", "the text before"}}));

    // A parent folder that does not exist is not created: the write fails and no file appears.
    const QString inMissingFolder = folder.filePath(QStringLiteral("none/x.imp"));
    QVERIFY(fileErrorOf([&] {
                WriteTextFile(inMissingFolder, "x");
            }).startsWith(inMissingFolder + QStringLiteral(": cannot be written")));
    QVERIFY(!QFile::exists(inMissingFolder));
}

// Targets in parentheses are made by the test slot. "(input)" and "(link)" check that the writer
// refuses to overwrite a file named as an input, even when reached through a symbolic link.
void DeviceFilesTest::theWriterRefusesWhatIsNotAFileAndTheInputs_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("problem");
    QTest::newRow("a device") << "/dev/null"
                              << "is a device, not a file";
    QTest::newRow("a named pipe") << "(fifo)"
                                  << "is a named pipe (FIFO), not a file";
    QTest::newRow("a socket") << "(socket)"
                              << "is not a regular file";
    QTest::newRow("its input") << "(input)"
                               << "is an input of this command";
    QTest::newRow("its input by a link") << "(link)"
                                         << "is an input of this command";
}

void DeviceFilesTest::theWriterRefusesWhatIsNotAFileAndTheInputs()
{
    QFETCH(QString, target);
    QFETCH(QString, problem);
    QTemporaryDir folder;
    const QString input = folder.filePath(QStringLiteral("curve.csv"));
    WriteFileBytes(input, "ms,level\n");
    const QString made = folder.filePath(QStringLiteral("made"));
    if (target == QLatin1String("(fifo)")) {
        QCOMPARE(::mkfifo(QFile::encodeName(made).constData(), 0600), 0);
        target = made;
    } else if (target == QLatin1String("(socket)")) {
        // Binding a Unix socket to the path leaves a socket file there even after close, which the
        // writer must refuse as not a regular file.
        const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(made);
        // sun_path has a fixed size, and address is zero-initialised, so a strictly shorter name
        // keeps its terminating zero.
        QVERIFY(std::size_t(name.size()) < sizeof address.sun_path);
        std::copy(name.cbegin(), name.cend(), address.sun_path);
        QCOMPARE(::bind(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
        ::close(socket);
        target = made;
    } else if (target == QLatin1String("(input)")) {
        target = input;
    } else if (target == QLatin1String("(link)")) {
        QVERIFY(QFile::link(input, made));
        target = made;
    }
    const QFileInfo before(target);
    // curve.csv is passed as the command's only input; both the direct path and the link made to
    // it must be refused, and the input must keep its bytes.
    const QString found = fileErrorOf([&] { WriteTextFile(target, "replaced", {input}); });
    QVERIFY2(found.startsWith(target + QStringLiteral(": cannot be written: ") + problem),
             qPrintable(found));
    // Left as it was: the same kind of file, the input's bytes.
    QCOMPARE(QFileInfo(target).isFile(), before.isFile());
    QCOMPARE(QFileInfo(target).isSymLink(), before.isSymLink());
    QCOMPARE(FileBytes(input), QByteArray("ms,level\n"));
}

// A backup folder has event.eve at its top and one impuls/<name>.imp per pulse, each holding its
// listed text byte for byte. The summary names the events and pulses and lists the written paths
// relative to the folder, event first.
void DeviceFilesTest::backupWritesTheDeviceLayout()
{
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("backup"));
    const QList<QByteArray> texts {EventText("P1"), PulseText("P1"),
                                   PulseText("P2", 0, 0, 255, kSinus, 200)};
    const BackupSummary summary = WriteBackup(ListedStore(texts), folder);
    QCOMPARE(summary.events, QStringList {"SEQ1"});
    QCOMPARE(summary.pulses, (QStringList {"P1", "P2"}));
    QCOMPARE(summary.notSaved, 0);
    QCOMPARE(summary.files,
             (QStringList {QStringLiteral("event.eve"), QStringLiteral("impuls/P1.imp"),
                           QStringLiteral("impuls/P2.imp")}));
    QCOMPARE(FilesUnder(folder),
             (QMap<QString, QByteArray> {{"event.eve", texts[0]},
                                         {"impuls/P1.imp", texts[1]},
                                         {"impuls/P2.imp", texts[2]}}));

    // An empty folder takes a backup too, and a device without sequence gives no event file.
    QTemporaryDir empty;
    // An existing empty folder is accepted. A listing without an event text gives an empty events
    // list and no event.eve.
    QCOMPARE(WriteBackup(ListedStore({PulseText("P1")}), empty.path()).events, QStringList());
    QCOMPARE(FilesUnder(empty.path()).keys(), QStringList {QStringLiteral("impuls/P1.imp")});
}

void DeviceFilesTest::backupOnAFullDiskSavesNothing_data()
{
    QTest::addColumn<bool>("folderExists");
    // The backup either goes into a folder that already exists or into one WriteBackup must
    // create.
    QTest::newRow("into an empty folder") << true;
    QTest::newRow("into a new folder") << false;
}

void DeviceFilesTest::backupOnAFullDiskSavesNothing()
{
    QFETCH(bool, folderExists);
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("backup"));
    if (folderExists)
        QVERIFY(QDir().mkpath(folder));
    QString found;
    {
        // Room for the sequence, not for a pulse.
        const FileSizeLimit disk(2048);
        found = fileErrorOf([&] { WriteBackup(ListedStore(kLargeTexts), folder); });
    }
    // The first pulse is what fails, so the message names impuls/P1.imp after event.eve was
    // already written.
    QVERIFY2(found.startsWith(PulseFilePath(folder, "P1")
                              + QStringLiteral(": cannot be written: File too large")),
             qPrintable(found));
    // The sequence written before is taken back: a backup is whole or not there.
    QCOMPARE(QFileInfo::exists(folder), folderExists);
    // No file is left under the root. A folder created by the backup is removed, while an existing
    // folder stays and is emptied again.
    QCOMPARE(FilesUnder(root.path()), (QMap<QString, QByteArray>()));
    if (folderExists)
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// 25 texts are appended and compact keeps ListingStore::kCount of them. The test expects those
// saved and 5 counted in notSaved, so it relies on kCount being 20.
void DeviceFilesTest::backupOfACutListingCountsWhatWasNotSaved()
{
    ListingStore store;
    store.append(EventText("P00"));
    for (int i = 0; i < 24; ++i)
        store.append(PulseText("P" + QByteArray::number(i).rightJustified(2, '0')));
    store.compact();
    QTemporaryDir folder;
    const BackupSummary summary = WriteBackup(store, folder.path());
    QCOMPARE(summary.events.size() + summary.pulses.size(), ListingStore::kCount);
    QCOMPARE(summary.notSaved, 5);
    QCOMPARE(FilesUnder(folder.path()).size(), ListingStore::kCount);
}

// A folder holding anything, even a hidden file, is refused and left untouched.
void DeviceFilesTest::backupRefusesAFolderInUseAndUnsafeNames()
{
    QTemporaryDir used;
    WriteFileBytes(used.filePath(QStringLiteral(".hidden")), "mine");
    QVERIFY(fileErrorOf([&] {
                WriteBackup(ListedStore({PulseText("P1")}), used.path());
            }).startsWith(used.path() + QStringLiteral(": is not empty")));
    QCOMPARE(FilesUnder(used.path()).keys(), QStringList {QStringLiteral(".hidden")});

    // A name from the device that would lead out of the folder stops the backup before any
    // file is written.
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("backup"));
    // withName gives the second pulse the name "../x".
    const QList<QByteArray> texts {PulseText("P1"), withName(PulseText("P2"), "P2", "../x")};
    const QString found = fileErrorOf([&] { WriteBackup(ListedStore(texts), folder); });
    QVERIFY2(found.contains(u"\"../x\" cannot be saved"), qPrintable(found));
    // The root stays empty: not even the backup folder is made.
    QCOMPARE(FilesUnder(root.path()), (QMap<QString, QByteArray>()));
}

void DeviceFilesTest::backupFolderReadsPulsesFirstThenTheEvent()
{
    QTemporaryDir folder;
    WriteFileBytes(EventFilePath(folder.path()), EventText("B"));
    WriteFileBytes(PulseFilePath(folder.path(), "B"), PulseText("B"));
    WriteFileBytes(PulseFilePath(folder.path(), "A"), PulseText("A"));
    WriteFileBytes(folder.filePath(QStringLiteral("impuls/notes.txt")), "not the device's");
    WriteFileBytes(folder.filePath(QStringLiteral("README")), "not the device's");

    const QList<DeviceText> texts = ReadBackupFolder(folder.path());
    QCOMPARE(texts.size(), 3);
    QCOMPARE(texts[0].path, PulseFilePath(folder.path(), "A"));
    QCOMPARE(texts[0].text, PulseText("A"));
    QCOMPARE(texts[1].path, PulseFilePath(folder.path(), "B"));
    QCOMPARE(texts[2].path, EventFilePath(folder.path()));
    QCOMPARE(texts[2].kind, TextKind::Event);
    QCOMPARE(texts[2].text, EventText("B"));
}

void DeviceFilesTest::backupFolderRefusesItsFirstUnusableFile_data()
{
    QTest::addColumn<QString>("file");
    // Written at file; "(folder)", "(loop)" and "(fifo)" make that instead.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("problem");
    // The file name C and the name D inside the text disagree.
    QTest::newRow("a pulse named after another")
        << QStringLiteral("impuls/C.imp") << PulseText("D") << QStringLiteral("holds the pulse");
    QTest::newRow("a pulse of 300 ms")
        << QStringLiteral("impuls/C.imp")
        << QByteArray(PulseText("C")).replace("<duration>\r\n3", "<duration>\r\n300")
        << QStringLiteral("line 4: the duration 300 ms");
    QTest::newRow("a pulse with a byte order mark")
        << QStringLiteral("impuls/C.imp") << "\xEF\xBB\xBF" + PulseText("C")
        << QStringLiteral("line 1: begins with a UTF-8 byte order mark");
    QTest::newRow("an event as a pulse")
        << QStringLiteral("impuls/C.imp") << EventText("A") << QStringLiteral("line 1:");
    QTest::newRow("a pulse as the event")
        << QStringLiteral("event.eve") << PulseText("C") << QStringLiteral("line 1:");
    QTest::newRow("a pulse file that is a named pipe")
        << QStringLiteral("impuls/C.imp") << QByteArray("(fifo)")
        << QStringLiteral("is a named pipe");
    // impuls itself is a link to itself, so reading the folder fails before any pulse is read.
    QTest::newRow("impuls that cannot be read")
        << QStringLiteral("impuls") << QByteArray("(loop)")
        << QStringLiteral("cannot be read: Too many levels of symbolic links");
    QTest::newRow("impuls that is a file") << QStringLiteral("impuls") << QByteArray("pulses")
                                           << QStringLiteral("cannot be read: Not a directory");
    QTest::newRow("an event that is a folder")
        << QStringLiteral("event.eve") << QByteArray("(folder)") << QStringLiteral("is a folder");
}

// Starts from a valid backup of pulse A and its event, then puts the row's content at the row's
// path; the error must begin with that path. Pulse A is skipped when the row concerns impuls
// itself, leaving that path free for the link or file the row puts there.
void DeviceFilesTest::backupFolderRefusesItsFirstUnusableFile()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, text);
    QFETCH(QString, problem);
    QTemporaryDir folder;
    if (file != QLatin1String("impuls"))
        WriteFileBytes(PulseFilePath(folder.path(), "A"), PulseText("A"));
    WriteFileBytes(EventFilePath(folder.path()), EventText("A"));
    const QString path = folder.filePath(file);
    QFile::remove(path);
    if (text == "(folder)")
        QVERIFY(QDir().mkpath(path));
    else if (text == "(loop)")
        QVERIFY(QFile::link(path, path));
    else if (text == "(fifo)")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        WriteFileBytes(path, text);
    const QString found = fileErrorOf([&] { ReadBackupFolder(folder.path()); });
    QVERIFY2(found.startsWith(path + QStringLiteral(": ")) && found.contains(problem),
             qPrintable(found));

    // An empty folder holds neither event.eve nor pulses, and a missing folder fails to be read
    // with its own path first.
    QTemporaryDir empty;
    QVERIFY(fileErrorOf([&] { ReadBackupFolder(empty.path()); }).contains(u"holds neither"));
    const QString missing = empty.filePath(QStringLiteral("missing"));
    QVERIFY(fileErrorOf([&] {
                ReadBackupFolder(missing);
            }).startsWith(missing + QStringLiteral(": cannot be read")));
}

// A listed text is replaced when a restored text of the same kind matches it, and kept otherwise;
// restored texts matching nothing are added. The listing's event SEQ1 counts as replaced by the
// restored event OTHER, though their names differ.
void DeviceFilesTest::restorePlanTellsWhatIsReplacedKeptAndAdded()
{
    const ListingStore store =
        ListedStore({EventText("P1"), PulseText("P1"), PulseText("P2"), PulseText("P3")});
    // Only kind and name matter to the plan; path and text stay empty.
    const auto text = [](TextKind kind, const QByteArray &name) {
        return DeviceText {QString(), kind, QByteArray(), name};
    };
    const QList<DeviceText> texts {text(TextKind::Pulse, "P2"), text(TextKind::Pulse, "NEW"),
                                   text(TextKind::Event, "OTHER")};
    const RestorePlan plan = PlanRestore(store, texts);
    QCOMPARE(plan.held, 4);
    QCOMPARE(plan.replaced, (QList<TextName> {{TextKind::Event, "SEQ1"}, {TextKind::Pulse, "P2"}}));
    QCOMPARE(plan.kept, (QList<TextName> {{TextKind::Pulse, "P1"}, {TextKind::Pulse, "P3"}}));
    QCOMPARE(plan.added, (QList<TextName> {{TextKind::Pulse, "NEW"}}));
    QCOMPARE(plan.description(),
             QStringLiteral("The device holds 4 texts: this replaces the sequence SEQ1 and the "
                            "pulse P2; keeps the pulses P1, P3; adds the pulse NEW."));
    // With an empty listing everything is added: the sequence first, then the pulses in their
    // given order, P2 before NEW.
    QCOMPARE(PlanRestore(ListingStore(), texts).description(),
             QStringLiteral("The device holds no text: this adds the sequence OTHER and the "
                            "pulses P2, NEW."));
}

// The device holds one event and pulses P01 to P18, 19 texts. One new pulse fits and two do not,
// so there is room for 20. Replaced pulses, a restored event and a repeated new name add nothing,
// so "replacing ones and the event" needs one place, for NEW. 21 new pulses overflow an empty
// device.
void DeviceFilesTest::deviceRoomCountsOnlyNewTexts_data()
{
    QList<QByteArray> nineteen {EventText("P01")};
    for (int i = 1; i <= 18; ++i)
        nineteen << PulseText("P" + QByteArray::number(i).rightJustified(2, '0'));
    const auto pulse = [](const QByteArray &name) {
        return DeviceText {QString(), TextKind::Pulse, PulseText(name), name};
    };
    const DeviceText event {QString(), TextKind::Event, EventText("X"), "OTHER"};

    QTest::addColumn<QList<QByteArray>>("device");
    QTest::addColumn<QList<DeviceText>>("texts");
    QTest::addColumn<bool>("fits");
    QTest::newRow("one new into 19") << nineteen << QList<DeviceText> {pulse("NEW")} << true;
    QTest::newRow("two new into 19")
        << nineteen << QList<DeviceText> {pulse("NEW"), pulse("NEXT")} << false;
    QTest::newRow("replacing ones and the event")
        << nineteen << QList<DeviceText> {pulse("P01"), pulse("P18"), event, pulse("NEW")} << true;
    QTest::newRow("the same new name twice")
        << nineteen << QList<DeviceText> {pulse("NEW"), pulse("NEW")} << true;
    QList<DeviceText> twentyOne;
    for (int i = 0; i < 21; ++i)
        twentyOne << pulse("N" + QByteArray::number(i));
    QTest::newRow("21 into an empty device") << QList<QByteArray>() << twentyOne << false;
}

// A fitting row passes when CheckDeviceRoom returns; every other row must throw LuxoraError.
void DeviceFilesTest::deviceRoomCountsOnlyNewTexts()
{
    QFETCH(QList<QByteArray>, device);
    QFETCH(QList<DeviceText>, texts);
    QFETCH(bool, fits);
    const ListingStore store = ListedStore(device);
    if (fits)
        CheckDeviceRoom(store, texts);
    else
        QVERIFY_THROWS_EXCEPTION(LuxoraError, CheckDeviceRoom(store, texts));
}

QTEST_GUILESS_MAIN(DeviceFilesTest)
#include "tst_device_files.moc"
