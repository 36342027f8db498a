// luxora-cli against the device simulator on a pseudo-terminal: what it prints, its exit status
// and what reaches the device's store and the disk.
#include "cli_process.h"
#include "devsim_process.h"
#include "folder_files.h"
#include "listing_texts.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder whose file system is full after a few kilobytes: a small tmpfs where this process may
// mount one, otherwise the same failure for the child's files through its file size limit.
class SmallDisk
{
public:
    // The folder is made first so mount has a mount point; mount exits with 0 only where this
    // process may mount, and otherwise setup() supplies a file size limit instead.
    explicit SmallDisk(const QString &folder)
        : m_folder(folder)
    {
        QDir().mkpath(folder);
        m_mounted = QProcess::execute(QStringLiteral("mount"),
                                      {"-t", "tmpfs", "-o", "size=16k", "tmpfs", folder})
            == 0;
    }
    ~SmallDisk()
    {
        // Only a folder this object mounted is unmounted; the folder itself stays inside the
        // test's temporary folder.
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_folder});
    }
    QString folder() const { return m_folder; }
    CliSetup setup() const
    {
        CliSetup setup;
        // With the tmpfs mounted, the default setup is given and the small disk alone makes writes
        // fail.
        if (!m_mounted) {
            // Runs in the child between fork and exec. With SIGXFSZ ignored, a write past the soft
            // limit of 2048 bytes fails with an error instead of killing the child, so the program
            // sees it as a full disk.
            setup.childSetup = [] {
                std::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit {2048, RLIM_INFINITY};
                setrlimit(RLIMIT_FSIZE, &limit);
            };
        }
        return setup;
    }

private:
    QString m_folder;
    bool m_mounted = false;
};

} // namespace

class CliTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void backupThenRestoreReproduceTheStoreByteForByte_data();
    void backupThenRestoreReproduceTheStoreByteForByte();
    void backupOntoAFullDiskSavesNothing_data();
    void backupOntoAFullDiskSavesNothing();
    void backupOfADeviceListingMoreThanTwentyTextsFails();
    void listGivesALineEachAndStatusTheLinkAndGps();
    void uploadAndFireReachTheDevice();
    void badFilesAreRefusedBeforeAnythingIsSent_data();
    void badFilesAreRefusedBeforeAnythingIsSent();
    void restoreTellsWhatTheDeviceKeepsAndWhatItReplaces();
    void unansweredUploadTimesOut();
    void ctrlCStopsARestoreOnceTheUploadUnderWayIsAnswered();
    void followedGpsEndsWhenTheDeviceGoes();
    void fireToADeviceThatWentAwayFiresNothing_data();
    void fireToADeviceThatWentAwayFiresNothing();
    void stalledListingFailsTheCommandNamingIt_data();
    void stalledListingFailsTheCommandNamingIt();

private:
    CliOutcome runCli(const QStringList &arguments, const CliSetup &setup = CliSetup());
    QString path(const QString &name) const { return m_folder->filePath(name); }

    // Made anew in init() before each test, so the store, backup, data folder and traffic log of
    // one test never see another's files.
    std::unique_ptr<QTemporaryDir> m_folder;
};

void CliTest::initTestCase()
{
    QLocale::setDefault(QLocale::c());
}

void CliTest::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

CliOutcome CliTest::runCli(const QStringList &arguments, const CliSetup &setup)
{
    // Each run gets a fresh CliProcess, but always the same data folder inside this test's folder.
    return CliProcess(path(QStringLiteral("data"))).run(arguments, setup);
}

void CliTest::backupThenRestoreReproduceTheStoreByteForByte_data()
{
    QTest::addColumn<QStringList>("line");
    QTest::newRow("clean line") << QStringList();
    // The same round trip with the simulator given --garbage.
    QTest::newRow("garbage between replies") << QStringList {QStringLiteral("--garbage")};
}

void CliTest::backupThenRestoreReproduceTheStoreByteForByte()
{
    QFETCH(QStringList, line);
    DevsimProcess seeded;
    // A seeded simulator starts with a store of texts; the backup of it is then restored onto an
    // empty one.
    QVERIFY(StartDevice(seeded, path("seeded"), line));
    const QString backup = path(QStringLiteral("backup"));
    const CliOutcome saved = runCli({"--port", seeded.portName(), "backup", backup});
    QCOMPARE(saved.status, 0);
    const QMap<QString, QByteArray> store = FilesUnder(seeded.storeFolder());
    QVERIFY(store.contains(QStringLiteral("event.eve")));
    // Each file in the store counts as one text, so store.size() is the number in both summaries;
    // 8 files give "backed up 8 texts into ...".
    QVERIFY(store.size() >= 6);
    QCOMPARE(FilesUnder(backup), store);
    // The summary is the result; progress goes to a terminal only.
    QCOMPARE(saved.out,
             QStringLiteral("backed up %1 texts into %2\n").arg(store.size()).arg(backup).toUtf8());
    QCOMPARE(saved.err, QByteArray());

    DevsimProcess empty;
    // --no-seed leaves the store empty, so restore adds every text and its plan line reads "The
    // device holds no text".
    QVERIFY(StartDevice(empty, path("empty"), line + QStringList {"--no-seed"}));
    const CliOutcome restored = runCli({"--port", empty.portName(), "restore", backup});
    QCOMPARE(restored.status, 0);
    QCOMPARE(FilesUnder(empty.storeFolder()), store);
    QCOMPARE(restored.out,
             QStringLiteral("%1 of %1 texts uploaded. The device holds every text as sent.\n")
                 .arg(store.size())
                 .toUtf8());
    // errLines trims first, so the trailing newline does not count as a second, empty line.
    QCOMPARE(restored.errLines().size(), 1);
    QVERIFY2(restored.err.startsWith("The device holds no text: this adds the sequence SEQ1 and "
                                     "the pulses "),
             restored.err.constData());

    // After the restore both devices must list the same names in the same order.
    const CliOutcome listedBefore = runCli({"--port", seeded.portName(), "list"});
    const CliOutcome listedAfter = runCli({"--port", empty.portName(), "list"});
    QCOMPARE(listedAfter.status, 0);
    QCOMPARE(listedAfter.out, listedBefore.out);
}

void CliTest::backupOntoAFullDiskSavesNothing_data()
{
    QTest::addColumn<bool>("relative");
    QTest::newRow("absolute folder") << false;
    QTest::newRow("relative folder") << true;
}

void CliTest::backupOntoAFullDiskSavesNothing()
{
    QFETCH(bool, relative);
    DevsimProcess device;
    QVERIFY(StartDevice(device, path("store")));
    const SmallDisk disk(path(QStringLiteral("disk")));
    // The relative row gives a bare "backup", resolved against the working directory set below, so
    // both rows write onto the small disk.
    const QString backup = relative ? QStringLiteral("backup") : disk.folder() + "/backup";
    CliProcess cli(path(QStringLiteral("data")));
    cli.process().setWorkingDirectory(disk.folder());
    const CliOutcome saved =
        cli.run({"--json", "--port", device.portName(), "backup", backup}, disk.setup());
    // Status 1 and an error naming a file under the backup folder, which the run could not write.
    QCOMPARE(saved.status, 1);
    QVERIFY2(saved.err.startsWith("luxora-cli: " + backup.toUtf8() + "/")
                 && saved.err.contains(": cannot be written: ")
                 && saved.err.contains("; nothing was saved\n"),
             saved.err.constData());
    // No file under its name short of its text, no folder, nothing hidden: no backup at all.
    QVERIFY(QDir(disk.folder()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    // Its problems name the files as the command was given them.
    const QJsonObject json = QJsonDocument::fromJson(saved.out).object();
    // With --json the outcome also goes to stdout as one JSON object; the folder is echoed as
    // given, so "backup" stays relative in that row.
    QCOMPARE(json.value("folder").toString(), backup);
    const QString file = json.value("problems").toArray().at(0).toObject().value("file").toString();
    QVERIFY2(file.startsWith(backup + "/"), qPrintable(file));
}

void CliTest::backupOfADeviceListingMoreThanTwentyTextsFails()
{
    const QString store = path(QStringLiteral("store"));
    // One event and 24 pulses P00 to P23 make 25 texts, five more than the companion receives.
    WriteFileBytes(store + QStringLiteral("/event.eve"), EventText("P00"));
    for (int i = 0; i < 24; ++i) {
        // The number is padded to two digits: i = 7 gives "P07".
        const QByteArray name = "P" + QByteArray::number(i).rightJustified(2, '0');
        WriteFileBytes(store + QStringLiteral("/impuls/%1.imp").arg(QLatin1String(name)),
                       PulseText(name));
    }
    DevsimProcess device;
    QVERIFY(StartDevice(device, store));
    const QString backup = path(QStringLiteral("backup"));
    const CliOutcome saved = runCli({"--port", device.portName(), "backup", backup});
    QCOMPARE(saved.status, 1);
    QCOMPARE(saved.err,
             "luxora-cli: backed up 20 of the device's 25 texts into " + backup.toUtf8()
                 + ", but 5 were not saved, as LUXORA receives 20 at most\n");
    // Unlike the full-disk case, the 20 texts received stay on disk even though the command fails.
    QCOMPARE(FilesUnder(backup).size(), 20);
}

void CliTest::listGivesALineEachAndStatusTheLinkAndGps()
{
    DevsimProcess device;
    QVERIFY(StartDevice(device, path("store"), {"--gps-interval", "100"}));
    const CliOutcome listed = runCli({"--port", device.portName(), "list"});
    QCOMPARE(listed.status, 0);
    QCOMPARE(listed.err, QByteArray());
    // The expected listing is built from the store itself: the event's name first, then one line
    // per pulse file.
    QByteArray expected =
        "event " + EventNameFromText(FileBytes(device.storeFolder() + "/event.eve")) + '\n';
    const QStringList pulses =
        QDir(device.storeFolder() + "/impuls").entryList({"*.imp"}, QDir::Files, QDir::Name);
    for (const QString &file : pulses)
        expected += "pulse " + file.chopped(4).toUtf8() + '\n';
    QCOMPARE(listed.out, expected);

    const CliOutcome status = runCli({"--port", device.portName(), "status"});
    QCOMPARE(status.status, 0);
    const QList<QByteArray> lines = status.out.split('\n');
    // Output ends with a newline, so split gives three parts: the link line, the gps line and an
    // empty last part.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], "link connected on " + device.portName().toUtf8());
    // The GPS state changes with the simulator's 100 ms interval, so any of the four names passes.
    QVERIFY2(QList<QByteArray>({"gps Awaiting", "gps Received", "gps Update", "gps Almanach"})
                 .contains(lines[1]),
             lines[1].constData());

    // The command word comes before --port here, and the run must still succeed.
    const CliOutcome gps = runCli({"gps", "--port", device.portName()});
    QCOMPARE(gps.status, 0);
    QVERIFY2(
        QList<QByteArray>({"Awaiting\n", "Received\n", "Update\n", "Almanach\n"}).contains(gps.out),
        gps.out.constData());
}

void CliTest::uploadAndFireReachTheDevice()
{
    DevsimProcess device;
    QVERIFY(StartDevice(device, path("store"), {"--no-seed"}));
    // A file is named as its owner likes; the pulse keeps the name its text holds.
    const QString pulse = path(QStringLiteral("mine.txt"));
    WriteFileBytes(pulse, PulseText("TOP"));
    const QString event = path(QStringLiteral("sequence.eve"));
    WriteFileBytes(event, EventText("TOP"));
    const QString log = path(QStringLiteral("traffic.log"));
    const CliOutcome uploaded =
        runCli({"--port", device.portName(), "--log", log, "upload", pulse, event});
    QCOMPARE(uploaded.status, 0);
    QCOMPARE(FilesUnder(device.storeFolder()),
             (QMap<QString, QByteArray> {{"impuls/TOP.imp", PulseText("TOP")},
                                         {"event.eve", EventText("TOP")}}));

    // All runs write the same log, so SentLines counts over all of them; a count still at 1 after
    // firing NONE shows nothing was sent.
    QCOMPARE(runCli({"--port", device.portName(), "--log", log, "fire", "TOP"}).status, 0);
    QCOMPARE(SentLines(log, "$T<").size(), 1);
    QVERIFY(SentLines(log, "$T<").constFirst().endsWith(" sent $T<TOP.imp>%"));

    const CliOutcome unknown = runCli({"--port", device.portName(), "--log", log, "fire", "NONE"});
    QCOMPARE(unknown.status, 1);
    QCOMPARE(unknown.errLines().size(), 1);
    // An unknown pulse is refused with one error line and status 1.
    QVERIFY(unknown.err.contains("no pulse \"NONE\""));
    QCOMPARE(SentLines(log, "$T<").size(), 1);
}

void CliTest::badFilesAreRefusedBeforeAnythingIsSent_data()
{
    using Files = QMap<QString, QByteArray>;
    // "upload" passes files one by one; "restore" passes the whole folder.
    QTest::addColumn<QString>("command");
    // Written beside the good pulse impuls/A.imp; a null text is not written, and "(fifo)",
    // "(huge)" and "(loop)" make a named pipe, a 50 MB file and a symbolic link loop.
    QTest::addColumn<Files>("bad");
    // The file the error names, uploaded after A; empty for the whole folder.
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("problem");
    const QByteArray top = PulseText("TOP");
    // Copies the good pulse text and replaces every occurrence of from: changed("square",
    // "zigzag") gives top.imp with the unknown word.
    const auto changed = [&top](const QByteArray &from, const QByteArray &to) {
        return Files {{"top.imp", QByteArray(top).replace(from, to)}};
    };
    // replace removes every occurrence, so this text keeps no "255;128;000" sample line; both
    // duration rows start from it.
    const QByteArray noSamples = QByteArray(top).replace("255;128;000\r\n", "");
    QTest::newRow("a pulse of 201 ms")
        << "restore"
        << Files {{"impuls/TOP.imp",
                   QByteArray(top).replace("<duration>\r\n3\r\n", "<duration>\r\n201\r\n")}}
        << "impuls/TOP.imp"
        << "line 4: the duration 201 ms is not 1 to 200 ms";
    QTest::newRow("a duration of -5")
        << "upload" << Files {{"top.imp", QByteArray(noSamples).replace("\r\n3\r\n", "\r\n-5\r\n")}}
        << "top.imp"
        << "line 4: the duration \"-5\"";
    QTest::newRow("a duration of 0")
        << "upload" << Files {{"top.imp", QByteArray(noSamples).replace("\r\n3\r\n", "\r\n0\r\n")}}
        << "top.imp"
        << "line 4: the duration 0 ms";
    QTest::newRow("a sample of 300")
        << "upload" << changed("255;128;000\r\n</wave>", "300;128;000\r\n</wave>") << "top.imp"
        << "line 15: the component 300 is above 255";
    QTest::newRow("a sample of -01")
        << "upload" << changed("255;128;000\r\n</wave>", "-01;128;000\r\n</wave>") << "top.imp"
        << "line 15: \"-01;128;000\" is not a sample";
    QTest::newRow("an unknown type word") << "upload" << changed("square", "zigzag") << "top.imp"
                                          << "line 10: the type word \"zigzag\"";
    QTest::newRow("an extra sample")
        << "upload" << changed("</wave>", "255;128;000\r\n</wave>") << "top.imp"
        << "line 16: \"255;128;000\" is a sample line too many";
    QTest::newRow("trailing junk") << "upload" << Files {{"top.imp", top + "\r\njunk"}} << "top.imp"
                                   << "line 17: \"</impulse>\" ends the text";
    QTest::newRow("a byte order mark")
        << "upload" << Files {{"top.imp", "\xEF\xBB\xBF" + top}} << "top.imp"
        << "line 1: begins with a UTF-8 byte order mark";
    QTest::newRow("a 50 MB file") << "upload" << Files {{"top.imp", "(huge)"}} << "top.imp"
                                  << "is larger than 16384 bytes";
    QTest::newRow("/dev/zero") << "upload" << Files() << "/dev/zero"
                               << "is a device, not a file";
    QTest::newRow("a named pipe") << "upload" << Files {{"top.imp", "(fifo)"}} << "top.imp"
                                  << "is a named pipe (FIFO), not a file";
    QTest::newRow("impuls that cannot be read")
        << "restore" << Files {{"event.eve", EventText("A")}, {"impuls", "(loop)"}} << "impuls"
        << "cannot be read: Too many levels of symbolic links";
    // Running as root (effective uid 0), the folder would be read whatever its permissions, so
    // that row is left out.
    if (geteuid() != 0) {
        QTest::newRow("impuls without permission")
            << "restore" << Files {{"event.eve", EventText("A")}, {"impuls", "(locked)"}}
            << "impuls"
            << "cannot be read: Permission denied";
    }
    QTest::newRow("a pulse under another name")
        << "restore" << Files {{"impuls/OTHER.imp", top}} << "impuls/OTHER.imp"
        << "holds the pulse \"TOP\"";
    QTest::newRow("a name leading out of the folder")
        << "restore" << Files {{"impuls/x.imp", QByteArray(top).replace("TOP.imp", "../x.imp")}}
        << "impuls/x.imp"
        << "line 2: the pulse name \"../x\"";
    QTest::newRow("a pulse as the event") << "restore" << Files {{"event.eve", top}} << "event.eve"
                                          << "line 1:";
    QTest::newRow("a file of another kind")
        << "upload" << Files {{"notes.txt", "notes"}} << "notes.txt"
        << "neither a pulse text nor an event";
    QTest::newRow("a missing file")
        << "upload" << Files {{"missing.imp", QByteArray()}} << "missing.imp"
        << "cannot be read";
    // Fourteen pulses N0 to N13 plus the good A add 15 texts; on the seeded store of 8 texts the
    // total passes 20, and no single file is at fault, so named is empty.
    Files many;
    for (int i = 0; i < 14; ++i) {
        const QByteArray name = "N" + QByteArray::number(i);
        many.insert(QStringLiteral("impuls/%1.imp").arg(QLatin1String(name)), PulseText(name));
    }
    QTest::newRow("more texts than the device holds")
        << "restore" << many << QString() << "would add 15, 20 at most";
}

void CliTest::badFilesAreRefusedBeforeAnythingIsSent()
{
    using Files = QMap<QString, QByteArray>;
    QFETCH(QString, command);
    QFETCH(Files, bad);
    QFETCH(QString, named);
    QFETCH(QString, problem);
    const QString folder = path(QStringLiteral("files"));
    // Every row keeps the good pulse A beside its bad files.
    const QString good = folder + QStringLiteral("/impuls/A.imp");
    WriteFileBytes(good, PulseText("A"));
    for (auto file = bad.cbegin(); file != bad.cend(); ++file) {
        const QString target = folder + QLatin1Char('/') + file.key();
        // Each marker value makes a special file in place of text; plain values are written as
        // they are.
        if (file.value() == "(fifo)") {
            QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
        } else if (file.value() == "(huge)") {
            WriteFileBytes(target, PulseText("TOP"));
            // QFile::resize makes the file 50 MB long, past the 16384-byte limit the error names.
            QVERIFY(QFile::resize(target, 50 * 1024 * 1024));
        } else if (file.value() == "(loop)") {
            // The impuls folder, created above for A, is removed so that a link can take its name;
            // the link pointing at itself makes every read fail with a loop error.
            QVERIFY(QDir(target).removeRecursively());
            QVERIFY(QFile::link(target, target));
        } else if (file.value() == "(locked)") {
            // The impuls folder exists because of A, and it loses every permission.
            QVERIFY(QFile::setPermissions(target, {}));
        } else if (!file.value().isNull()) {
            WriteFileBytes(target, file.value());
        }
    }

    DevsimProcess device;
    QVERIFY(StartDevice(device, path("store")));
    const QMap<QString, QByteArray> before = FilesUnder(device.storeFolder());
    const QString log = path(QStringLiteral("traffic.log"));
    // An absolute name such as /dev/zero is used as is; others are taken inside the files folder.
    const QString namedPath =
        named.startsWith(QLatin1Char('/')) ? named : folder + QLatin1Char('/') + named;
    const QStringList target =
        command == QLatin1String("restore") ? QStringList {folder} : QStringList {good, namedPath};
    const CliOutcome outcome =
        runCli(QStringList {"--port", device.portName(), "--log", log, command} + target);
    // Permissions come back before any check, as a failing check returns from the function and
    // QTemporaryDir must still remove the folder.
    if (bad.value(QStringLiteral("impuls")) == "(locked)")
        QFile::setPermissions(folder + QStringLiteral("/impuls"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(outcome.status, 1);
    QCOMPARE(outcome.out, QByteArray());
    QCOMPARE(outcome.errLines().size(), 1);
    const QString error = QString::fromUtf8(outcome.err);
    // With no file named, the error begins with the device's count instead of a path.
    const QString where = named.isEmpty() ? QStringLiteral("the device holds ") : namedPath;
    QVERIFY2(error.startsWith(QStringLiteral("luxora-cli: ") + where) && error.contains(problem)
                 && error.contains(u"nothing was sent"),
             qPrintable(error));
    // No upload command line in the log and an unchanged store: the refusal came before any
    // sending.
    QCOMPARE(SentLines(log, "$<"), QList<QByteArray>());
    QCOMPARE(FilesUnder(device.storeFolder()), before);
}

void CliTest::restoreTellsWhatTheDeviceKeepsAndWhatItReplaces()
{
    const QString folder = path(QStringLiteral("backup"));
    // RED is written with other colour values, so it differs from the seeded RED and must replace
    // it.
    WriteFileBytes(folder + QStringLiteral("/impuls/RED.imp"), PulseText("RED", 200, 0, 0));
    WriteFileBytes(folder + QStringLiteral("/impuls/NEW.imp"), PulseText("NEW"));
    WriteFileBytes(folder + QStringLiteral("/event.eve"), EventText("NEW"));
    DevsimProcess device;
    QVERIFY(StartDevice(device, path("store")));
    const CliOutcome restored = runCli({"--port", device.portName(), "restore", folder});
    QCOMPARE(restored.status, 0);
    // The seeded store holds 8 texts; the plan lists what is replaced, kept and added, each group
    // in name order.
    QCOMPARE(restored.err,
             QByteArray("The device holds 8 texts: this replaces the sequence SEQ1 and the pulse "
                        "RED; keeps the pulses DOWN, FLASH, PEAK, SUNRISE, UP, WAVE; adds the "
                        "pulse NEW.\n"));
    // The device now holds the backup's RED, not its own.
    QCOMPARE(FileBytes(device.storeFolder() + QStringLiteral("/impuls/RED.imp")),
             PulseText("RED", 200, 0, 0));
}

void CliTest::unansweredUploadTimesOut()
{
    const QString folder = path(QStringLiteral("backup"));
    WriteFileBytes(folder + QStringLiteral("/impuls/A.imp"), PulseText("A"));
    WriteFileBytes(folder + QStringLiteral("/impuls/B.imp"), PulseText("B"));
    DevsimProcess device;
    // --no-upload-answer leaves each upload unanswered, so the run fails on the first one.
    QVERIFY(StartDevice(device, path("store"), {"--no-seed", "--no-upload-answer"}));
    const QString log = path(QStringLiteral("traffic.log"));
    const CliOutcome outcome =
        runCli({"--port", device.portName(), "--log", log, "restore", folder});
    QCOMPARE(outcome.status, 1);
    const QByteArray last = outcome.errLines().constLast();
    // The last error line names A, the first text in name order, and the 5 s wait.
    QVERIFY2(last.startsWith("luxora-cli: " + folder.toUtf8() + "/impuls/A.imp: ")
                 && last.contains("did not answer the upload within 5 s"),
             last.constData());
    // Only one upload line went out: after the timeout nothing further was sent.
    QCOMPARE(SentLines(log, "$<").size(), 1);
}

void CliTest::ctrlCStopsARestoreOnceTheUploadUnderWayIsAnswered()
{
    DevsimProcess seeded;
    QVERIFY(StartDevice(seeded, path("seeded")));
    const QString backup = path(QStringLiteral("backup"));
    QCOMPARE(runCli({"--port", seeded.portName(), "backup", backup}).status, 0);

    // At the line's pace a pulse takes about half a second to upload.
    DevsimProcess paced;
    // --paced slows the line enough that the interrupt lands while an upload is under way.
    QVERIFY(StartDevice(paced, path("paced"), {"--no-seed", "--paced"}));
    CliProcess cli(path(QStringLiteral("data")));
    // -v puts " sent " lines on stderr, which is how waitForError sees the first upload begin.
    cli.start({"-v", "--port", paced.portName(), "restore", backup});
    QVERIFY(cli.waitForError(" sent $<impulse>"));
    ::kill(pid_t(cli.process().processId()), SIGINT);
    const CliOutcome outcome = cli.finish();
    // 130 is 128 plus the number of SIGINT, which is 2.
    QCOMPARE(outcome.status, 130);
    QCOMPARE(outcome.out, QByteArray());
    const QByteArray last = outcome.errLines().constLast();
    // What was done is what the device holds.
    const int stored = int(FilesUnder(paced.storeFolder()).size());
    // The upload under way is finished before stopping, so at least one text lands, but not all 8.
    QVERIFY(stored >= 1 && stored < 8);
    // The count in the message must equal the files the device actually holds.
    QVERIFY2(last.startsWith("luxora-cli: interrupted: " + QByteArray::number(stored)
                             + " of 8 texts uploaded (the pulse")
                 && last.contains("; not sent: the sequence SEQ1 and the pulse"),
             last.constData());
    QVERIFY(outcome.err.contains("stopping once the device has answered the upload under way"));
}

void CliTest::followedGpsEndsWhenTheDeviceGoes()
{
    DevsimProcess device;
    QVERIFY(StartDevice(device, path("store"), {"--gps-interval", "50"}));
    CliProcess cli(path(QStringLiteral("data")));
    cli.start({"--port", device.portName(), "gps", "--follow"});
    // peek leaves the bytes in the buffer, so finish still reads every GPS line; three complete
    // lines must arrive before the device is stopped.
    QTRY_VERIFY_WITH_TIMEOUT(
        cli.process().bytesAvailable() > 0 && cli.process().peek(1 << 16).count('\n') >= 3, 20000);
    device.process().terminate();
    const CliOutcome outcome = cli.finish();
    QCOMPARE(outcome.status, 1);
    // Each line is an ISO timestamp with milliseconds and a state word, separated by one space.
    for (const QByteArray &line : outcome.out.trimmed().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        QCOMPARE(words.size(), 2);
        QVERIFY(QDateTime::fromString(QString::fromLatin1(words[0]), Qt::ISODateWithMs).isValid());
        QVERIFY(
            QList<QByteArray>({"Awaiting", "Received", "Update", "Almanach"}).contains(words[1]));
    }
    // Ending because the device left gives exactly one stderr line and status 1.
    QCOMPARE(outcome.err.count('\n'), 1);
    QVERIFY2(outcome.err.contains("went away"), outcome.err.constData());
}

void CliTest::fireToADeviceThatWentAwayFiresNothing_data()
{
    QTest::addColumn<int>("repliesBeforeUnplug");
    // The simulator stops after this many replies: before the listing, after the sequence, or
    // halfway through the pulses.
    QTest::newRow("as its listing is asked") << 0;
    QTest::newRow("after its sequence") << 1;
    QTest::newRow("in the middle of its pulses") << 4;
}

void CliTest::fireToADeviceThatWentAwayFiresNothing()
{
    QFETCH(int, repliesBeforeUnplug);
    DevsimProcess device;
    QVERIFY(StartDevice(device, path("store"),
                        {"--unplug-after", QString::number(repliesBeforeUnplug)}));
    const QString log = path(QStringLiteral("traffic.log"));
    const CliOutcome outcome = runCli({"--port", device.portName(), "--log", log, "fire", "FLASH"});
    QCOMPARE(outcome.status, 1);
    QCOMPARE(outcome.out, QByteArray());
    QCOMPARE(outcome.errLines().size(), 1);
    // In every case the error names the port, says the device went away and that nothing was
    // fired, and no fire command appears in the log.
    QVERIFY2(outcome.err.startsWith("luxora-cli: the device on " + device.portName().toUtf8())
                 && outcome.err.contains("went away")
                 && outcome.err.endsWith("; nothing was fired\n"),
             outcome.err.constData());
    QCOMPARE(SentLines(log, "$T<"), QList<QByteArray> {});
}

void CliTest::stalledListingFailsTheCommandNamingIt_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QStringList>("device");
    QTest::addColumn<QByteArray>("told");
    // The shared part of every message; each command adds its own ending.
    const QByteArray cut = "did not complete its listing: the device sent no line of its listing "
                           "for 5 s";
    // The simulator stops sending listing lines after two.
    const QStringList first = {"--stall-listing-after", "2"};
    QTest::newRow("list") << QStringList {"list"} << first << cut + '\n';
    QTest::newRow("status") << QStringList {"status"} << first << cut + '\n';
    QTest::newRow("backup") << QStringList {"backup", "{backup}"} << first
                            << cut + "; nothing was saved\n";
    QTest::newRow("fire") << QStringList {"fire", "FLASH"} << first
                          << cut + "; nothing was fired\n";
    // Listed whole first, then the check after the uploads stalls.
    QTest::newRow("restore") << QStringList {"restore", "{restore}"}
                             << QStringList {"--stall-listing-after", "1", "--stall-from-listing",
                                             "2"}
                             << QByteArray("2 of 2 texts uploaded. What the device holds is not "
                                           "checked: the device sent no line of its listing for "
                                           "5 s\n");
}

// Statuses keep coming while the listing stalls: the listing's own deadline ends the command.
void CliTest::stalledListingFailsTheCommandNamingIt()
{
    QFETCH(QStringList, command);
    QFETCH(QStringList, device);
    QFETCH(QByteArray, told);
    const QString restore = path(QStringLiteral("restore"));
    WriteFileBytes(restore + QStringLiteral("/impuls/A.imp"), PulseText("A"));
    WriteFileBytes(restore + QStringLiteral("/event.eve"), EventText("A"));
    const QString backup = path(QStringLiteral("backup"));
    // The placeholders become paths inside this run's folder.
    command.replaceInStrings(QStringLiteral("{restore}"), restore);
    command.replaceInStrings(QStringLiteral("{backup}"), backup);
    DevsimProcess simulator;
    // --gps-interval 100 keeps statuses arriving while the listing stalls.
    QVERIFY(StartDevice(simulator, path("store"), device + QStringList {"--gps-interval", "100"}));
    const QString log = path(QStringLiteral("traffic.log"));
    const CliOutcome outcome =
        runCli(QStringList {"--port", simulator.portName(), "--log", log} + command);
    QCOMPARE(outcome.status, 1);
    QCOMPARE(outcome.out, QByteArray());
    // errLines trims the text, so the newline is added back to match the endings in told.
    const QByteArray last = outcome.errLines().constLast() + '\n';
    QVERIFY2(last.endsWith(told), last.constData());
    // Even the backup row leaves no folder behind when the listing stalls.
    QVERIFY(!QFileInfo::exists(backup));
    QCOMPARE(SentLines(log, "$T<"), QList<QByteArray> {});
    // Statuses came during the stall: they did not hold the listing open.
    QVERIFY(FileBytes(log).contains(" received #+%") || FileBytes(log).contains(" received #-%"));
}

QTEST_GUILESS_MAIN(CliTest)
#include "tst_cli.moc"
