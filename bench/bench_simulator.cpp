/*
 * Starts the simulator and reads its output line by line until a line begins with "PORT ", then
 * returns the rest of that line.
 */
#include "bench_simulator.h"

#include <QProcess>

QString StartBenchSimulator(QProcess &simulator, const QString &devsim,
                            const QStringList &arguments)
{
    simulator.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    simulator.start(devsim, arguments);
    // The loop ends, giving an empty name, when 30 s pass without output or the process ends.
    while (simulator.waitForReadyRead(30000)) {
        while (simulator.canReadLine()) {
            const QByteArray line = simulator.readLine().trimmed();
            if (line.startsWith("PORT "))
                return QString::fromLocal8Bit(line.mid(5));
        }
    }
    return {};
}
