// luxora-cli on files as scripts use it: whatever the argument, nothing but a whole new backup is
// written; a set of texts is checked whole; one device whatever its name; a listing cut at 20
// texts is told; signals and closed standard streams.
#include "cli_process.h"
#include "devsim_process.h"
#include "folder_files.h"
#include "listing_texts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

// Each test function, and each data row of one, runs in a fresh temporary folder made by init();
// runCli starts the program with the "data" folder inside it, so nothing a run writes leaves that
// folder.
class CliFilesTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void backupRefusesItsFolderBeforeAskingTheDevice_data();
    void backupRefusesItsFolderBeforeAskingTheDevice();
    void backupNamesWhatRestoreWouldRefuse();
    void restoreAndUploadCheckTheWholeSetFirst_data();
    void restoreAndUploadCheckTheWholeSetFirst();
    void restoreNamesTheFilesItSkips();
    void oneDeviceUnderTwoNamesIsOneDevice_data();
    void oneDeviceUnderTwoNamesIsOneDevice();
    void listingsCutAtTwentyTextsAreTold();
    void closedStandardStreamsAreNotTakenOver();
    void ctrlCDuringTheFinalCheckSaysSo();
    void theTrafficLogNeverHangsACommand_data();
    void theTrafficLogNeverHangsACommand();

private:
    CliOutcome runCli(const QStringList &arguments, const QString &workingFolder = QString(),
                      const CliSetup &setup = CliSetup());
    QString path(const QString &name) const { return m_folder->filePath(name); }

    // Replaced before every test function and every data row, so files written for one row are
    // gone when the next row starts.
    std::unique_ptr<QTemporaryDir> m_folder;
};

void CliFilesTest::initTestCase()
{
    // Puts this test process on the C locale, so any text it builds for comparison does not depend
    // on the machine's regional settings.
    QLocale::setDefault(QLocale::c());
}

void CliFilesTest::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

// Starts one run of the program and waits for its outcome. An empty workingFolder keeps the
// inherited working directory. A non-empty one is used to resolve relative arguments such as "."
// or "../old".
CliOutcome CliFilesTest::runCli(const QStringList &arguments, const QString &workingFolder,
                                const CliSetup &setup)
{
    CliProcess cli(path(QStringLiteral("data")));
    if (!workingFolder.isEmpty())
        cli.process().setWorkingDirectory(workingFolder);
    return cli.run(arguments, setup);
}

// Every row's folder is resolved from inside the "old" backup, which becomes the working
// directory. So "." is that backup, "event.eve" is a file in it, and "../old" leads back to the
// same non-empty folder. "a/b" has no "a" to be made in. The empty string is what `backup "$DIR"`
// passes when DIR is unset.
void CliFilesTest::backupRefusesItsFolderBeforeAskingTheDevice_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("problem");
    QTest::newRow("an unset variable") << QString() << "\"\": is not a name for a new folder";
    QTest::newRow("the working folder") << "."
                                        << "\".\": is not a name for a new folder";
    QTest::newRow("a file") << "event.eve"
                            << "event.eve: is not a folder";
    QTest::newRow("an older backup") << "../old"
                                     << "../old: is not empty";
    QTest::newRow("a missing parent") << "a/b"
                                      << "a/b: cannot be made: the folder";
}

void CliFilesTest::backupRefusesItsFolderBeforeAskingTheDevice()
{
    QFETCH(QString, folder);
    QFETCH(QString, problem);
    // A finished backup with one event and one pulse. It serves as both the refused target and the
    // working directory.
    const QString old = path(QStringLiteral("old"));
    WriteFileBytes(old + "/event.eve", EventText("A"));
    WriteFileBytes(old + "/impuls/A.imp", PulseText("A"));
    // A snapshot of every file under the temporary folder, with its bytes. It is compared after
    // the run to show the refused backup wrote, moved and removed nothing.
    const QMap<QString, QByteArray> held = FilesUnder(m_folder->path());
    // A port that cannot be opened: the refusal must come before it is tried.
    const CliOutcome outcome = runCli({"--json", "--port", path("none"), "backup", folder}, old);
    QCOMPARE(outcome.status, 1);
    // Only the start (prefix plus the row's problem) and the fixed ending are pinned. The part
    // between them may vary.
    QVERIFY2(outcome.err.startsWith("luxora-cli: " + problem.toUtf8())
                 && outcome.err.endsWith("; nothing was saved\n"),
             outcome.err.constData());
    QCOMPARE(FilesUnder(m_folder->path()), held);
    const QJsonObject json = QJsonDocument::fromJson(outcome.out).object();
    // The folder is echoed back exactly as it was given, so the unset-variable row expects an
    // empty string here.
    QCOMPARE(json.value("folder"), QJsonValue(folder));
    QCOMPARE(json.value("ok"), QJsonValue(false));
    // The same keys as a backup that ran, null for what is not known.
    for (const char *key :
         {"port", "events", "pulses", "notSaved", "files", "numbered", "unrestorable"}) {
        QVERIFY2(json.contains(QLatin1String(key)), key);
        QCOMPARE(json.value(QLatin1String(key)), QJsonValue(QJsonValue::Null));
    }
}

// The device can hold a text that restore would refuse. Backup must still save it byte for byte,
// exit 1, and name the file. Restoring that backup must then send nothing.
void CliFilesTest::backupNamesWhatRestoreWouldRefuse()
{
    const QString store = path(QStringLiteral("store"));
    // Changes one field that follows a line break from 255 to 300. The next line checks that the
    // replacement happened, so this test notices if PulseText stops producing that field.
    const QByteArray bright = QByteArray(PulseText("B")).replace("\r\n255;", "\r\n300;");
    QVERIFY(bright != PulseText("B"));
    WriteFileBytes(store + "/impuls/B.imp", bright);
    WriteFileBytes(store + "/impuls/C.imp", PulseText("C"));
    DevsimProcess device;
    QVERIFY(StartDevice(device, store));
    const QString backup = path(QStringLiteral("backup"));
    const CliOutcome saved = runCli({"--json", "--port", device.portName(), "backup", backup});
    // Exit status 1 even though both texts were saved, because the set could not be restored as it
    // is.
    QCOMPARE(saved.status, 1);
    QVERIFY2(saved.err.startsWith("luxora-cli: backed up 2 of the device's 2 texts into "
                                  + backup.toUtf8() + ", but restore would refuse it")
                 && saved.err.contains("impuls/B.imp: line "),
             saved.err.constData());
    // The device's bytes, as they are.
    QCOMPARE(FilesUnder(backup), FilesUnder(store));
    const QJsonObject json = QJsonDocument::fromJson(saved.out).object();
    // Exactly one entry: B.imp is named and C.imp is not.
    const QJsonArray refused = json.value("unrestorable").toArray();
    QCOMPARE(refused.size(), 1);
    QCOMPARE(refused.at(0).toObject().value("file"), QJsonValue("impuls/B.imp"));

    const CliOutcome restored = runCli({"--port", device.portName(), "restore", backup});
    QCOMPARE(restored.status, 1);
    QVERIFY2(restored.err.endsWith("; nothing was sent\n"), restored.err.constData());
}

// Each row is a file set with one problem that only shows when the files are checked together or
// in full. Restore rows pass the folder and upload rows pass the files. The expected text is
// matched as a substring.
void CliFilesTest::restoreAndUploadCheckTheWholeSetFirst_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QList<QByteArray>>("texts");
    QTest::addColumn<QString>("problem");
    // Both files name the pulse "A", but with different values. The numbered file is the one
    // blamed.
    QTest::newRow("two texts for one pulse")
        << "restore" << QStringList {"impuls/A.imp", "impuls/A (2).imp"}
        << QList<QByteArray> {PulseText("A"), PulseText("A", 1, 2, 3)}
        << "impuls/A (2).imp: holds the pulse \"A\" as";
    QTest::newRow("a backup's FLASH (2).imp")
        << "restore" << QStringList {"impuls/FLASH.imp", "impuls/FLASH (2).imp", "event.eve"}
        << QList<QByteArray> {PulseText("FLASH"), PulseText("FLASH", 0, 0, 9), EventText("FLASH")}
        << "impuls/FLASH (2).imp: holds the pulse \"FLASH\" as";
    QTest::newRow("two events") << "upload" << QStringList {"a.eve", "b.eve"}
                                << QList<QByteArray> {EventText("A"), EventText("B")}
                                << "b.eve: is a second event beside";
    QTest::newRow("a hidden name")
        << "upload" << QStringList {"x.imp"} << QList<QByteArray> {PulseText(".A")}
        << "x.imp: line 2: the pulse name \".A\": A pulse name cannot begin with \".\"";
    // Only the tail of the message is pinned, with the length 300 it reports. The limit itself is
    // left out.
    QTest::newRow("a name of 300 characters")
        << "upload" << QStringList {"x.imp"} << QList<QByteArray> {PulseText(QByteArray(300, 'N'))}
        << "bytes long at most (it is 300)";
}

void CliFilesTest::restoreAndUploadCheckTheWholeSetFirst()
{
    QFETCH(QString, command);
    QFETCH(QStringList, files);
    QFETCH(QList<QByteArray>, texts);
    QFETCH(QString, problem);
    const QString folder = path(QStringLiteral("files"));
    QStringList arguments;
    // The files and texts columns are parallel: the text at index i is written to the file at
    // index i.
    for (qsizetype i = 0; i < files.size(); ++i) {
        WriteFileBytes(folder + '/' + files[i], texts[i]);
        arguments << folder + '/' + files[i];
    }
    DevsimProcess device;
    // A store with no seeded texts, so the empty store expected at the end shows that nothing
    // reached the device.
    QVERIFY(StartDevice(device, path("store"), {"--no-seed"}));
    // The traffic log is the evidence of whether anything was written to the port.
    const QString log = path(QStringLiteral("traffic.log"));
    const CliOutcome outcome =
        runCli(QStringList {"--port", device.portName(), "--log", log, command}
               + (command == QLatin1String("restore") ? QStringList {folder} : arguments));
    QCOMPARE(outcome.status, 1);
    QVERIFY2(outcome.err.contains(problem.toUtf8()) && outcome.err.endsWith("; nothing was sent\n"),
             outcome.err.constData());
    // Refused before the port is opened: the device is never asked anything.
    QCOMPARE(SentLines(log, "$").size(), 0);
    QCOMPARE(FilesUnder(device.storeFolder()), (QMap<QString, QByteArray>()));
}

// Restore leaves files it does not recognise in place, names them on stderr and in JSON, and still
// succeeds. Here that means an upper-case ".IMP" extension and a file that is not a text.
void CliFilesTest::restoreNamesTheFilesItSkips()
{
    const QString backup = path(QStringLiteral("backup"));
    WriteFileBytes(backup + "/impuls/A.imp", PulseText("A"));
    WriteFileBytes(backup + "/impuls/C.IMP", PulseText("C"));
    WriteFileBytes(backup + "/notes.txt", "mine");
    DevsimProcess device;
    QVERIFY(StartDevice(device, path("store"), {"--no-seed"}));
    const CliOutcome outcome = runCli({"--json", "--port", device.portName(), "restore", backup});
    QCOMPARE(outcome.status, 0);
    QVERIFY2(outcome.err.contains("not a backup's files, left alone: impuls/C.IMP, notes.txt\n"),
             outcome.err.constData());
    const QJsonObject json = QJsonDocument::fromJson(outcome.out).object();
    QCOMPARE(json.value("skipped").toArray(), (QJsonArray {"impuls/C.IMP", "notes.txt"}));
    // Of the three files, only A.imp reaches the device.
    QCOMPARE(FilesUnder(device.storeFolder()).keys(), QStringList {"impuls/A.imp"});
}

// Each row gives the signal sent to the first program and the exact last words it must print.
void CliFilesTest::oneDeviceUnderTwoNamesIsOneDevice_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<QByteArray>("stopped");
    QTest::newRow("SIGTERM") << int(SIGTERM) << QByteArray("luxora-cli: stopped by SIGTERM\n");
    QTest::newRow("SIGHUP") << int(SIGHUP) << QByteArray("luxora-cli: stopped by SIGHUP\n");
}

void CliFilesTest::oneDeviceUnderTwoNamesIsOneDevice()
{
    QFETCH(int, signalNumber);
    QFETCH(QByteArray, stopped);
    // As /dev/serial/by-id/... beside /dev/ttyUSB0.
    const QString byId = path(QStringLiteral("by-id"));
    DevsimProcess device;
    // --link makes a second path to the same port. The first program opens the port through that
    // second path.
    QVERIFY(StartDevice(device, path("store"), {"--gps-interval", "50", "--link", byId}));
    CliProcess holder(path(QStringLiteral("data")));
    holder.start({"--port", byId, "gps", "--follow"});
    // At least two output lines mean the holder has the port open and is following. peek leaves
    // the bytes unread, so finish() still receives them.
    QTRY_VERIFY_WITH_TIMEOUT(holder.process().peek(1 << 16).count('\n') >= 2, 20000);

    const QString backup = path(QStringLiteral("backup"));
    // The second run uses the device's own name, not the link, and must still find the port taken.
    const CliOutcome second = runCli({"--port", device.portName(), "backup", backup});
    QCOMPARE(second.status, 1);
    QVERIFY2(second.err.contains("in use by another program"), second.err.constData());
    // The refusal leaves no backup folder behind, not even an empty one.
    QVERIFY(!QFileInfo::exists(backup));

    ::kill(pid_t(holder.process().processId()), signalNumber);
    const CliOutcome first = holder.finish();
    // Exit status is 128 plus the signal number: SIGTERM (15) gives 143 and SIGHUP (1) gives 129.
    QCOMPARE(first.status, 128 + signalNumber);
    QCOMPARE(first.err, stopped);
}

void CliFilesTest::listingsCutAtTwentyTextsAreTold()
{
    const QString store = path(QStringLiteral("store"));
    WriteFileBytes(store + "/event.eve", EventText("P00"));
    // Writes 21 pulses, P00 to P20 (rightJustified turns 5 into "P05"). With the event that makes
    // 22 texts, so a listing cut at 20 leaves 2 out.
    for (int i = 0; i < 21; ++i) {
        const QByteArray name = "P" + QByteArray::number(i).rightJustified(2, '0');
        WriteFileBytes(store + "/impuls/" + name + ".imp", PulseText(name));
    }
    DevsimProcess device;
    QVERIFY(StartDevice(device, store));
    const CliOutcome listed = runCli({"--json", "--port", device.portName(), "list"});
    // A cut listing is reported as a failure (status 1), not silently shortened.
    QCOMPARE(listed.status, 1);
    QVERIFY2(listed.err.contains("listed 2 texts more, which are not shown"),
             listed.err.constData());
    const QJsonObject json = QJsonDocument::fromJson(listed.out).object();
    QCOMPARE(json.value("notListed"), QJsonValue(2));
    // 19 pulses plus the one event make the 20 texts that were shown.
    QCOMPARE(json.value("pulses").toArray().size(), 19);

    const QString leftOut = QStringLiteral("P20");
    QVERIFY(!json.value("pulses").toArray().contains(leftOut));
    // Firing a pulse that was not listed fails, but the message allows that the device may hold it
    // among the unlisted texts.
    const CliOutcome fired = runCli({"--port", device.portName(), "fire", leftOut});
    QCOMPARE(fired.status, 1);
    QVERIFY2(fired.err.contains("it may hold it among the 2 texts more it listed"),
             fired.err.constData());
}

// With standard input and output closed, the program must still follow the GPS states until SIGINT
// and exit with 130. Its states have nowhere to go.
void CliFilesTest::closedStandardStreamsAreNotTakenOver()
{
    DevsimProcess device;
    QVERIFY(StartDevice(device, path("store"), {"--gps-interval", "50"}));
    CliSetup closed;
    // Runs in the child before the program starts, so file descriptors 0 and 1 are free for
    // whatever the program opens next.
    closed.childSetup = [] {
        ::close(STDIN_FILENO);
        ::close(STDOUT_FILENO);
    };
    // Its states go nowhere, and it follows them until stopped.
    CliProcess cli(path(QStringLiteral("data")));
    cli.start({"-v", "--port", device.portName(), "gps", "--follow"}, closed);
    // Stopped while it follows the states, once the listing is over.
    QVERIFY(cli.waitForErrors(" sent $G%", 1));
    ::kill(pid_t(cli.process().processId()), SIGINT);
    const CliOutcome outcome = cli.finish();
    // 130 is 128 plus SIGINT (2).
    QCOMPARE(outcome.status, 130);
    QVERIFY2(outcome.err.endsWith("\nluxora-cli: interrupted\n"), outcome.err.constData());
}

void CliFilesTest::ctrlCDuringTheFinalCheckSaysSo()
{
    // Long pulses on a device at the line's pace: the listing that checks them takes seconds.
    const QString backup = path(QStringLiteral("backup"));
    for (const QByteArray name : {"L1", "L2", "L3"})
        WriteFileBytes(backup + "/impuls/" + name + ".imp", PulseText(name, 9, 9, 9, kSinus, 200));
    DevsimProcess device;
    // --paced makes the simulated device answer at the line's pace, which keeps the final check
    // running long enough to interrupt.
    QVERIFY(StartDevice(device, path("store"), {"--paced"}));
    CliProcess cli(path(QStringLiteral("data")));
    cli.start({"-v", "--port", device.portName(), "restore", backup});
    // The second listing asked for is the check.
    QVERIFY(cli.waitForErrors(" sent $D%", 2, 60000));
    ::kill(pid_t(cli.process().processId()), SIGINT);
    const CliOutcome outcome = cli.finish();
    QCOMPARE(outcome.status, 130);
    // The whole last stderr line is compared, not a substring.
    QVERIFY2(outcome.errLines().constLast()
                 == "luxora-cli: interrupted during the final check: every text was uploaded and "
                    "answered, but whether the device holds them as sent is not known",
             outcome.errLines().constLast().constData());
}

void CliFilesTest::theTrafficLogNeverHangsACommand_data()
{
    // true means --log points at a FIFO with no reader. false means the data folder path is a
    // plain file, so the daily log's folder cannot be made.
    QTest::addColumn<bool>("pipe");
    QTest::addColumn<QString>("problem");
    QTest::newRow("a named pipe nobody reads")
        << true << "traffic log PIPE: No such device or address; going on without it";
    QTest::newRow("a daily folder that cannot be made")
        << false
        << "traffic log DATA/luxora/traffic: cannot be made: Not a directory; going on "
           "without it";
}

void CliFilesTest::theTrafficLogNeverHangsACommand()
{
    QFETCH(bool, pipe);
    QFETCH(QString, problem);
    DevsimProcess device;
    QVERIFY(StartDevice(device, path("store")));
    const QString fifo = path(QStringLiteral("pipe"));
    // The FIFO is made in both rows but passed only in the pipe row. A non-blocking write-only
    // open of a FIFO with no reader fails with ENXIO, which is the reason the row expects.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A file where the daily log's folder should be made.
    const QString data = path(QStringLiteral("data"));
    if (!pipe)
        WriteFileBytes(data, "a file");
    QStringList arguments {"--port", device.portName(), "list"};
    if (pipe)
        arguments << "--log" << fifo;
    const CliOutcome outcome = CliProcess(data).run(arguments);
    // The listing is still printed in full, but the failed log turns the exit status to 1.
    QCOMPARE(outcome.status, 1);
    QVERIFY(outcome.out.startsWith("event SEQ1\n"));
    // Fills the placeholders with this run's real paths before the exact comparison.
    problem.replace(QStringLiteral("PIPE"), fifo).replace(QStringLiteral("DATA"), data);
    QCOMPARE(outcome.err, "luxora-cli: " + problem.toUtf8() + '\n');
}

QTEST_GUILESS_MAIN(CliFilesTest)
#include "tst_cli_files.moc"
