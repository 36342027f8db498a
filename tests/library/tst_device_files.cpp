#include "core/files/device_backup.h"
#include "core/files/device_files.h"
#include "core/store/listing_store.h"
#include "listing_texts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray fileContents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// Every file under a folder, by its path there.
QStringList filesUnder(const QString &folder)
{
    QStringList files;
    const QDir root(folder);
    for (const QString &entry :
         QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (QFileInfo(root.filePath(entry)).isDir()) {
            for (const QString &inner : filesUnder(root.filePath(entry)))
                files << entry + QLatin1Char('/') + inner;
        } else {
            files << entry;
        }
    }
    return files;
}

QByteArray withName(QByteArray pulse, const QByteArray &from, const QByteArray &to)
{
    return pulse.replace("\r\n" + from + ".imp\r\n", "\r\n" + to + ".imp\r\n");
}

} // namespace

class DeviceFilesTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pulseTextsAreCheckedAsTheListingReadsThem_data();
    void pulseTextsAreCheckedAsTheListingReadsThem();
    void eventTextsAreCheckedAsTheSequenceWindowReadsThem_data();
    void eventTextsAreCheckedAsTheSequenceWindowReadsThem();
    void fileErrorsNameTheFileAndTheProblem();
    void filesHoldExactlyTheText();
    void backupWritesTheDeviceLayout();
    void backupRefusesAFolderInUseAndUnsafeNames();
    void backupFolderReadsPulsesFirstThenTheEvent();
    void backupFolderRefusesItsFirstUnusableFile_data();
    void backupFolderRefusesItsFirstUnusableFile();
    void deviceRoomCountsOnlyNewTexts_data();
    void deviceRoomCountsOnlyNewTexts();
};

void DeviceFilesTest::initTestCase()
{
    QLocale::setDefault(QLocale::c());
}

void DeviceFilesTest::pulseTextsAreCheckedAsTheListingReadsThem_data()
{
    const QByteArray good = PulseText("TOP");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("problem");
    QTest::newRow("a listed pulse") << good << QString();
    QTest::newRow("200 ms") << PulseText("LONG", 1, 2, 3, kSinus, 200) << QString();
    QTest::newRow("a dotted name") << withName(good, "TOP", "A.B") << QString();
    QTest::newRow("201 ms") << QByteArray(good).replace("<duration>\r\n3\r\n",
                                                        "<duration>\r\n201\r\n")
                            << QStringLiteral("at most 200 ms");
    QTest::newRow("a sample line short")
        << QByteArray(good).replace("255;128;000\r\n</wave>", "</wave>")
        << QStringLiteral("not a valid integer");
    QTest::newRow("a name with a folder")
        << withName(good, "TOP", "../x") << QStringLiteral("cannot hold \"/\"");
    QTest::newRow("a name of spaces")
        << withName(good, "TOP", "  ") << QStringLiteral("other than a space");
    QTest::newRow("the frame's stop marker")
        << QByteArray(good).replace("square", "squ%re") << QStringLiteral("holds \"%\"");
    QTest::newRow("an event") << EventText("TOP") << QStringLiteral("not a pulse text");
    QTest::newRow("no text") << QByteArray() << QStringLiteral("not a pulse text");
}

void DeviceFilesTest::pulseTextsAreCheckedAsTheListingReadsThem()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, problem);
    const QString found = PulseTextProblem(text);
    if (problem.isEmpty())
        QCOMPARE(found, QString());
    else
        QVERIFY2(found.contains(problem), qPrintable(found));
}

void DeviceFilesTest::eventTextsAreCheckedAsTheSequenceWindowReadsThem_data()
{
    const QByteArray good = EventText("FLASH");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("problem");
    QTest::newRow("a listed event") << good << QString();
    QTest::newRow("a date that does not convert")
        << QByteArray(good).replace("18/02/2013", "18-02-2013")
        << QStringLiteral("not a readable event");
    QTest::newRow("the frame's stop marker")
        << QByteArray(good).replace("SEQ1.eve", "SEQ%.eve") << QStringLiteral("holds \"%\"");
    QTest::newRow("a pulse") << PulseText("FLASH") << QStringLiteral("not an event text");
}

void DeviceFilesTest::eventTextsAreCheckedAsTheSequenceWindowReadsThem()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, problem);
    const QString found = EventTextProblem(text);
    if (problem.isEmpty())
        QCOMPARE(found, QString());
    else
        QVERIFY2(found.contains(problem), qPrintable(found));
}

void DeviceFilesTest::fileErrorsNameTheFileAndTheProblem()
{
    QTemporaryDir folder;
    const QString missing = folder.filePath(QStringLiteral("missing.imp"));
    const QString odd = folder.filePath(QStringLiteral("odd.txt"));
    writeFile(odd, "hello");
    const QString long_ = folder.filePath(QStringLiteral("long.imp"));
    writeFile(long_, QByteArray(PulseText("L")).replace("<duration>\r\n3", "<duration>\r\n250"));

    const auto messageOf = [](const std::function<void()> &read) {
        try {
            read();
        } catch (const FileError &error) {
            return error.message();
        }
        return QStringLiteral("(no error)");
    };
    QVERIFY(messageOf([&] {
                ReadTextFile(missing, TextKind::Pulse);
            }).startsWith(missing + QStringLiteral(": cannot be read")));
    QVERIFY(messageOf([&] {
                ReadDeviceTextFile(odd);
            }).startsWith(odd + QStringLiteral(": is neither a pulse text nor an event")));
    const QString tooLong = messageOf([&] { ReadTextFile(long_, TextKind::Pulse); });
    QVERIFY2(tooLong.startsWith(long_ + QStringLiteral(": ")) && tooLong.contains(u"250 ms"),
             qPrintable(tooLong));
}

void DeviceFilesTest::filesHoldExactlyTheText()
{
    QTemporaryDir folder;
    const QByteArray pulse = PulseText("A.B", 10, 20, 30, kTriangle, 40);
    const QString path = folder.filePath(QStringLiteral("A.B.imp"));
    WriteTextFile(path, pulse);
    QCOMPARE(fileContents(path), pulse);

    const DeviceText read = ReadDeviceTextFile(path);
    QCOMPARE(read.kind, TextKind::Pulse);
    QCOMPARE(read.text, pulse);
    QCOMPARE(read.name, QByteArray("A.B"));
    QCOMPARE(read.path, path);

    const QString eventPath = folder.filePath(QStringLiteral("event.eve"));
    WriteTextFile(eventPath, EventText("A.B"));
    QCOMPARE(ReadDeviceTextFile(eventPath).kind, TextKind::Event);
    QCOMPARE(ReadDeviceTextFile(eventPath).name, QByteArray("SEQ1"));

    // A file that cannot be made leaves nothing behind.
    const QString inMissingFolder = folder.filePath(QStringLiteral("none/x.imp"));
    QVERIFY_THROWS_EXCEPTION(FileError, WriteTextFile(inMissingFolder, pulse));
    QVERIFY(!QFile::exists(inMissingFolder));
}

void DeviceFilesTest::backupWritesTheDeviceLayout()
{
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("new/backup"));
    const QList<QByteArray> texts {EventText("P1"), PulseText("P1"),
                                   PulseText("P2", 0, 0, 255, kSinus, 200)};
    const BackupSummary summary = WriteBackup(ListedStore(texts), folder);
    QCOMPARE(summary.events, 1);
    QCOMPARE(summary.pulses, 2);
    QCOMPARE(filesUnder(folder),
             (QStringList {QStringLiteral("event.eve"), QStringLiteral("impuls/P1.imp"),
                           QStringLiteral("impuls/P2.imp")}));
    QCOMPARE(fileContents(EventFilePath(folder)), texts[0]);
    QCOMPARE(fileContents(PulseFilePath(folder, "P1")), texts[1]);
    QCOMPARE(fileContents(PulseFilePath(folder, "P2")), texts[2]);

    // An empty folder takes a backup too, and a device without sequence gives no event file.
    QTemporaryDir empty;
    QCOMPARE(WriteBackup(ListedStore({PulseText("P1")}), empty.path()).events, 0);
    QCOMPARE(filesUnder(empty.path()), QStringList {QStringLiteral("impuls/P1.imp")});
}

void DeviceFilesTest::backupRefusesAFolderInUseAndUnsafeNames()
{
    QTemporaryDir used;
    writeFile(used.filePath(QStringLiteral("notes.txt")), "mine");
    try {
        WriteBackup(ListedStore({PulseText("P1")}), used.path());
        QFAIL("a folder in use was written into");
    } catch (const FileError &error) {
        QVERIFY(error.message().startsWith(used.path() + QStringLiteral(": is not empty")));
    }
    QCOMPARE(filesUnder(used.path()), QStringList {QStringLiteral("notes.txt")});

    // A name from the device that would lead out of the folder stops the backup before any
    // file is written.
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("backup"));
    const QList<QByteArray> texts {PulseText("P1"), withName(PulseText("P2"), "P2", "../x")};
    try {
        WriteBackup(ListedStore(texts), folder);
        QFAIL("an unsafe name was written");
    } catch (const FileError &error) {
        QVERIFY2(error.message().contains(u"\"../x\" cannot be saved"),
                 qPrintable(error.message()));
    }
    QCOMPARE(filesUnder(root.path()), QStringList());
}

void DeviceFilesTest::backupFolderReadsPulsesFirstThenTheEvent()
{
    QTemporaryDir folder;
    writeFile(EventFilePath(folder.path()), EventText("B"));
    writeFile(PulseFilePath(folder.path(), "B"), PulseText("B"));
    writeFile(PulseFilePath(folder.path(), "A"), PulseText("A"));
    writeFile(folder.filePath(QStringLiteral("impuls/notes.txt")), "not the device's");
    writeFile(folder.filePath(QStringLiteral("README")), "not the device's");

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
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("problem");
    QTest::newRow("a pulse named after another")
        << QStringLiteral("impuls/C.imp") << PulseText("D") << QStringLiteral("holds the pulse");
    QTest::newRow("a pulse of 300 ms")
        << QStringLiteral("impuls/C.imp")
        << QByteArray(PulseText("C")).replace("<duration>\r\n3", "<duration>\r\n300")
        << QStringLiteral("300 ms");
    QTest::newRow("an event as a pulse")
        << QStringLiteral("impuls/C.imp") << EventText("A") << QStringLiteral("not a pulse text");
    QTest::newRow("a pulse as the event")
        << QStringLiteral("event.eve") << PulseText("C") << QStringLiteral("not an event text");
}

void DeviceFilesTest::backupFolderRefusesItsFirstUnusableFile()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, text);
    QFETCH(QString, problem);
    QTemporaryDir folder;
    writeFile(PulseFilePath(folder.path(), "A"), PulseText("A"));
    writeFile(folder.filePath(file), text);
    try {
        ReadBackupFolder(folder.path());
        QFAIL("the folder was read");
    } catch (const FileError &error) {
        QVERIFY2(error.message().startsWith(folder.filePath(file) + QStringLiteral(": "))
                     && error.message().contains(problem),
                 qPrintable(error.message()));
    }

    QTemporaryDir empty;
    QVERIFY_THROWS_EXCEPTION(FileError, ReadBackupFolder(empty.path()));
    QVERIFY_THROWS_EXCEPTION(FileError,
                             ReadBackupFolder(empty.filePath(QStringLiteral("missing"))));
}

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
