/*
 * Starts the start-up probe as a child process once per run on an offscreen Qt platform and times
 * each run from start to exit. It prints the median against a 300 ms target. The time includes
 * creating the process and its exit after the first paint.
 */
#include "startup_runs.h"

#include "bench_stats.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdio>

void MeasureStartup(const QString &probe, int runs)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    std::vector<double> startup;
    for (int i = 0; i < runs; ++i) {
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        QElapsedTimer clock;
        clock.start();
        program.start(probe, {});
        const bool finished = program.waitForFinished(30000);
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        // A timeout, a crash or a non-zero exit drops the run, and any dropped run fails the row.
        // The hook's exit(1) after 10 s is one such non-zero exit.
        if (!finished || program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0) {
            std::fprintf(stderr, "start-up: run %d failed\n", i + 1);
            continue;
        }
        startup.push_back(ms);
    }
    std::fprintf(stderr, "start-up: %zu runs, worst %.1f ms\n", startup.size(), Worst(startup));
    PrintRow(QStringLiteral("6 start-up to main window painted"),
             QStringLiteral("%1 ms").arg(Median(startup), 0, 'f', 1), QStringLiteral("< 300 ms"),
             int(startup.size()) == runs && Median(startup) < 300);
}
