#pragma once

#include "core/protocol/packet_framer.h"
#include "devsim/devsim_options.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <chrono>

class DeviceStore;
class QTimer;

// The flash device's side of the conversation: takes the bytes the program writes, answers
// each command as the device does (or as a chosen fault mode makes it), and keeps the store.
class DeviceSimulator : public QObject
{
    Q_OBJECT
public:
    // Commands come in no faster than the real line: the device has an upload whole once read.
    void setInputPaced(bool paced) { m_inputPaced = paced; }
    // Each upload's answer names it ("OK 3"), so a witness can tell whose answer it is.
    void setNumberedAnswers(bool numbered) { m_numberedAnswers = numbered; }
    DeviceSimulator(DeviceStore *store, const FaultModes &faults, int gpsIntervalMs,
                    QObject *parent = nullptr);

    void receive(const QByteArray &bytes);

signals:
    // Bytes for the line: whole reply frames, and with --garbage the noise before them.
    void send(const QByteArray &bytes);
    // The --unplug-after count is reached; nothing is sent after this.
    void unplugRequested();

private:
    void handle(const QByteArray &body);
    void sendListing();
    void upload(const QByteArray &text, bool isPulse);
    void erase(const QByteArray &body);
    void startGps();
    void sendGpsStatus();
    void reply(QByteArrayView body);
    void handleWaiting();

    DeviceStore *m_store;
    FaultModes m_faults;
    PacketFramer m_framer;
    QTimer *m_gpsTimer;
    int m_gpsTicks = 0;
    bool m_unplugged = false;
    bool m_inputPaced = false;
    bool m_numberedAnswers = false;
    int m_uploads = 0;
    int m_listings = 0;
    // Commands taken in, not yet handled, each with the moment its last byte can have come
    // down the line: commands written at once queue on the line one after the other.
    struct Command
    {
        QByteArray body;
        std::chrono::steady_clock::time_point arrives;
    };
    QList<Command> m_waiting;
    std::chrono::steady_clock::time_point m_lineFreeAt {};
    // The command being handled.
    Command m_current;
    bool m_answerDue = false;
};
