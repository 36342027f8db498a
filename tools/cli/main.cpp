#include "cli_connection.h"
#include "cli_options.h"
#include "cli_output.h"
#include "cli_run.h"
#include "cli_timing.h"
#include "core/protocol/device_commands.h"
#include "link/device_link.h"
#include "link/qt_serial_backend.h"
#include "link/traffic/traffic_line.h"
#include "link/traffic/traffic_log.h"
#include "link/traffic/traffic_log_files.h"
#include "shared/signal_notifier.h"
#include "shared/standard_streams.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonObject>

#include <csignal>
#include <cstdlib>

namespace {

struct CliMain
{
    Q_DECLARE_TR_FUNCTIONS(CliMain)
};

// stdout written out: a success whose output cannot be written fails. A reader of a pipe that
// has gone ("| head") took what it wanted. A failure the command has told already (a followed
// state that could not be written) is not told twice.
int WithOutputWritten(int status)
{
    if (FinishOutput() || status != kExitSuccess || OutputReaderGone())
        return status;
    PrintError(CliMain::tr("cannot write to standard output: %1").arg(OutputProblem()));
    return kExitFailure;
}

// What is left to do once the command has ended: the traffic log written out, the JSON result,
// stdout written out. Gives the exit status, 1 when any of them failed after a success.
int Finish(CliRun &run, TrafficLog &log, const QString &logProblem, const CliOptions &options,
           int status)
{
    log.flush();
    QJsonObject report = run.report();
    if (status == kExitSuccess && !logProblem.isEmpty()) {
        status = kExitFailure;
        report.insert(QStringLiteral("ok"), false);
        report.insert(QStringLiteral("error"), logProblem);
    }
    if (options.json)
        PrintJson(report);
    return WithOutputWritten(status);
}

// Qt's own warnings (a log file that is a device, ...) are not the companion's one-line
// errors: they go with the traffic, under -v.
void TellQtMessage(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg) {
        PrintError(message);
        std::abort();
    }
    PrintVerbose(QStringLiteral("qt: ") + message);
}

} // namespace

int main(int argc, char *argv[])
{
    OpenClosedStandardStreams();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("luxora-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LUXORA_VERSION));
    // A closed pipe is a write error that the output reports, not a signal that ends the run
    // in the middle of an upload.
    std::signal(SIGPIPE, SIG_IGN);
    qInstallMessageHandler(TellQtMessage);

    QStringList arguments = QCoreApplication::arguments();
    // "help timing" as "timing --help": the timing has a parser of its own.
    if (arguments.mid(1) == QStringList {QStringLiteral("help"), QStringLiteral("timing")})
        arguments = QStringList {arguments.constFirst(), QStringLiteral("timing"),
                                 QStringLiteral("--help")};
    // The timing works on files alone: no device, no port, no log.
    if (const std::optional<QStringList> timing = TimingArguments(arguments))
        return WithOutputWritten(RunTimingCommand(*timing));
    const CliParse parse = ParseCliOptions(arguments, qEnvironmentVariable("LUXORA_PORT"));
    if (!parse.options) {
        if (!parse.error.isEmpty())
            PrintError(parse.error);
        if (!parse.error.isEmpty() && arguments.contains(QStringLiteral("--json")))
            PrintJson(FailureJson(QString(), parse.error));
        PrintText(parse.output);
        return WithOutputWritten(parse.status);
    }
    const CliOptions &options = *parse.options;
    SetOutputMode({options.quiet, options.verbose, options.json, ErrorsGoToTerminal()});

    auto *backend = new QtSerialBackend;
    // Named ports are searched alone: a script names the device's port to reach it only.
    backend->setSystemPortsListed(options.ports.isEmpty());
    DeviceLink link(backend, options.ports);
    TrafficLog log(DefaultTrafficLogFolder(), options.logFile);
    log.attach(&link);
    QString logProblem;
    QObject::connect(&log, &TrafficLog::failed, &log, [&logProblem](const QString &message) {
        logProblem = CliMain::tr("traffic log %1").arg(message);
        PrintError(logProblem + CliMain::tr("; going on without it"));
    });
    QObject::connect(&link, &DeviceLink::commandWritten, &link, [](const QByteArray &bytes) {
        PrintTraffic(TrafficLine(QDateTime::currentDateTimeUtc(), TrafficDirection::Sent, bytes));
    });
    QObject::connect(&link, &DeviceLink::packetReceived, &link, [](const QByteArray &body) {
        PrintTraffic(TrafficLine(QDateTime::currentDateTimeUtc(), TrafficDirection::Received,
                                 ReplyFrame(body)));
    });

    CliRun run(&link, options);
    if (const std::optional<int> status = run.prepare())
        return Finish(run, log, logProblem, options, *status);
    CliConnection connection(&link, backend, options.ports);
    QObject::connect(&connection, &CliConnection::listed, &run, &CliRun::run);
    QObject::connect(&connection, &CliConnection::failed, &run, &CliRun::failUnreached);
    QObject::connect(&run, &CliRun::finished, &app,
                     [](int status) { QCoreApplication::exit(status); });

    // Ctrl-C once: stop between two texts; twice: at once. A closed terminal or a polite kill
    // ends the run the same way.
    SignalNotifier interrupts({SIGINT, SIGTERM, SIGHUP});
    int interruptCount = 0;
    QObject::connect(&interrupts, &SignalNotifier::received, &run,
                     [&run, &interruptCount](int signalNumber) {
                         if (++interruptCount == 1)
                             run.interrupt(signalNumber);
                         else
                             run.stopAtOnce();
                     });

    connection.start();
    return Finish(run, log, logProblem, options, QCoreApplication::exec());
}
