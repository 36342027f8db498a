#pragma once

#include "core/protocol/gps_status.h"
#include "core/store/listing_store.h"

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <array>
#include <optional>

class QStringListModel;
class QTimer;
class SerialBackend;
class TSdpoSerial;

// What the link is doing, and so how the next packet from the device is read.
enum class LinkState {
    // No port is tried: before the search, or after it gave up; the ports are watched.
    WaitingForDevice,
    // The ports are tried one after the other; the answer to the probe ends the search.
    Searching,
    // The device sends its texts until "END".
    ReceivingListing,
    // The next reply answers the upload just written.
    WaitingForUpload,
    // Replies are the state of the device's GPS receiver.
    ShowingGps,
};

// "Received", "Awaiting", "Update" or "Almanach".
QString GpsStateWord(GpsState state);

// The link with the flash device: finds it among the serial ports, speaks its protocol and
// keeps the copy of its listing. Commands go only to a connected device; the windows (or a
// program without windows) observe the link through its signals.
class DeviceLink : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPortTableSize = 255;
    static constexpr int kSearchIntervalMs = 600;
    static constexpr int kSearchPasses = 10;
    // How often the ports are looked at once the search has given up.
    static constexpr int kWatchIntervalMs = 1000;

    // Takes ownership of the backend; extraPorts are searched besides the system's ports.
    explicit DeviceLink(SerialBackend *backend, const QStringList &extraPorts = {},
                        QObject *parent = nullptr);

    // Lists the ports, keeps those that open and starts trying them.
    void start();

    LinkState state() const { return m_state; }
    // Listed and answering: commands may be written.
    bool isConnected() const;
    // Why commands are refused now; empty when connected.
    QString notConnectedReason() const;

    const ListingStore &store() const { return m_store; }
    // The device's pulse names, shared by every list that shows them.
    QStringListModel *pulseNames() const { return m_pulseNames; }

    // Commands. Each is written only while connected and gives whether it was.
    bool requestGpsStatus();
    // Stores the text as pulse entry k and uploads it.
    bool uploadPulse(int entry, const QByteArray &text);
    // Uploads the sequence; once the device has answered, the store holds it as its event.
    bool uploadEvent(const QByteArray &text);
    // Uploads a pulse text as it stands (read from a file); refused while another upload
    // waits for its answer. Once the device has answered, the store and the names hold it
    // under its name: in place of the pulse of that name, or added when the name is new.
    bool uploadNamedPulse(const QByteArray &text);
    bool erasePulse(const QByteArray &name);
    bool testPulse(const QByteArray &name);

    // Changes of the device's pulse list: names and store lines together.
    // A line for a new pulse and its name at the end of the list; gives its entry, or -1
    // when not connected or the store is full.
    int addPulse(const QString &name);
    // Undoes the last addPulse whose upload was not written.
    void takeBackPulse();
    void renamePulse(int entry, const QString &name);
    void removePulse(int entry);

    // The port search.
    QStringList FillPortList() const;
    void ScanPorts();
    void Timer_ConnexionTimer();
    // Once the search has given up: a port that appears, or comes back, restarts it.
    void Timer_PortWatchTimer();
    // The packet handler.
    void SdpoSerialPacket();

    TSdpoSerial *SdpoSerial;
    QTimer *Timer_Connexion;
    QTimer *Timer_PortWatch;
    std::array<QString, kPortTableSize> PortTable;
    int PortCount = 0;
    int PortIndex = 0;
    int RescanCount = 0;

signals:
    void stateChanged(LinkState state);
    // The names of every enumerated port, after each scan.
    void portsListed(const QStringList &names);
    // Position of the port being tried out of the ports kept; 0 when none is tried.
    void searchProgress(int position, int maximum);
    void connected();
    void listingEnded();
    void uploadAnswered(const QByteArray &reply);
    void gpsStatusReceived(GpsState state);
    // The device's port went away; the search starts again.
    void lost();
    // Bytes written to the port: the probe, the requests and the operator's commands.
    void commandWritten(const QByteArray &bytes);
    // The body of every packet received, in every state, before it is handled.
    void packetReceived(const QByteArray &body);

private:
    void setState(LinkState state);
    void write(const QByteArray &command);
    void restartSearch();
    void giveUpSearch();
    QSet<QString> presentPorts() const;
    void handshake();
    void listingEnd();
    void uploadAnswer(const QByteArray &reply);
    void storeNamedPulse(const QByteArray &text);
    void portLost();

    QStringList m_extraPorts;
    LinkState m_state = LinkState::WaitingForDevice;
    ListingStore m_store;
    QStringListModel *m_pulseNames;
    // The sequence, or the named pulse, written and not yet answered.
    QByteArray m_pendingEvent;
    QByteArray m_pendingNamedPulse;
    // The ports seen at the last look while watching.
    QSet<QString> m_seenPorts;
};
