// luxora-cli as people use command-line tools: options, help, quiet and verbose runs, JSON,
// the port from the environment, what a terminal sees, and output that cannot be written.
#include "cli_process.h"
#include "devsim_process.h"
#include "folder_files.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Parses the program's stdout. If it is not a JSON object, prints the raw bytes as a warning and
// returns an empty object, so later comparisons fail with the output visible.
QJsonObject jsonOf(const QByteArray &out)
{
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(out, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        qWarning("not a JSON object: %s", out.constData());
    return document.object();
}

// Turns a JSON array into its strings in order. A value that is not an array gives an empty list,
// and a non-string item gives an empty string.
QStringList strings(const QJsonValue &value)
{
    QStringList found;
    for (const QJsonValue &item : value.toArray())
        found << item.toString();
    return found;
}

} // namespace

// Each test function gets its own temporary folder. runCli points every run at the same "data"
// folder inside it.
class CliHabitsTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void badUsageExitsWithTwo_data();
    void badUsageExitsWithTwo();
    void helpForTheProgramAndForEachCommand();
    void portErrorsGiveTheSystemsReason_data();
    void portErrorsGiveTheSystemsReason();
    void theEnvironmentNamesThePort();
    void aTerminalSeesTheSearchAndTheProgress();
    void quietTellsErrorsOnlyAndVerboseTheTraffic();
    void jsonGivesOneObjectPerCommand();
    void outputThatCannotBeWrittenFails();
    void aClosedPipeEndsTheRunQuietly();

private:
    CliOutcome runCli(const QStringList &arguments, const CliSetup &setup = CliSetup());
    QString path(const QString &name) const { return m_folder->filePath(name); }

    std::unique_ptr<QTemporaryDir> m_folder;
};

void CliHabitsTest::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

CliOutcome CliHabitsTest::runCli(const QStringList &arguments, const CliSetup &setup)
{
    // A new CliProcess for each run, so runs within one test share only the data folder and the
    // device.
    return CliProcess(path(QStringLiteral("data"))).run(arguments, setup);
}

// Each row is a usage mistake that must exit 2 with a single stderr line containing the row's
// problem. In the last row the bad pulse name must be refused before the non-existent port is
// opened; otherwise the port failure would give status 1.
void CliHabitsTest::badUsageExitsWithTwo_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("problem");
    QTest::newRow("no command") << QStringList() << "no command";
    QTest::newRow("unknown command") << QStringList {"erase", "X"} << "unknown command \"erase\"";
    QTest::newRow("backup without folder") << QStringList {"backup"} << "backup takes one argument";
    QTest::newRow("list with an argument") << QStringList {"list", "x"} << "list takes no argument";
    QTest::newRow("upload without file") << QStringList {"upload"} << "one or more files";
    QTest::newRow("--follow elsewhere") << QStringList {"list", "--follow"} << "gps only";
    QTest::newRow("--json with --follow")
        << QStringList {"--json", "gps", "--follow"} << "--json and --follow exclude each other";
    QTest::newRow("quiet and verbose") << QStringList {"-q", "-v", "list"} << "exclude each other";
    QTest::newRow("help for no command") << QStringList {"help", "erase"} << "unknown command";
    QTest::newRow("a mistyped command")
        << QStringList {"bakcup", "x"} << "unknown command \"bakcup\" (did you mean \"backup\"?)";
    QTest::newRow("a mistyped option")
        << QStringList {"--jsno", "list"} << "(did you mean \"--json\"?)";
    QTest::newRow("unknown option") << QStringList {"--baud", "9600", "list"} << "baud";
    QTest::newRow("--port without name") << QStringList {"list", "--port"} << "port";
    QTest::newRow("a name for no pulse")
        << QStringList {"--port", "/dev/nonexistent", "fire", "a/b"} << "cannot hold \"/\"";
}

void CliHabitsTest::badUsageExitsWithTwo()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, problem);
    const CliOutcome outcome = runCli(arguments);
    // 2 separates usage errors from failures at run time, which exit 1.
    QCOMPARE(outcome.status, 2);
    QCOMPARE(outcome.errLines().size(), 1);
    // With --json a script reads the same error as one object.
    if (arguments.contains(QStringLiteral("--json"))) {
        const QJsonObject error = QJsonDocument::fromJson(outcome.out).object();
        QCOMPARE(error.value("ok"), QJsonValue(false));
        QCOMPARE(error.value("command"), QJsonValue(QJsonValue::Null));
        QCOMPARE("luxora-cli: " + error.value("error").toString().toUtf8() + '\n', outcome.err);
    } else {
        // Without --json, a usage error writes nothing to stdout.
        QCOMPARE(outcome.out, QByteArray());
    }
    QVERIFY2(outcome.err.startsWith("luxora-cli: ") && outcome.err.contains(problem.toUtf8()),
             outcome.err.constData());
}

void CliHabitsTest::helpForTheProgramAndForEachCommand()
{
    // The program help must mention every command, every option, the LUXORA_PORT variable and the
    // exit status 130.
    const CliOutcome help = runCli({"--help"});
    QCOMPARE(help.status, 0);
    for (const char *text :
         {"list", "status", "backup DIR", "restore DIR", "upload FILE...", "fire NAME",
          "gps [--follow]", "help COMMAND", "--port <NAME>", "--log <FILE>", "-q, --quiet",
          "-v, --verbose", "-V, --version", "--json", "LUXORA_PORT", "130"})
        QVERIFY2(help.out.contains(text), text);
    // "help" with no command prints the same text as --help.
    QCOMPARE(runCli({"help"}).out, help.out);
    // The program's name, however it was started (here by its full path).
    QVERIFY2(help.out.startsWith("Usage: luxora-cli [options] "), help.out.constData());
    const CliOutcome helpHelp = runCli({"help", "help"});
    QCOMPARE(helpHelp.status, 0);
    QVERIFY(helpHelp.out.startsWith("Usage: luxora-cli help [COMMAND]\n"));
    // The help for fire and for gps documents the keys of their JSON object.
    for (const char *command : {"fire", "gps"})
        QVERIFY2(runCli({"help", command}).out.contains("--json: {\"command\", \"ok\", \"port\""),
                 command);

    const CliOutcome backupHelp = runCli({"help", "backup"});
    QCOMPARE(backupHelp.status, 0);
    QVERIFY2(backupHelp.out.startsWith("Usage: luxora-cli [OPTION]... backup DIR\n")
                 && backupHelp.out.contains("\"notSaved\""),
             backupHelp.out.constData());
    // Command help is the same whether asked as "help backup" or "backup --help". restore's help
    // also explains what Ctrl-C does.
    QCOMPARE(runCli({"backup", "--help"}).out, backupHelp.out);
    QVERIFY(runCli({"restore", "-h"}).out.contains("Ctrl-C"));

    for (const char *option : {"-V", "--version"}) {
        const CliOutcome version = runCli({option});
        QCOMPARE(version.status, 0);
        QCOMPARE(version.out, QByteArray("luxora-cli 1.1\n"));
    }
}

// The "not allowed" row only runs for a user other than root, because root opens a device even
// after chmod 0.
void CliHabitsTest::portErrorsGiveTheSystemsReason_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "missing"
                             << "No such file or directory";
    QTest::newRow("in use") << "busy"
                            << "in use by another program";
    if (geteuid() != 0)
        QTest::newRow("not allowed") << "locked"
                                     << "Permission denied";
}

void CliHabitsTest::portErrorsGiveTheSystemsReason()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    DevsimProcess device;
    QVERIFY(StartDevice(device, path("store"), {"--gps-interval", "50"}));
    // Every row starts with a working port. "missing" swaps in a path that does not exist, "busy"
    // has a second run hold the port, and "locked" removes every permission from it.
    QString port = device.portName();
    CliProcess holder(path(QStringLiteral("data")));
    if (kind == QLatin1String("missing")) {
        port = QStringLiteral("/dev/nonexistent");
    } else if (kind == QLatin1String("busy")) {
        holder.start({"--port", port, "gps", "--follow"});
        // A full line from the holder means it has opened the port and is following.
        QTRY_VERIFY_WITH_TIMEOUT(holder.process().canReadLine(), 20000);
    } else {
        QCOMPARE(::chmod(QFile::encodeName(port).constData(), 0), 0);
    }
    const CliOutcome outcome = runCli({"--port", port, "list"});
    QCOMPARE(outcome.status, 1);
    QCOMPARE(outcome.out, QByteArray());
    // The system's reason follows the port name, and the error is exactly one line.
    QVERIFY2(outcome.err.startsWith("luxora-cli: cannot open the serial port " + port.toUtf8()
                                    + ": " + reason.toUtf8())
                 && outcome.err.count('\n') == 1,
             outcome.err.constData());
    holder.process().kill();
    holder.process().waitForFinished();
}

void CliHabitsTest::theEnvironmentNamesThePort()
{
    DevsimProcess device;
    QVERIFY(StartDevice(device, path("store")));
    CliSetup setup;
    setup.environment.insert(QStringLiteral("LUXORA_PORT"), device.portName());
    const CliOutcome listed = runCli({"list"}, setup);
    QCOMPARE(listed.status, 0);
    // The run found the device through LUXORA_PORT alone and listed its event first.
    QVERIFY(listed.out.startsWith("event SEQ1\npulse "));
    // --port still has the last word.
    const CliOutcome named = runCli({"--port", "/dev/nonexistent", "list"}, setup);
    QCOMPARE(named.status, 1);
    QVERIFY(named.err.contains("/dev/nonexistent"));
}

// With stderr on a terminal, backup shows the device search and one line per text received. -q
// hides all of it even there.
void CliHabitsTest::aTerminalSeesTheSearchAndTheProgress()
{
    DevsimProcess device;
    QVERIFY(StartDevice(device, path("store")));
    CliSetup terminal;
    terminal.errorsOnTerminal = true;
    const QString backup = path(QStringLiteral("backup"));
    const CliOutcome saved = runCli({"--port", device.portName(), "backup", backup}, terminal);
    QCOMPARE(saved.status, 0);
    const QList<QByteArray> lines = saved.errLines();
    // One search line plus one line for each of the device's 8 texts (the SEQ1 event and its 7
    // pulses).
    QCOMPARE(lines.size(), 9);
    QCOMPARE(lines[0], "searching for the device on " + device.portName().toUtf8() + " ...");
    QVERIFY2(lines[1].startsWith("received text 1 ("), lines[1].constData());
    QVERIFY(lines[8].startsWith("received text 8 ("));

    const QString again = path(QStringLiteral("again"));
    const CliOutcome quiet = runCli({"-q", "--port", device.portName(), "backup", again}, terminal);
    QCOMPARE(quiet.status, 0);
    QCOMPARE(quiet.err, QByteArray());
    QCOMPARE(quiet.out, QByteArray());
    // The quiet backup saves the same files, byte for byte, as the one that showed its progress.
    QCOMPARE(FilesUnder(again), FilesUnder(backup));
}

void CliHabitsTest::quietTellsErrorsOnlyAndVerboseTheTraffic()
{
    DevsimProcess device;
    QVERIFY(StartDevice(device, path("store")));
    const QString backup = path(QStringLiteral("backup"));
    const CliOutcome saved = runCli({"-q", "--port", device.portName(), "backup", backup});
    QCOMPARE(saved.status, 0);
    QCOMPARE(saved.out + saved.err, QByteArray());
    DevsimProcess empty;
    // An empty device, so after the quiet restore its store must equal the backup exactly.
    QVERIFY(StartDevice(empty, path("empty"), {"--no-seed"}));
    const CliOutcome restored = runCli({"--quiet", "--port", empty.portName(), "restore", backup});
    QCOMPARE(restored.status, 0);
    QCOMPARE(restored.out + restored.err, QByteArray());
    QCOMPARE(FilesUnder(empty.storeFolder()), FilesUnder(backup));
    // The results asked for are still printed.
    QVERIFY(runCli({"-q", "--port", device.portName(), "list"}).out.startsWith("event SEQ1\n"));

    const CliOutcome verbose = runCli({"-v", "--port", device.portName(), "list"});
    QCOMPARE(verbose.status, 0);
    QVERIFY(verbose.out.startsWith("event SEQ1\n"));
    const QList<QByteArray> traffic = verbose.errLines();
    // Verbose mode adds one timestamped line per message sent or received. The run starts with a
    // "$#%" request and ends with the "#END%" answer.
    QVERIFY2(traffic.size() >= 11, verbose.err.constData());
    QVERIFY(traffic[0].endsWith(" sent $#%"));
    QVERIFY(traffic.constLast().endsWith(" received #END%"));
    // The first space-separated field of a traffic line is an ISO timestamp with milliseconds.
    QVERIFY(QDateTime::fromString(QString::fromLatin1(traffic[0].split(' ').constFirst()),
                                  Qt::ISODateWithMs)
                .isValid());
}

void CliHabitsTest::jsonGivesOneObjectPerCommand()
{
    DevsimProcess device;
    QVERIFY(StartDevice(device, path("store"), {"--gps-interval", "50"}));
    const QString port = device.portName();
    // The seven pulses of the device's seeded store, in the order list and backup give them.
    const QStringList pulses = {"DOWN", "FLASH", "PEAK", "RED", "SUNRISE", "UP", "WAVE"};

    // Options after the command as before it.
    const CliOutcome listed = runCli({"list", "--port", port, "--json"});
    QCOMPARE(listed.status, 0);
    const CliOutcome fired = runCli({"--json", "--port", port, "fire", "FLASH"});
    QCOMPARE(fired.status, 0);
    // The fire object is compared whole, so any extra key would fail the test.
    QCOMPARE(jsonOf(fired.out),
             (QJsonObject {{"command", "fire"}, {"ok", true}, {"port", port}, {"pulse", "FLASH"}}));
    const CliOutcome gps = runCli({"--json", "--port", port, "gps"});
    QCOMPARE(gps.status, 0);
    // The GPS state is one of four names, depending on the simulated device's timing.
    QVERIFY(QStringList({"Awaiting", "Received", "Update", "Almanach"})
                .contains(jsonOf(gps.out).value("gps").toString()));
    const QJsonObject list = jsonOf(listed.out);
    QCOMPARE(list.value("command").toString(), QStringLiteral("list"));
    QCOMPARE(list.value("ok").toBool(), true);
    QCOMPARE(list.value("port").toString(), port);
    QCOMPARE(strings(list.value("events")), QStringList {"SEQ1"});
    QCOMPARE(strings(list.value("pulses")), pulses);

    const QJsonObject status = jsonOf(runCli({"--json", "--port", port, "status"}).out);
    QCOMPARE(status.value("link").toString(), QStringLiteral("connected"));
    QVERIFY(QStringList({"Awaiting", "Received", "Update", "Almanach"})
                .contains(status.value("gps").toString()));

    const QString backup = path(QStringLiteral("backup"));
    const QJsonObject saved = jsonOf(runCli({"--json", "--port", port, "backup", backup}).out);
    QCOMPARE(saved.value("ok").toBool(), true);
    QCOMPARE(saved.value("folder").toString(), backup);
    // Names, as list gives them.
    QCOMPARE(strings(saved.value("events")), QStringList {"SEQ1"});
    QCOMPARE(strings(saved.value("pulses")), pulses);
    QCOMPARE(saved.value("notSaved").toInt(), 0);
    QCOMPARE(strings(saved.value("files")), FilesUnder(backup).keys());

    const CliOutcome restoredRun = runCli({"--json", "--port", port, "restore", backup});
    QCOMPARE(restoredRun.status, 0);
    const QJsonObject restored = jsonOf(restoredRun.out);
    // Restoring the device's own backup onto it replaces all 8 texts it holds, keeps none, uploads
    // 8 and leaves none unsent. The event comes first.
    QCOMPARE(restored.value("held").toInt(), 8);
    QCOMPARE(restored.value("replaced").toArray().size(), 8);
    QCOMPARE(restored.value("replaced").toArray().first().toObject(),
             (QJsonObject {{"kind", "event"}, {"name", "SEQ1"}}));
    QCOMPARE(restored.value("kept").toArray(), QJsonArray());
    QCOMPARE(restored.value("total").toInt(), 8);
    QCOMPARE(strings(restored.value("uploaded")).size(), 8);
    QCOMPARE(restored.value("notSent").toArray(), QJsonArray());

    // A failure is an object too, besides its line on stderr.
    const CliOutcome refused = runCli({"--json", "--port", port, "backup", backup});
    QCOMPARE(refused.status, 1);
    const QJsonObject failure = jsonOf(refused.out);
    QCOMPARE(failure.value("ok").toBool(), false);
    QVERIFY(failure.value("error").toString().contains(u"is not empty"));
    QCOMPARE(refused.errLines().size(), 1);
}

void CliHabitsTest::outputThatCannotBeWrittenFails()
{
    DevsimProcess device;
    QVERIFY(StartDevice(device, path("store")));
    CliSetup full;
    // Every write to /dev/full fails with ENOSPC. Even --version must then exit 1 instead of
    // reporting success.
    full.outputFile = QStringLiteral("/dev/full");
    const CliOutcome listed = runCli({"--port", device.portName(), "list"}, full);
    QCOMPARE(listed.status, 1);
    QCOMPARE(listed.err,
             QByteArray("luxora-cli: cannot write to standard output: No space left on device\n"));
    QCOMPARE(runCli({"--version"}, full).status, 1);

    // A short command tells a log it could not write.
    const CliOutcome logged = runCli({"--port", device.portName(), "--log", "/dev/full", "list"});
    QCOMPARE(logged.status, 1);
    // The listing is still complete on stdout. Only the log is dropped, with one line saying so,
    // and the status becomes 1.
    QVERIFY(logged.out.startsWith("event SEQ1\n"));
    QCOMPARE(logged.err,
             QByteArray("luxora-cli: traffic log /dev/full: No space left on device; "
                        "going on without it\n"));
}

void CliHabitsTest::aClosedPipeEndsTheRunQuietly()
{
    DevsimProcess device;
    QVERIFY(StartDevice(device, path("store"), {"--gps-interval", "50"}));
    QProcess shell;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Points the program's data folder into the temporary folder, as CliProcess does for the other
    // runs.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
    shell.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    // $0 is the program and $1 the port. head exits after one line, so the program's next write
    // hits a closed pipe. PIPESTATUS[0] makes the shell report the program's own exit status, not
    // head's.
    shell.start(QStringLiteral("bash"),
                {"-c", "\"$0\" --port \"$1\" gps --follow | head -1; exit ${PIPESTATUS[0]}",
                 QStringLiteral(CLI_PATH), device.portName()});
    QVERIFY(shell.waitForFinished(20000));
    // The reader took what it wanted: not a failure.
    QCOMPARE(shell.exitCode(), 0);
    QCOMPARE(shell.readAllStandardOutput().count('\n'), 1);
    // A closed pipe must not produce an error message.
    QCOMPARE(shell.readAllStandardError(), QByteArray());
    // The run ends soon after head stops reading, rather than following the states until the
    // 20-second wait runs out.
    QVERIFY(clock.elapsed() < 10000);
}

QTEST_GUILESS_MAIN(CliHabitsTest)
#include "tst_cli_habits.moc"
