/*
 * Runs the replug probe as a separate program once per run and reads the two figures it prints on
 * standard output. It then prints one table row for the search going on and one for the search
 * given up. A run that times out, exits non-zero or lacks either figure is reported and dropped,
 * and any dropped run fails both rows.
 */
#include "replug_runs.h"

#include "bench_stats.h"

#include <QProcess>
#include <cstdio>

void MeasureReplug(const QString &devsim, const QString &probe, int runs)
{
    std::vector<double> searching;
    std::vector<double> watching;
    for (int i = 0; i < runs; ++i) {
        QProcess program;
        // The probe's stderr goes straight to this program's stderr, while its stdout is kept for
        // ProbeFigures.
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(probe, {QStringLiteral("--devsim"), devsim});
        // 120 s leaves room for the probe's own waits of up to 30 s each.
        if (!program.waitForFinished(120000) || program.exitCode() != 0) {
            std::fprintf(stderr, "replug: run %d failed\n", i + 1);
            continue;
        }
        const QHash<QByteArray, double> figures = ProbeFigures(program.readAllStandardOutput());
        if (!figures.contains("SEARCHING_MS") || !figures.contains("WATCHING_MS")) {
            std::fprintf(stderr, "replug: run %d gave no figures\n", i + 1);
            continue;
        }
        searching.push_back(figures.value("SEARCHING_MS"));
        watching.push_back(figures.value("WATCHING_MS"));
    }
    std::fprintf(stderr, "replug: %zu runs, worst %.0f ms searching, %.0f ms watching\n",
                 searching.size(), Worst(searching), Worst(watching));
    // Both vectors grow together, so complete turns false as soon as one run is dropped.
    const bool complete = int(searching.size()) == runs && int(watching.size()) == runs;
    PrintRow(QStringLiteral("7 device back to \"Connected\", search going on"),
             MedianAndWorst(searching, QStringLiteral("ms"), 0), QStringLiteral("< 3000 ms"),
             complete && Worst(searching) < 3000);
    PrintRow(QStringLiteral("7 device back to \"Connected\", search given up"),
             MedianAndWorst(watching, QStringLiteral("ms"), 0), QStringLiteral("< 3000 ms"),
             complete && Worst(watching) < 3000);
}
