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
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(probe, {QStringLiteral("--devsim"), devsim});
        if (!program.waitForFinished(120000) || program.exitCode() != 0) {
            std::fprintf(stderr, "replug: run %d failed\n", i + 1);
            continue;
        }
        for (const QByteArray &line : program.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> words = line.split(' ');
            if (words.size() != 2)
                continue;
            if (words[0] == "SEARCHING_MS")
                searching.push_back(words[1].toDouble());
            else if (words[0] == "WATCHING_MS")
                watching.push_back(words[1].toDouble());
        }
    }
    std::fprintf(stderr, "replug: %zu runs, worst %.0f ms searching, %.0f ms watching\n",
                 searching.size(), Worst(searching), Worst(watching));
    const bool complete = int(searching.size()) == runs && int(watching.size()) == runs;
    PrintRow(QStringLiteral("7 device back to \"Connected\", search going on"),
             QStringLiteral("%1 ms (worst %2 ms)")
                 .arg(Median(searching), 0, 'f', 0)
                 .arg(Worst(searching), 0, 'f', 0),
             QStringLiteral("< 3000 ms"), complete && Worst(searching) < 3000);
    PrintRow(QStringLiteral("7 device back to \"Connected\", search given up"),
             QStringLiteral("%1 ms (worst %2 ms)")
                 .arg(Median(watching), 0, 'f', 0)
                 .arg(Worst(watching), 0, 'f', 0),
             QStringLiteral("< 3000 ms"), complete && Worst(watching) < 3000);
}
