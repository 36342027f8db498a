// luxora-cli against the device simulator on a pseudo-terminal: what it prints, its exit status
// and what reaches the device's store.
#include "devsim_process.h"
#include "folder_files.h"
#include "listing_texts.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kRunTimeoutMs = 60000;

struct CliOutcome
{
    int status = -1;
    QByteArray out;
    QByteArray err;

    QList<QByteArray> errLines() const { return err.trimmed().split('\n'); }
};

// The lines of a traffic log that wrote a command of this kind.
QList<QByteArray> sentLines(const QString &log, const QByteArray &commandStart)
{
    QList<QByteArray> lines;
    for (const QByteArray &line : FileBytes(log).split('\n')) {
        if (line.contains(" sent " + commandStart))
            lines << line;
    }
    return lines;
}

} // namespace

class CliTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void backupThenRestoreReproduceTheStoreByteForByte_data();
    void backupThenRestoreReproduceTheStoreByteForByte();
    void listGivesALineEachAndStatusTheLinkAndGps();
    void uploadAndFireReachTheDevice();
    void badFilesAreRefusedBeforeAnythingIsSent_data();
    void badFilesAreRefusedBeforeAnythingIsSent();
    void missingPortFailsWithOneLine();
    void unansweredUploadTimesOut();
    void followedGpsEndsWhenTheDeviceGoes();
    void badUsageExitsWithTwo_data();
    void badUsageExitsWithTwo();
    void helpAndVersion();

private:
    CliOutcome runCli(const QStringList &arguments);
    // A simulator on a store of its own, whose port the companion is given.
    bool startDevice(DevsimProcess &device, const QString &store, const QStringList &options);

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

CliOutcome CliTest::runCli(const QStringList &arguments)
{
    QProcess cli;
    // The daily traffic log goes to the test's folder, never the user's.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_folder->filePath(QStringLiteral("data")));
    cli.setProcessEnvironment(environment);
    cli.start(QStringLiteral(CLI_PATH), arguments);
    CliOutcome outcome;
    if (!cli.waitForFinished(kRunTimeoutMs)) {
        cli.kill();
        cli.waitForFinished();
        return outcome;
    }
    outcome.status = cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
    outcome.out = cli.readAllStandardOutput();
    outcome.err = cli.readAllStandardError();
    return outcome;
}

bool CliTest::startDevice(DevsimProcess &device, const QString &store, const QStringList &options)
{
    return device.launch(QStringList {QStringLiteral("--store"), m_folder->filePath(store),
                                      QStringLiteral("--quiet")}
                         + options);
}

void CliTest::backupThenRestoreReproduceTheStoreByteForByte_data()
{
    QTest::addColumn<QStringList>("line");
    QTest::newRow("clean line") << QStringList();
    QTest::newRow("garbage between replies") << QStringList {QStringLiteral("--garbage")};
}

void CliTest::backupThenRestoreReproduceTheStoreByteForByte()
{
    QFETCH(QStringList, line);
    DevsimProcess seeded;
    QVERIFY(startDevice(seeded, QStringLiteral("seeded"), line));
    const QString backup = m_folder->filePath(QStringLiteral("backup"));
    const CliOutcome saved =
        runCli({QStringLiteral("--port"), seeded.portName(), QStringLiteral("backup"), backup});
    QCOMPARE(saved.status, 0);
    QCOMPARE(saved.out, QByteArray());
    const QMap<QString, QByteArray> store = FilesUnder(seeded.storeFolder());
    // Progress, one line a text received, then the summary.
    QCOMPARE(saved.errLines().size(), store.size() + 1);
    QVERIFY(saved.errLines().constFirst().startsWith("received text 1 ("));
    QVERIFY(store.contains(QStringLiteral("event.eve")));
    QVERIFY(store.size() >= 6);
    QCOMPARE(FilesUnder(backup), store);

    DevsimProcess empty;
    QVERIFY(startDevice(empty, QStringLiteral("empty"), line + QStringList {"--no-seed"}));
    const CliOutcome restored =
        runCli({QStringLiteral("--port"), empty.portName(), QStringLiteral("restore"), backup});
    QCOMPARE(restored.status, 0);
    QCOMPARE(FilesUnder(empty.storeFolder()), store);
    // Progress, one line an upload, then the summary.
    QCOMPARE(restored.errLines().size(), store.size() + 1);
    QVERIFY(restored.errLines().constFirst().startsWith("uploading 1 of "));

    const CliOutcome listedBefore = runCli({"--port", seeded.portName(), "list"});
    const CliOutcome listedAfter = runCli({"--port", empty.portName(), "list"});
    QCOMPARE(listedAfter.status, 0);
    QCOMPARE(listedAfter.out, listedBefore.out);
}

void CliTest::listGivesALineEachAndStatusTheLinkAndGps()
{
    DevsimProcess device;
    QVERIFY(startDevice(device, QStringLiteral("store"), {"--gps-interval", "100"}));
    const CliOutcome listed = runCli({"--port", device.portName(), "list"});
    QCOMPARE(listed.status, 0);
    QCOMPARE(listed.err, QByteArray());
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
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], "link connected on " + device.portName().toUtf8());
    QVERIFY2(QList<QByteArray>({"gps Awaiting", "gps Received", "gps Update", "gps Almanach"})
                 .contains(lines[1]),
             lines[1].constData());

    const CliOutcome gps = runCli({"gps", "--port", device.portName()});
    QCOMPARE(gps.status, 0);
    QVERIFY2(
        QList<QByteArray>({"Awaiting\n", "Received\n", "Update\n", "Almanach\n"}).contains(gps.out),
        gps.out.constData());
}

void CliTest::uploadAndFireReachTheDevice()
{
    DevsimProcess device;
    QVERIFY(startDevice(device, QStringLiteral("store"), {"--no-seed"}));
    // A file is named as its owner likes; the pulse keeps the name its text holds.
    const QString pulse = m_folder->filePath(QStringLiteral("mine.txt"));
    WriteFileBytes(pulse, PulseText("TOP"));
    const QString event = m_folder->filePath(QStringLiteral("sequence.eve"));
    WriteFileBytes(event, EventText("TOP"));
    const QString log = m_folder->filePath(QStringLiteral("traffic.log"));
    const CliOutcome uploaded =
        runCli({"--port", device.portName(), "--log", log, "upload", pulse, event});
    QCOMPARE(uploaded.status, 0);
    QCOMPARE(FilesUnder(device.storeFolder()),
             (QMap<QString, QByteArray> {{"impuls/TOP.imp", PulseText("TOP")},
                                         {"event.eve", EventText("TOP")}}));

    QCOMPARE(runCli({"--port", device.portName(), "--log", log, "fire", "TOP"}).status, 0);
    QCOMPARE(sentLines(log, "$T<").size(), 1);
    QVERIFY(sentLines(log, "$T<").constFirst().endsWith(" sent $T<TOP.imp>%"));

    const CliOutcome unknown = runCli({"--port", device.portName(), "--log", log, "fire", "NONE"});
    QCOMPARE(unknown.status, 1);
    QCOMPARE(unknown.errLines().size(), 1);
    QVERIFY(unknown.err.contains("no pulse \"NONE\""));
    QCOMPARE(sentLines(log, "$T<").size(), 1);
}

void CliTest::badFilesAreRefusedBeforeAnythingIsSent_data()
{
    using Files = QMap<QString, QByteArray>;
    QTest::addColumn<QString>("command");
    // Written beside the good pulse impuls/A.imp; a null text is not written.
    QTest::addColumn<Files>("bad");
    // The file the error names, uploaded after A; empty for the whole folder.
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("problem");
    const QByteArray top = PulseText("TOP");
    QTest::newRow("a pulse of 201 ms")
        << "restore"
        << Files {{"impuls/TOP.imp",
                   QByteArray(top).replace("<duration>\r\n3\r\n", "<duration>\r\n201\r\n")}}
        << "impuls/TOP.imp"
        << "201 ms";
    QTest::newRow("a pulse under another name")
        << "restore" << Files {{"impuls/OTHER.imp", top}} << "impuls/OTHER.imp"
        << "holds the pulse \"TOP\"";
    QTest::newRow("a name leading out of the folder")
        << "restore" << Files {{"impuls/x.imp", QByteArray(top).replace("TOP.imp", "../x.imp")}}
        << "impuls/x.imp"
        << "unsafely";
    QTest::newRow("a pulse as the event") << "restore" << Files {{"event.eve", top}} << "event.eve"
                                          << "not an event";
    QTest::newRow("a file of another kind")
        << "upload" << Files {{"notes.txt", "notes"}} << "notes.txt"
        << "neither a pulse text nor an event";
    QTest::newRow("a missing file")
        << "upload" << Files {{"missing.imp", QByteArray()}} << "missing.imp"
        << "cannot be read";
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
    const QString folder = m_folder->filePath(QStringLiteral("files"));
    const QString good = folder + QStringLiteral("/impuls/A.imp");
    WriteFileBytes(good, PulseText("A"));
    for (auto file = bad.cbegin(); file != bad.cend(); ++file) {
        if (!file.value().isNull())
            WriteFileBytes(folder + QLatin1Char('/') + file.key(), file.value());
    }

    DevsimProcess device;
    QVERIFY(startDevice(device, QStringLiteral("store"), {}));
    const QMap<QString, QByteArray> before = FilesUnder(device.storeFolder());
    const QString log = m_folder->filePath(QStringLiteral("traffic.log"));
    const QString namedPath = folder + QLatin1Char('/') + named;
    const QStringList target =
        command == QLatin1String("restore") ? QStringList {folder} : QStringList {good, namedPath};
    const CliOutcome outcome =
        runCli(QStringList {"--port", device.portName(), "--log", log, command} + target);
    QCOMPARE(outcome.status, 1);
    QCOMPARE(outcome.out, QByteArray());
    QCOMPARE(outcome.errLines().size(), 1);
    const QString error = QString::fromUtf8(outcome.err);
    const QString where = named.isEmpty() ? QStringLiteral("the device holds ") : namedPath;
    QVERIFY2(error.startsWith(QStringLiteral("luxora-cli: ") + where) && error.contains(problem)
                 && error.contains(u"nothing was sent"),
             qPrintable(error));
    QCOMPARE(sentLines(log, "$<"), QList<QByteArray>());
    QCOMPARE(FilesUnder(device.storeFolder()), before);
}

void CliTest::missingPortFailsWithOneLine()
{
    const CliOutcome outcome = runCli({"--port", "/dev/nonexistent", "list"});
    QCOMPARE(outcome.status, 1);
    QCOMPARE(outcome.out, QByteArray());
    QCOMPARE(outcome.err, QByteArray("luxora-cli: cannot open the serial port /dev/nonexistent\n"));
}

void CliTest::unansweredUploadTimesOut()
{
    const QString folder = m_folder->filePath(QStringLiteral("backup"));
    WriteFileBytes(folder + QStringLiteral("/impuls/A.imp"), PulseText("A"));
    WriteFileBytes(folder + QStringLiteral("/impuls/B.imp"), PulseText("B"));
    DevsimProcess device;
    QVERIFY(startDevice(device, QStringLiteral("store"), {"--no-seed", "--no-upload-answer"}));
    const QString log = m_folder->filePath(QStringLiteral("traffic.log"));
    const CliOutcome outcome =
        runCli({"--port", device.portName(), "--log", log, "restore", folder});
    QCOMPARE(outcome.status, 1);
    const QByteArray last = outcome.errLines().constLast();
    QVERIFY2(last.startsWith("luxora-cli: " + folder.toUtf8() + "/impuls/A.imp: ")
                 && last.contains("did not answer the upload within 5 s"),
             last.constData());
    QCOMPARE(sentLines(log, "$<").size(), 1);
}

void CliTest::followedGpsEndsWhenTheDeviceGoes()
{
    DevsimProcess device;
    QVERIFY(startDevice(device, QStringLiteral("store"), {"--gps-interval", "50"}));
    QProcess cli;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_folder->filePath(QStringLiteral("data")));
    cli.setProcessEnvironment(environment);
    cli.start(QStringLiteral(CLI_PATH), {"--port", device.portName(), "gps", "--follow"});
    QByteArray out;
    QTRY_VERIFY_WITH_TIMEOUT((out += cli.readAllStandardOutput()).count('\n') >= 3, 20000);
    device.process().terminate();
    QVERIFY(cli.waitForFinished(20000));
    QCOMPARE(cli.exitCode(), 1);
    out += cli.readAllStandardOutput();
    for (const QByteArray &line : out.trimmed().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        QCOMPARE(words.size(), 2);
        QVERIFY(QDateTime::fromString(QString::fromLatin1(words[0]), Qt::ISODateWithMs).isValid());
        QVERIFY(
            QList<QByteArray>({"Awaiting", "Received", "Update", "Almanach"}).contains(words[1]));
    }
    const QByteArray err = cli.readAllStandardError();
    QCOMPARE(err.count('\n'), 1);
    QVERIFY2(err.contains("went away"), err.constData());
}

void CliTest::badUsageExitsWithTwo_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("problem");
    QTest::newRow("no command") << QStringList() << "no command";
    QTest::newRow("unknown command") << QStringList {"erase", "X"} << "unknown command \"erase\"";
    QTest::newRow("backup without folder") << QStringList {"backup"} << "backup takes one argument";
    QTest::newRow("list with an argument") << QStringList {"list", "x"} << "list takes no argument";
    QTest::newRow("upload without file") << QStringList {"upload"} << "one or more files";
    QTest::newRow("--follow elsewhere") << QStringList {"list", "--follow"} << "gps only";
    QTest::newRow("unknown option") << QStringList {"--baud", "9600", "list"} << "baud";
    QTest::newRow("--port without name") << QStringList {"list", "--port"} << "port";
    QTest::newRow("a name for no pulse")
        << QStringList {"--port", "/dev/nonexistent", "fire", "a/b"} << "cannot hold \"/\"";
}

void CliTest::badUsageExitsWithTwo()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, problem);
    const CliOutcome outcome = runCli(arguments);
    QCOMPARE(outcome.status, 2);
    QCOMPARE(outcome.out, QByteArray());
    QCOMPARE(outcome.errLines().size(), 1);
    QVERIFY2(outcome.err.startsWith("luxora-cli: ") && outcome.err.contains(problem.toUtf8()),
             outcome.err.constData());
}

void CliTest::helpAndVersion()
{
    const CliOutcome help = runCli({"--help"});
    QCOMPARE(help.status, 0);
    for (const char *command : {"list", "status", "backup DIR", "restore DIR", "upload FILE...",
                                "fire NAME", "gps [--follow]", "--port <NAME>", "--log <FILE>"})
        QVERIFY2(help.out.contains(command), command);
    const CliOutcome version = runCli({"--version"});
    QCOMPARE(version.status, 0);
    QCOMPARE(version.out, QByteArray("luxora-cli 1.1\n"));
}

QTEST_GUILESS_MAIN(CliTest)
#include "tst_cli.moc"
