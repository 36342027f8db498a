#include "cli_connection.h"
#include "cli_options.h"
#include "cli_output.h"
#include "cli_run.h"
#include "cli_timing.h"
#include "link/device_link.h"
#include "link/qt_serial_backend.h"
#include "link/traffic/traffic_log.h"
#include "link/traffic/traffic_log_files.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("luxora-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LUXORA_VERSION));

    // The timing works on files alone: no device, no port, no log.
    if (IsTimingCommand(QCoreApplication::arguments()))
        return RunTimingCommand(QCoreApplication::arguments());
    const CliParse parse = ParseCliOptions(QCoreApplication::arguments());
    if (!parse.options) {
        if (!parse.error.isEmpty())
            PrintError(parse.error);
        PrintText(parse.output);
        return parse.status;
    }
    const CliOptions &options = *parse.options;

    auto *backend = new QtSerialBackend;
    // Named ports are searched alone: a script names the device's port to reach it only.
    backend->setSystemPortsListed(options.ports.isEmpty());
    DeviceLink link(backend, options.ports);
    TrafficLog log(DefaultTrafficLogFolder(), options.logFile);
    log.attach(&link);
    QObject::connect(&log, &TrafficLog::failed, &log, [](const QString &message) {
        PrintError(QStringLiteral("traffic log %1; going on without it").arg(message));
    });

    CliRun run(&link, options);
    if (const std::optional<int> status = run.prepare())
        return *status;
    CliConnection connection(&link, options.ports);
    QObject::connect(&connection, &CliConnection::listed, &run, &CliRun::run);
    QObject::connect(&connection, &CliConnection::failed, &app, [](const QString &message) {
        PrintError(message);
        QCoreApplication::exit(kExitFailure);
    });
    QObject::connect(&run, &CliRun::finished, &app,
                     [](int status) { QCoreApplication::exit(status); });
    connection.start();
    return QCoreApplication::exec();
}
