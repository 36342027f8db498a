/*
 * Runs the simulator process: reads the options, prepares the store (a given folder made if
 * missing, or a temporary one) and seeds it when empty, opens a pseudo-terminal and prints its
 * slave path and the store folder on stdout. Bytes then flow from the terminal through the input
 * pacer to the simulator, and its replies through the output pacer back to the terminal, until a
 * stop signal or an unplug ends the event loop. Bad options exit with 2, a LuxoraError out of Run
 * with 1.
 */
#include "core/base/errors.h"
#include "devsim/device_simulator.h"
#include "devsim/device_store.h"
#include "devsim/devsim_log.h"
#include "devsim/devsim_options.h"
#include "devsim/line_pacer.h"
#include "devsim/output_pacer.h"
#include "devsim/port_link.h"
#include "devsim/pseudo_terminal.h"
#include "devsim/store_seed.h"
#include "link/simulator_process.h"
#include "shared/signal_notifier.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

#include <csignal>

#include <memory>
#include <optional>

namespace {

// How long an unplugging device waits for the program to read what was sent: generous, so that
// a program slowed by a loaded machine still reads the whole listing before the port goes.
constexpr std::chrono::milliseconds kUnplugWait {10000};

int Run(const DevsimOptions &options)
{
    // Lives until Run returns, and the temporary folder is removed with it.
    std::optional<QTemporaryDir> temporaryStore;
    QString folder = options.storeFolder;
    if (folder.isEmpty()) {
        temporaryStore.emplace(QDir::tempPath() + QStringLiteral("/luxora-devsim-XXXXXX"));
        if (!temporaryStore->isValid())
            throw LuxoraError(QStringLiteral("cannot make a temporary store"));
        folder = temporaryStore->path();
    } else if (!QDir().mkpath(folder)) {
        throw LuxoraError(QStringLiteral("cannot make the store %1").arg(folder));
    }
    DeviceStore store(folder);
    // Seeding happens only into an empty folder, so a kept store is never overwritten.
    if (options.seed && store.isEmpty())
        SeedStore(store);

    // Stopped, the link and a temporary store are removed as at a normal end.
    SignalNotifier stopSignals({SIGINT, SIGTERM, SIGHUP});
    // Quitting ends exec normally, so Run's locals are destroyed and the link and temporary store
    // go away.
    QObject::connect(&stopSignals, &SignalNotifier::received, &stopSignals,
                     [] { QCoreApplication::quit(); });
    PseudoTerminal terminal;
    terminal.open();
    std::unique_ptr<PortLink> link;
    if (!options.linkPath.isEmpty())
        link = std::make_unique<PortLink>(options.linkPath, terminal.slaveName());

    // These two lines come first on stdout; Qt::endl flushes them so whoever started the process
    // can read the port at once.
    QTextStream out(stdout);
    out << SimulatorProcess::kPortLine << terminal.slaveName() << '\n'
        << SimulatorProcess::kStoreLine << store.folder() << Qt::endl;
    LogEvent(QStringLiteral("device on %1, store %2").arg(terminal.slaveName(), store.folder()));

    OutputPacer pacer(&terminal, options.paced);
    // Commands reach the device no faster than the line carries them either.
    LinePacer input(options.paced);
    DeviceSimulator simulator(&store, options.faults, options.gpsIntervalMs);
    simulator.setInputPaced(options.paced);
    simulator.setNumberedAnswers(options.numberedAnswers);
    // Input is paced before the simulator sees it, so its timing of uploads follows the line.
    QObject::connect(&terminal, &PseudoTerminal::received, &input, &LinePacer::push);
    QObject::connect(&input, &LinePacer::passed, &simulator, &DeviceSimulator::receive);
    QObject::connect(&simulator, &DeviceSimulator::send, &pacer, &OutputPacer::send);

    // The terminal signals once the unplugged port has been read or waited out; that ends the run
    // with status 0.
    QObject::connect(&terminal, &PseudoTerminal::closedWhenRead, &terminal,
                     [] { QCoreApplication::exit(0); });
    const auto unplug = [&terminal] { terminal.closeWhenRead(kUnplugWait); };
    // Replies already sent may still sit in the output pacer; the port closes only after they have
    // left, so the program can read the whole listing first.
    QObject::connect(&simulator, &DeviceSimulator::unplugRequested, &pacer, [&pacer, unplug] {
        if (pacer.isDrained())
            unplug();
        else
            QObject::connect(&pacer, &OutputPacer::drained, &pacer, unplug);
    });
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("luxora-devsim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LUXORA_VERSION));

    QString error;
    const std::optional<DevsimOptions> options = ParseDevsimOptions(app.arguments(), &error);
    // Bad options are failures at any level, written before the level is set.
    if (!options) {
        LogFailure(error);
        return 2;
    }
    SetLogLevel(options->logLevel);
    // Only LuxoraError is caught here; Run throws it when it cannot start.
    try {
        return Run(*options);
    } catch (const LuxoraError &failure) {
        LogFailure(failure.message());
        return 1;
    }
}
