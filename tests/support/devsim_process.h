#pragma once

#include "core/protocol/packet_framer.h"
#include "link/simulator_process.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>
#include <optional>

class QSocketNotifier;

// A running luxora-devsim and, when asked for, the program's end of its line: the slave opened
// raw, the replies cut by the program's own framer.
class DevsimProcess : public QObject
{
    Q_OBJECT
public:
    explicit DevsimProcess(QObject *parent = nullptr);
    ~DevsimProcess() override;

    // Starts the simulator and reads its PORT and STORE lines; the port is left to the program.
    bool launch(const QStringList &arguments);
    // Launches and opens the port.
    bool start(const QStringList &arguments);
    QString portName() const { return m_simulator.portName(); }
    QString storeFolder() const { return m_simulator.storeFolder(); }
    QProcess &process() { return m_simulator.process(); }

    void send(const QByteArray &bytes);
    // Reply bodies received so far, in order.
    const QList<QByteArray> &packets() const { return m_packets; }
    bool hungUp() const { return m_hungUp; }

    // Sends the command and then the probe, and gives the replies that came before the probe's
    // answer; nothing when that answer does not come.
    std::optional<QList<QByteArray>> repliesTo(const QByteArray &command);
    // Waits for a reply with this body; gives the replies up to and including it.
    std::optional<QList<QByteArray>> waitFor(const QByteArray &body);

private:
    bool openPort();
    void readPort();
    void closePort();

    SimulatorProcess m_simulator;
    int m_port = -1;
    QSocketNotifier *m_notifier = nullptr;
    PacketFramer m_framer;
    QList<QByteArray> m_packets;
    qsizetype m_consumed = 0;
    bool m_hungUp = false;
};
