// The end-to-end figures: listing against the simulator, packet latency, start-up, memory, the
// device plugged in again, backup and restore by the command-line companion, and a restore
// through the windows while the device reports its GPS state.

#include "listing_runs.h"
#include "packet_latency.h"
#include "replug_runs.h"
#include "startup_runs.h"
#include "transfer_runs.h"

#include <QCommandLineParser>
#include <QCoreApplication>

// Parses the paths to the simulator, the probes and the command-line companion, then runs each
// measurement in turn. Each measurement prints its own summary rows, so the process returns 0
// whatever the figures show.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Times the program end to end; prints one \"figure | median | target | met?\" line a "
        "figure, details on stderr."));
    parser.addHelpOption();
    // Options with a value name take a value; the six path options have no default, and all of
    // them are required below.
    const QCommandLineOption devsim(
        QStringLiteral("devsim"), QStringLiteral("The device simulator."), QStringLiteral("path"));
    const QCommandLineOption listing(QStringLiteral("listing-probe"),
                                     QStringLiteral("luxora-bench-listing."),
                                     QStringLiteral("path"));
    const QCommandLineOption startup(QStringLiteral("startup-probe"),
                                     QStringLiteral("luxora-bench-startup."),
                                     QStringLiteral("path"));
    const QCommandLineOption replug(QStringLiteral("replug-probe"),
                                    QStringLiteral("luxora-bench-replug."), QStringLiteral("path"));
    const QCommandLineOption cli(QStringLiteral("cli"), QStringLiteral("luxora-cli."),
                                 QStringLiteral("path"));
    const QCommandLineOption restore(QStringLiteral("restore-probe"),
                                     QStringLiteral("luxora-bench-restore."),
                                     QStringLiteral("path"));
    // The defaults of 3, 9 and 200 apply when an option is absent.
    const QCommandLineOption transferRuns(
        QStringLiteral("transfer-runs"),
        QStringLiteral("Runs of the backup and restore measurement (each some 20 s)."),
        QStringLiteral("n"), QStringLiteral("3"));
    const QCommandLineOption runs(QStringLiteral("runs"),
                                  QStringLiteral("Runs of each process measurement."),
                                  QStringLiteral("n"), QStringLiteral("9"));
    const QCommandLineOption packets(QStringLiteral("packets"),
                                     QStringLiteral("Packets per latency measurement."),
                                     QStringLiteral("n"), QStringLiteral("200"));
    parser.addOptions(
        {devsim, listing, startup, replug, cli, restore, transferRuns, runs, packets});
    parser.process(app);
    // showHelp prints the usage and exits with code 2, so nothing is measured unless all six paths
    // are given.
    if (!parser.isSet(devsim) || !parser.isSet(listing) || !parser.isSet(startup)
        || !parser.isSet(replug) || !parser.isSet(cli) || !parser.isSet(restore))
        parser.showHelp(2);

    // toInt gives 0 for a value that is not a number, and std::max lifts that, and any negative
    // count, to 1, so every measurement runs at least once.
    const int runCount = std::max(1, parser.value(runs).toInt());
    MeasureListing(parser.value(devsim), parser.value(listing), runCount);
    // Latency needs no simulator or probe: it writes to a pseudo-terminal of its own.
    MeasurePacketLatency(std::max(1, parser.value(packets).toInt()));
    MeasureStartup(parser.value(startup), runCount);
    MeasureReplug(parser.value(devsim), parser.value(replug), runCount);
    // Both transfer measurements share this count, which is kept apart from runs because each of
    // its runs takes some 20 s.
    const int transfers = std::max(1, parser.value(transferRuns).toInt());
    MeasureTransfer(parser.value(devsim), parser.value(cli), transfers);
    // Rows are printed in the order of these calls.
    MeasureRestoreUnderGps(parser.value(devsim), parser.value(restore), transfers);
    return 0;
}
