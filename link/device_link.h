#pragma once

#include "core/protocol/gps_status.h"
#include "core/store/listing_store.h"
#include "link/link_state_machine.h"
#include "link/port_trouble.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

class QStringListModel;
class QTimer;
class SerialBackend;
class TSdpoSerial;

// Why an upload was not confirmed.
enum class UploadFailure { NoAnswer, DeviceLost };

// The link with the flash device: finds it among the serial ports, speaks its protocol and
// keeps the copy of its listing. Its state changes only through NextLinkStep. Commands go only
// to an idle device: listed, and waiting for no upload's answer. The windows (or a program
// without windows) observe the link through its signals.
class DeviceLink : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPortTableSize = 255;
    static constexpr int kSearchIntervalMs = 600;
    static constexpr int kSearchPasses = 10;
    // How often the ports are looked at once the search has given up.
    static constexpr int kWatchIntervalMs = 1000;
    // How long the device has to answer an upload once it can have received all of it.
    static constexpr LinkTime kAnswerTimeout = std::chrono::seconds(5);

    using PortTableArray = std::array<QString, kPortTableSize>;
    using Clock = std::function<LinkTime()>;

    // Takes ownership of the backend; extraPorts are searched besides the system's ports.
    explicit DeviceLink(SerialBackend *backend, const QStringList &extraPorts = {},
                        QObject *parent = nullptr);

    // Where the link reads the time for its uploads' answers; a steady clock unless set.
    void setClock(Clock clock) { m_clock = std::move(clock); }
    LinkTime now() const { return m_clock(); }

    // Lists the ports, keeps those that open and starts trying them.
    void start();
    // Restarts the search at once, from the first port; nothing while connected.
    void searchAgain();
    // The operator's port: tried first from now on, listed or not; the search restarts.
    void choosePort(const QString &name);
    QString chosenPort() const { return m_chosenPort; }
    // The ports named on the command line.
    const QStringList &namedPorts() const { return m_extraPorts; }
    // Why each port listed is not the device, as far as the search knows; empty once
    // connected.
    const QMap<QString, PortTrouble> &portTroubles() const { return m_portTroubles; }

    LinkState state() const { return m_state; }
    // Listed and answering.
    bool isConnected() const;
    // Connected and waiting for no upload's answer: commands may be written.
    bool isIdle() const { return m_state == LinkState::ShowingGps; }
    // Why commands are refused now; empty when connected.
    QString notConnectedReason() const;
    // Why a command is refused now; empty when idle.
    QString notIdleReason() const;
    const std::optional<PendingUpload> &pendingUpload() const { return m_pending; }

    // The last complete listing, with the changes made since.
    const ListingStore &store() const { return m_store; }
    // The device's pulse names, shared by every list that shows them.
    QStringListModel *pulseNames() const { return m_pulseNames; }
    // The copy is the listed device's as it is now: false once the device went away.
    bool isListingCurrent() const { return m_listingCurrent; }
    // The device went away during its last listing; the copy is the one before.
    bool wasListingCut() const { return m_listingCut; }

    // The port the device answers on, or the one being tried.
    QString portName() const;
    // The ports that opened at the last scan, in the order they are tried.
    QStringList keptPorts() const;

    // Commands. Each is written only while idle and gives whether it was.
    bool requestGpsStatus();
    // The device lists its texts again; the copy is replaced once the listing is complete.
    bool requestListing();
    // Stores the text as pulse entry k and uploads it.
    bool uploadPulse(int entry, const QByteArray &text);
    // Uploads the sequence; once the device has answered, the store holds it as its event.
    bool uploadEvent(const QByteArray &text);
    // Uploads a pulse text as it stands (read from a file); the store is left as it is, the
    // device being listed again afterwards.
    bool uploadPulseText(const QByteArray &text);
    bool erasePulse(const QByteArray &name);
    bool testPulse(const QByteArray &name);

    // Changes of the device's pulse list: names and store lines together.
    // A line for a new pulse and its name at the end of the list; gives its entry, or -1
    // when not idle or the store is full.
    int addPulse(const QString &name);
    // Undoes the last addPulse whose upload was not written.
    void takeBackPulse();
    void renamePulse(int entry, const QString &name);
    void removePulse(int entry);

    // The port search and its parts.
    TSdpoSerial *SdpoSerial() const { return m_sdpoSerial; }
    QTimer *Timer_Connexion() const { return m_timerConnexion; }
    QTimer *Timer_PortWatch() const { return m_timerPortWatch; }
    const PortTableArray &PortTable() const { return m_portTable; }
    int PortCount() const { return m_portCount; }
    int PortIndex() const { return m_portIndex; }
    int RescanCount() const { return m_rescanCount; }
    QStringList FillPortList() const;
    void ScanPorts();
    void Timer_ConnexionTimer();
    // Once the search has given up: a port that appears, or comes back, restarts it.
    void Timer_PortWatchTimer();
    // The packet handler.
    void SdpoSerialPacket();
    // An upload still unanswered at its deadline is not confirmed.
    void checkAnswerDeadline();

signals:
    void stateChanged(LinkState state);
    // The names of every enumerated port, after each scan.
    void portsListed(const QStringList &names);
    // Position of the port being tried out of the ports kept; 0 when none is tried.
    void searchProgress(int position, int maximum);
    void connected();
    void listingEnded();
    // The device went away during its listing: the copy shown is the one before.
    void listingCut();
    void uploadAnswered(const QByteArray &reply);
    void uploadNotConfirmed(UploadFailure why);
    void gpsStatusReceived(GpsState state);
    // The device's port went away; the search starts again.
    void lost();
    void portTroublesChanged();
    // Bytes written to the port: the probe, the requests and the operator's commands.
    void commandWritten(const QByteArray &bytes);
    // The body of every packet received, in every state, before it is handled.
    void packetReceived(const QByteArray &body);

private:
    // Moves the link by NextLinkStep and does what the step says; false when refused.
    bool handle(LinkEvent event, const QByteArray &data = {});
    void setState(LinkState state);
    void write(const QByteArray &command);
    bool upload(const QByteArray &text, bool isEvent);
    void writeUpload(const QByteArray &text);
    void armAnswerTimer();
    void startSearch();
    QSet<QString> presentPorts() const;
    void handshake();
    void endListing();

    TSdpoSerial *m_sdpoSerial;
    QTimer *m_timerConnexion;
    QTimer *m_timerPortWatch;
    QTimer *m_answerTimer;
    PortTableArray m_portTable;
    int m_portCount = 0;
    int m_portIndex = 0;
    int m_rescanCount = 0;

    QStringList m_extraPorts;
    LinkState m_state = LinkState::NotStarted;
    QElapsedTimer m_steadyClock;
    Clock m_clock;
    // When the bytes written so far can all have reached the device.
    LinkTime m_lineFreeAt {};
    std::optional<PendingUpload> m_pending;
    // Whether the upload being asked for is the sequence.
    bool m_askedUploadIsEvent = false;

    ListingStore m_store;
    // The listing under way; it becomes m_store at "END".
    ListingStore m_incoming;
    bool m_listingCurrent = false;
    bool m_listingCut = false;
    QStringListModel *m_pulseNames;
    void setTrouble(const QString &port, const PortTrouble &trouble);
    QMap<QString, PortTrouble> m_portTroubles;
    QString m_chosenPort;
    // The ports seen at the last look while watching.
    QSet<QString> m_seenPorts;
};
