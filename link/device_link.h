#pragma once

#include "core/protocol/gps_status.h"
#include "core/store/pulse_list_model.h"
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

class QTimer;
class SerialBackend;
class TSdpoSerial;

// Why an upload was not confirmed.
enum class UploadFailure { NoAnswer, DeviceLost };

// What is sent as one upload.
struct UploadRequest
{
    // NewPulse: once answered, the text takes a new line at the end of the list.
    enum class Kind { Pulse, NewPulse, Event };
    Kind kind = Kind::Pulse;
    // For a pulse: the entry whose line and name the device's answer gives this text; none
    // leaves the copy to the next listing (a text read from a file).
    std::optional<int> entry;
    // The text, without its frame.
    QByteArray text;
};

// A command written, or the reason it was not; an upload's id tells its answer from others'.
struct LinkOutcome
{
    UploadId id = 0;
    QString refusal;

    bool written() const { return refusal.isEmpty(); }
    explicit operator bool() const { return written(); }
};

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
    // How long a listing may send no line (statuses do not count) before it is taken as cut.
    static constexpr LinkTime kListingSilence = std::chrono::seconds(5);
    // While the search rests, how often the kept ports are probed again, one pass.
    static constexpr LinkTime kRestingProbeInterval = std::chrono::seconds(30);

    using PortTableArray = std::array<QString, kPortTableSize>;
    using Clock = std::function<LinkTime()>;

    // Takes ownership of the backend; extraPorts are searched besides the system's ports.
    explicit DeviceLink(SerialBackend *backend, const QStringList &extraPorts = {},
                        QObject *parent = nullptr);

    // Where the link reads the time for its deadlines and its packets' arrival; a steady clock
    // unless set.
    void setClock(Clock clock);
    LinkTime now() const { return m_clock(); }

    // Lists the ports, keeps those that open and starts trying them.
    void start();
    // The search starts over at once, from the first port, in any state without a device.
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
    // When the state under way ends by itself at the latest if the device tells nothing: an
    // upload's deadline, a listing's, the resting search's next look; none while idle or while
    // the search tries the ports (it ends after its passes), nor when no timer would wake the
    // link for it.
    [[nodiscard]] std::optional<LinkTime> waitEndsBy() const;

    // The last complete listing, with the changes made since.
    const ListingStore &store() const { return m_pulseNames->store(); }
    // The device's pulse names, shared by every list that shows them.
    PulseListModel *pulseNames() const { return m_pulseNames; }
    // The copy is the listed device's as it is now: false once the device went away.
    bool isListingCurrent() const { return m_listingCurrent; }
    // The last listing did not end (the device went away, or stopped sending it); the copy is
    // the one before.
    bool wasListingCut() const { return !m_listingCutReason.isEmpty(); }
    // Why, in a few words for a sentence; empty when it was not cut.
    QString listingCutReason() const { return m_listingCutReason; }
    // An upload was not confirmed and no listing has told since what the device holds.
    bool isUploadInDoubt() const { return m_inDoubt.has_value(); }

    // The port the device answers on, or the one being tried.
    QString portName() const;
    // The ports that opened at the last scan, in the order they are tried.
    QStringList keptPorts() const;

    // Commands. Each is written only while idle and whole, and tells whether it was and why
    // not. After an unconfirmed upload the device is listed first, and the command refused.
    // A status the device does not send is no harm: the band keeps the last one.
    LinkOutcome requestGpsStatus();
    // The device lists its texts again; the copy is replaced once the listing is complete.
    LinkOutcome requestListing();
    // The copy changes only once the device has answered: a pulse's line, the sequence.
    [[nodiscard]] LinkOutcome upload(const UploadRequest &request);
    // Pulse entry k is to hold the text.
    [[nodiscard]] LinkOutcome uploadPulse(int entry, const QByteArray &text);
    // The sequence.
    [[nodiscard]] LinkOutcome uploadEvent(const QByteArray &text);
    // A pulse text as it stands (read from a file); the copy follows the next listing.
    [[nodiscard]] LinkOutcome uploadPulseText(const QByteArray &text);
    [[nodiscard]] LinkOutcome erasePulse(const QByteArray &name);
    [[nodiscard]] LinkOutcome testPulse(const QByteArray &name);

    // A pulse the device was told to erase leaves the list: names and store lines together.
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
    // A listing that sent no line for its time-out is cut.
    void checkListingDeadline();

signals:
    void stateChanged(LinkState state);
    // The names of every enumerated port, after each scan.
    void portsListed(const QStringList &names);
    // Position of the port being tried out of the ports kept; 0 when none is tried.
    void searchProgress(int position, int maximum);
    void connected();
    void listingEnded();
    // The listing did not end: the copy shown is the one before; listingCutReason tells why.
    void listingCut();
    void uploadAnswered(UploadId id, const QByteArray &reply);
    void uploadNotConfirmed(UploadId id, UploadFailure why);
    // The listing after an unconfirmed upload tells whether the device holds its text.
    void uploadChecked(UploadId id, bool held);
    // A reply that answers nothing awaited, come after an upload was not confirmed.
    void lateAnswer(UploadId id, const QByteArray &body);
    void gpsStatusReceived(GpsState state);
    // The device's port went away; the search starts again.
    void lost();
    void portTroublesChanged();
    // Bytes the port took: the probe, the requests and the operator's commands.
    void commandWritten(const QByteArray &bytes);
    // A port was opened to search on or to talk to the device.
    void portOpened(const QString &name);
    // The body of every packet received, in every state, before it is handled.
    void packetReceived(const QByteArray &body);

private:
    // Moves the link by NextLinkStep on a reply.
    void handleReply(const QByteArray &body, LinkTime arrival);
    // Moves the link by NextLinkStep and does what the step says; a refusal says why.
    LinkOutcome handle(LinkEvent event, const QByteArray &command = {},
                       const QByteArray &reply = {}, LinkTime arrival = {});
    void setState(LinkState state);
    // Empty when the port took every byte; else the system's reason.
    [[nodiscard]] QString write(const QByteArray &command);
    [[nodiscard]] QString writeUpload(const QByteArray &text);
    [[nodiscard]] QString askListing();
    void answerUpload(const PendingUpload &upload, const QByteArray &reply);
    void cutListing(const QString &reason);
    void armTimer(QTimer *timer, LinkTime deadline);
    void startSearch(int passes);
    void openPort(const QString &name);
    QSet<QString> presentPorts() const;
    [[nodiscard]] bool ctsTurnedOn();
    void handshake();
    void endListing();

    TSdpoSerial *m_sdpoSerial;
    QTimer *m_timerConnexion;
    QTimer *m_timerPortWatch;
    QTimer *m_answerTimer;
    QTimer *m_listingTimer;
    PortTableArray m_portTable;
    int m_portCount = 0;
    int m_portIndex = 0;
    int m_rescanCount = 0;
    int m_searchPasses = kSearchPasses;
    LinkTime m_nextRestingProbe {};

    QStringList m_extraPorts;
    LinkState m_state = LinkState::NotStarted;
    QElapsedTimer m_steadyClock;
    Clock m_clock;
    // When the bytes written so far can all have reached the device.
    LinkTime m_lineFreeAt {};
    std::optional<PendingUpload> m_pending;
    UploadRequest m_asked;
    UploadId m_lastId = 0;
    // The upload not confirmed, until a listing tells whether the device holds it.
    std::optional<PendingUpload> m_inDoubt;
    // The upload not confirmed, until another is written: a reply nothing awaits is its answer.
    UploadId m_mayAnswerLate = 0;
    LinkTime m_listingDeadline {};

    // The listing under way; it becomes the store at "END".
    ListingStore m_incoming;
    bool m_listingCurrent = false;
    QString m_listingCutReason;
    // Holds the store: every change to it shows in the lists.
    PulseListModel *m_pulseNames;
    void setTrouble(const QString &port, const PortTrouble &trouble);
    QMap<QString, PortTrouble> m_portTroubles;
    QString m_chosenPort;
    // The ports seen at the last look while watching.
    QSet<QString> m_seenPorts;
};
