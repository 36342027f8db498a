/*
 * Measures listing time and peak memory by running the listing probe once per run against a new
 * simulator. Each run fills a temporary store, starts the simulator on it, runs the probe on the
 * simulator's port, stops the simulator and parses the figures the probe printed. The medians of
 * the runs that succeeded become two summary rows.
 */
#include "listing_runs.h"

#include "bench_fixtures.h"
#include "bench_stats.h"

#include "core/base/errors.h"
#include "link/simulator_process.h"

#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <optional>

namespace {

// Nineteen pulses plus the event make the store's texts; a complete run stores kPulses + 1 lines.
constexpr int kPulses = 19;
constexpr int kTimeoutMs = 30000;

struct ListingRun
{
    double listingMs = 0;
    double maxRssMb = 0;
    int lines = 0;
};

std::optional<ListingRun> runOnce(const QString &devsim, const QString &probe)
{
    QTemporaryDir store;
    // The temporary folder is removed when the run returns, after the simulator has been stopped
    // and destroyed.
    if (!store.isValid() || !FillBenchStore(store.path(), kPulses)) {
        std::fprintf(stderr, "listing: cannot fill the store\n");
        return std::nullopt;
    }
    SimulatorProcess simulator;
    // A simulator that fails to start throws LuxoraError; the error is reported and the run is
    // dropped.
    try {
        simulator.start(devsim,
                        {QStringLiteral("--store"), store.path(), QStringLiteral("--no-seed"),
                         QStringLiteral("--quiet")});
    } catch (const LuxoraError &error) {
        std::fprintf(stderr, "listing: %s\n", qPrintable(error.message()));
        return std::nullopt;
    }
    const QString port = simulator.portName();
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(probe, {QStringLiteral("--port"), port});
    const bool finished = program.waitForFinished(kTimeoutMs);
    // The simulator is stopped before the exit code is read, whether or not the probe finished in
    // time.
    simulator.stop();
    if (!finished || program.exitCode() != 0) {
        std::fprintf(stderr, "listing: the program did not finish its listing\n");
        return std::nullopt;
    }
    const QHash<QByteArray, double> figures = ProbeFigures(program.readAllStandardOutput());
    ListingRun run;
    run.listingMs = figures.value("LISTING_MS");
    // Kilobytes become megabytes: 81920 kB gives 81920 * 1024 / 1e6 ≈ 83.9 MB.
    run.maxRssMb = figures.value("MAXRSS_KB") * 1024 / 1e6;
    run.lines = int(figures.value("LINES"));
    return run;
}

} // namespace

void MeasureListing(const QString &devsim, const QString &probe, int runs)
{
    std::vector<double> listing;
    std::vector<double> memory;
    for (int i = 0; i < runs; ++i) {
        const std::optional<ListingRun> run = runOnce(devsim, probe);
        // A run whose line count is not kPulses + 1 is left out of both series, just like a failed
        // run.
        if (!run || run->lines != kPulses + 1) {
            std::fprintf(stderr, "listing: run %d failed (%d lines stored)\n", i + 1,
                         run ? run->lines : 0);
            continue;
        }
        listing.push_back(run->listingMs);
        memory.push_back(run->maxRssMb);
    }
    // Any dropped run marks both rows as not met, whatever the medians of the remaining runs.
    const bool complete = int(listing.size()) == runs;
    std::fprintf(
        stderr,
        "listing: %zu runs, \"$D%%\" to \"$G%%\" worst %.1f ms, peak memory worst %.1f MB\n",
        listing.size(), Worst(listing), Worst(memory));
    PrintRow(QStringLiteral("4 listing of 20 texts, \"$D%\" to \"$G%\""),
             QStringLiteral("%1 ms").arg(Median(listing), 0, 'f', 1), QStringLiteral("< 100 ms"),
             complete && Median(listing) < 100);
    PrintRow(QStringLiteral("6 peak resident memory after the listing"),
             QStringLiteral("%1 MB").arg(Median(memory), 0, 'f', 1), QStringLiteral("< 80 MB"),
             complete && Median(memory) < 80);
}
