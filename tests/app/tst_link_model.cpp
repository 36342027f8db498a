// A seeded random walk through the real windows and a device: operator actions mixed with what
// a device does (numbered answers, late or never; listings whole, cut short or stalled under
// statuses; GPS statuses at any moment, also just before and just after an upload can have
// arrived; noise; unplugging, also while a dialog is open; plugging in again, also silent
// through the whole search) and with time passing. After every step the link must tell the
// truth: every upload is credited with its own answer or is not confirmed, the copy holds only
// texts the device answered or listed, a cut listing leaves the copy before it and the band says
// so, the windows' names index the texts they show, nothing is written while an upload waits,
// and every wait has a deadline a timer will keep. At the end, with time passing, no wait lasts
// for ever. A failure names its seed and the shortest list of steps found that still fails.
#include "core/base/errors.h"
#include "core/protocol/device_commands.h"
#include "core/protocol/gps_status.h"
#include "core/protocol/packet_framer.h"
#include "core/protocol/text_kind.h"
#include "listing_texts.h"
#include "luxora_run.h"
#include "pulse_window_controls.h"
#include "windows/new_pulse/new_pulse.h"
#include "windows/pulse_design/pulse_design.h"
#include "windows/sequence_builder/build_sequence.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>
#include <QToolButton>
#include <optional>

namespace {

const QString kDevicePort = QStringLiteral("COM2");
const QStringList kPorts = {QStringLiteral("COM1"), kDevicePort};
const QStringList kNames = {"P1", "P2", "N1", "N2", "TOP"};

enum class Action {
    SelectPulse,
    Update,
    New,
    Rename,
    Delete,
    Test,
    Send,
    ChooseSequencePulse,
    Deliver,
    NoiseReply,
    Garbage,
    Unplug,
    Replug,
    Tick,
    GpsStatus,
    PassTime,
    UnplugInNextDialog,
    ReplugCutShort,
    StallListing,
    StatusAroundArrival,
    SilentInSearch,
};

struct Step
{
    Action action;
    int value;
};

QString describe(const Step &step)
{
    static const char *const names[] = {"select pulse",
                                        "Update",
                                        "New",
                                        "Rename",
                                        "Delete",
                                        "Test",
                                        "Send",
                                        "choose sequence pulse",
                                        "deliver",
                                        "noise reply",
                                        "garbage",
                                        "unplug",
                                        "replug",
                                        "tick",
                                        "GPS status",
                                        "pass time",
                                        "unplug in the next dialog",
                                        "replug, listing cut short",
                                        "stall listing under statuses",
                                        "status around arrival",
                                        "silent in the search"};
    return QStringLiteral("%1(%2)").arg(QLatin1String(names[int(step.action)])).arg(step.value);
}

QList<Step> randomSteps(quint32 seed, int count)
{
    QRandomGenerator random(seed);
    // Device events come as often as operator actions; replies most of all.
    const Action weighted[] = {
        Action::SelectPulse,
        Action::Update,
        Action::New,
        Action::Rename,
        Action::Delete,
        Action::Test,
        Action::Send,
        Action::ChooseSequencePulse,
        Action::Deliver,
        Action::Deliver,
        Action::Deliver,
        Action::Deliver,
        Action::Deliver,
        Action::Deliver,
        Action::NoiseReply,
        Action::Garbage,
        Action::Unplug,
        Action::Replug,
        Action::Tick,
        Action::Tick,
        Action::GpsStatus,
        Action::GpsStatus,
        Action::PassTime,
        Action::PassTime,
        Action::UnplugInNextDialog,
        Action::ReplugCutShort,
        Action::StallListing,
        Action::StatusAroundArrival,
        Action::StatusAroundArrival,
        Action::SilentInSearch,
    };
    QList<Step> steps;
    for (int i = 0; i < count; ++i)
        steps << Step {weighted[random.bounded(int(std::size(weighted)))], random.bounded(8)};
    return steps;
}

// The flash device on one port: it keeps its texts and queues its replies, which reach the
// program only when a step delivers them while the port is open. Its answers are numbered by
// the uploads it took; every third one comes only once time has passed, unless it took another
// upload since.
class DeviceModel : public QObject
{
public:
    explicit DeviceModel(MemorySerialBackend *backend)
        : m_backend(backend)
    {
        m_commands.setStartString(kCommandStart);
        m_commands.setStopString(kFrameStop);
        m_event = EventText("P2");
        m_pulses = {PulseText("P1", 255, 0, 0), PulseText("P2", 0, 255, 0, kSinus, 10),
                    PulseText("P3", 255, 255, 255, kTriangle, 4)};
        connect(backend, &MemorySerialBackend::wrote, this,
                [this](const QString &port, const QByteArray &bytes) {
                    if (port == kDevicePort && m_plugged)
                        take(bytes);
                });
    }

    // The replies of the device, injected one after the other; those meant for a port that is
    // no longer open are lost.
    void deliver(int count)
    {
        if (m_backend->openPort() != kDevicePort) {
            m_replies.clear();
            return;
        }
        if (m_replies.isEmpty() && m_gpsOn)
            m_replies << GpsStatusReply(GpsState::Received);
        for (int i = 0; i < count && !m_replies.isEmpty(); ++i) {
            const QByteArray body = m_replies.takeFirst();
            if (replyComing)
                replyComing(body);
            m_backend->inject(ReplyFrame(body));
        }
    }
    bool hasReplies() const { return !m_replies.isEmpty(); }
    // A report of the GPS receiver, at once, between whatever else the device sends.
    void reportGps(int value)
    {
        if (m_plugged && m_backend->openPort() == kDevicePort) {
            const QByteArray body = GpsStatusReply(static_cast<GpsState>(value % 4));
            if (replyComing)
                replyComing(body);
            m_backend->inject(ReplyFrame(body));
        }
    }
    int queuedReplies() const { return int(m_replies.size()); }
    // Time passes: an answer held back comes now.
    void answerLate()
    {
        if (!m_heldAnswer.isEmpty())
            m_replies << std::exchange(m_heldAnswer, {});
    }
    // The listing queued stops after a few lines; statuses go on. Tells whether it was cut.
    bool stallListing(int keptLines)
    {
        m_gpsOn = true;
        const qsizetype end = m_replies.indexOf(kListingEnd.toByteArray());
        if (end < 0)
            return false;
        const qsizetype from = std::max<qsizetype>(0, end - listing().size()) + keptLines;
        if (from > end)
            return false;
        m_replies.remove(from, end - from + 1);
        return true;
    }
    // Switched on but answering nothing, not even the probe.
    void setSilent(bool silent) { m_silent = silent; }
    // The answer the upload just taken will get; empty when it took none.
    QByteArray expectedAnswer() const { return m_expectedAnswer; }
    void unplug()
    {
        m_plugged = false;
        m_replies.clear();
        m_gpsOn = false;
        m_backend->unplug(kDevicePort);
    }
    void plugIn()
    {
        m_plugged = true;
        m_backend->plugIn(kDevicePort);
    }
    bool plugged() const { return m_plugged; }

    // What the device lists: its event, then its pulses.
    QList<QByteArray> listing() const
    {
        return m_event.isEmpty() ? m_pulses : QList<QByteArray> {m_event} + m_pulses;
    }

    // Called with each reply before it reaches the program.
    std::function<void(const QByteArray &)> replyComing;

private:
    void take(const QByteArray &bytes)
    {
        for (const QByteArray &body : m_commands.feed(bytes)) {
            if (m_silent)
                continue;
            if (body == kProbeBody) {
                m_replies << kProbeAnswer.toByteArray();
            } else if (body == kListingRequestBody) {
                m_replies << listing() << kListingEnd.toByteArray();
            } else if (body == kGpsRequestBody) {
                m_gpsOn = true;
            } else if (IsPulseLine(body)) {
                const QByteArray name = PulseNameFromText(body);
                const auto same = std::find_if(m_pulses.begin(), m_pulses.end(), [&](auto &text) {
                    return PulseNameFromText(text) == name;
                });
                if (same == m_pulses.end())
                    m_pulses << body;
                else
                    *same = body;
                answerUpload();
            } else if (IsEventLine(body)) {
                m_event = body;
                answerUpload();
            } else if (const std::optional<QByteArray> name = ErasedPulseName(body)) {
                m_pulses.removeIf(
                    [&](const QByteArray &text) { return PulseNameFromText(text) == *name; });
            }
        }
    }

    void answerUpload()
    {
        // A device answers in order: an answer held back is not sent after a newer upload.
        m_heldAnswer.clear();
        m_expectedAnswer = "OK" + QByteArray::number(++m_uploads);
        if (m_uploads % 3 != 0)
            m_replies << m_expectedAnswer;
        else
            m_heldAnswer = m_expectedAnswer;
    }

    MemorySerialBackend *m_backend;
    int m_uploads = 0;
    QByteArray m_heldAnswer;
    QByteArray m_expectedAnswer;
    PacketFramer m_commands;
    QByteArray m_event;
    QList<QByteArray> m_pulses;
    QList<QByteArray> m_replies;
    bool m_gpsOn = false;
    bool m_plugged = true;
    bool m_silent = false;
};

struct Failure
{
    int step;
    QString what;
};

// What a walk came through, so that a scenario can tell it reached what it tries.
struct WalkCounts
{
    int listingsCutByStall = 0;
    int foundAfterSilence = 0;
};

// One walk: a fresh program and device, the steps in order, the invariants after each.
class Walk : public QObject
{
public:
    explicit Walk(const QList<Step> &steps)
        : m_run(kPorts)
        , m_device(m_run.backend)
        , m_steps(steps)
    {
        DeviceLink &link = m_run.link();
        // The walk ticks the timers itself, so that a modal dialog never lets one fire.
        for (QTimer *timer :
             {link.Timer_Connexion(), link.Timer_PortWatch(), Form_Base->Timer_Messages})
            timer->setInterval(24 * 3600 * 1000);
        connect(m_run.backend, &MemorySerialBackend::wrote, this,
                [this](const QString &, const QByteArray &bytes) { checkWrite(bytes); });
        m_device.replyComing = [this](const QByteArray &body) { m_known.insert(body); };
        connect(&link, &DeviceLink::listingEnded, this, [this] { m_listed = true; });
        connect(&link, &DeviceLink::stateChanged, this, [this](LinkState state) {
            if (state == LinkState::ReceivingListing)
                m_storeBeforeListing = storeTexts();
        });
        connect(&link, &DeviceLink::listingCut, this, [this] { checkCut(); });
        connect(&link, &DeviceLink::uploadAnswered, this,
                [this](UploadId id, const QByteArray &reply) {
                    checkAnswer(id, reply);
                    m_uploadWaits = false;
                });
        connect(&link, &DeviceLink::uploadNotConfirmed, this, [this](UploadId id) {
            if (id != m_uploadId)
                fail(QStringLiteral("another upload than the one waiting is not confirmed"));
            m_uploadWaits = false;
        });
        m_answerer.setInterval(0);
        connect(&m_answerer, &QTimer::timeout, this, [this] { answerModal(); });
        m_answerer.start();
    }

    std::optional<Failure> play()
    {
        for (m_index = 0; m_index < m_steps.size() && !m_failure; ++m_index) {
            run(m_steps[m_index]);
            if (!m_failure)
                checkState();
        }
        if (!m_failure)
            checkEveryWaitEnds();
        return m_failure;
    }
    const WalkCounts &counts() const { return m_counts; }

private:
    void fail(const QString &what)
    {
        if (!m_failure)
            m_failure = Failure {int(m_index), what};
    }

    void run(const Step &step)
    {
        m_answer = step.value;
        QComboBox *const pulses = PulseControl<QComboBox>("ComboBox_FichiersImp");
        switch (step.action) {
        case Action::SelectPulse:
            if (pulses->count() > 0) {
                pulses->setCurrentIndex(step.value % pulses->count());
                emit pulses->activated(pulses->currentIndex());
            }
            break;
        case Action::Update:
            PulseControl<QToolButton>("SpeedButton_Send")->click();
            break;
        case Action::New:
            PulseControl<QToolButton>("SpeedButton_New")->click();
            break;
        case Action::Rename:
            PulseControl<QToolButton>("SpeedButton_Rename")->click();
            break;
        case Action::Delete:
            PulseControl<QToolButton>("SpeedButton_Delete")->click();
            break;
        case Action::Test:
            PulseControl<QToolButton>("SpeedButton_Test")->click();
            break;
        case Action::Send:
            ChildOf<QToolButton>(Form_BuildSequence, "SpeedButton_Send")->click();
            break;
        case Action::ChooseSequencePulse: {
            QComboBox *const choice =
                ChildOf<QComboBox>(Form_BuildSequence, "ComboBox_ImpulseFiles");
            if (choice->count() > 0)
                choice->setCurrentIndex(step.value % choice->count());
            break;
        }
        case Action::Deliver:
            m_device.deliver(1 + step.value % 3);
            break;
        case Action::NoiseReply:
            // While an upload waits the device sends its answer and statuses, nothing else: a
            // reply then is the answer, by the only rule the protocol allows.
            if (m_run.backend->openPort() == kDevicePort && !m_uploadWaits)
                m_run.backend->inject("#x" + QByteArray::number(step.value) + "%");
            break;
        case Action::Garbage:
            m_run.backend->inject("xx%%" + QByteArray(step.value, 'z'));
            break;
        case Action::Unplug:
            m_device.unplug();
            break;
        case Action::Replug:
            replug();
            break;
        case Action::Tick:
            tick();
            m_device.deliver(step.value);
            break;
        case Action::GpsStatus:
            m_device.reportGps(step.value);
            break;
        case Action::PassTime:
            // Up to 5.6 s: deadlines pass, answers come late.
            m_run.passTime(std::chrono::milliseconds(800 * step.value));
            m_device.answerLate();
            break;
        case Action::StallListing:
            stallUnderStatuses(step.value);
            break;
        case Action::SilentInSearch:
            silentInSearch(step.value);
            break;
        case Action::StatusAroundArrival:
            statusAroundArrival(step.value);
            break;
        case Action::UnplugInNextDialog:
            m_unplugInDialog = true;
            break;
        case Action::ReplugCutShort:
            replug(step.value);
            break;
        }
    }

    // A status read a little before, just at or a little after the moment the upload waiting
    // can have reached the device.
    void statusAroundArrival(int value)
    {
        const std::optional<PendingUpload> &pending = m_run.link().pendingUpload();
        if (!pending)
            return m_device.reportGps(value);
        const LinkTime at = pending->reachesDevice + LinkTime((value % 3 - 1) * 50);
        if (at > m_run.link().now())
            m_run.passTime(at - m_run.link().now());
        m_device.reportGps(value);
    }

    // The listing under way stops after a few lines while statuses go on, one a second: the
    // statuses do not hold it open, its deadline ends it.
    void stallUnderStatuses(int value)
    {
        const bool stalled = m_device.stallListing(value % 3);
        if (!stalled || m_run.link().state() != LinkState::ReceivingListing)
            return;
        const int cutsBefore = m_counts.listingsCutByStall;
        m_stalling = true;
        m_device.deliver(100);
        const int seconds =
            int(std::chrono::duration_cast<std::chrono::seconds>(DeviceLink::kListingSilence)
                    .count())
            + 1;
        for (int second = 0; second < seconds; ++second) {
            m_run.passTime(std::chrono::seconds(1));
            m_device.reportGps(value + second);
        }
        m_stalling = false;
        if (m_counts.listingsCutByStall == cutsBefore)
            fail(QStringLiteral("a listing stalled under statuses is not cut by its deadline"));
    }

    // Plugged in again switched off or silent, the device answers nothing through the whole
    // search, which rests; switched on, or answering once more, it is found by the look at its
    // CTS line or by the slow probe, and the resting search writes nothing meanwhile.
    void silentInSearch(int value)
    {
        const bool switchedOff = value % 2 == 1;
        if (m_device.plugged())
            m_device.unplug();
        m_device.setSilent(true);
        if (switchedOff)
            m_run.backend->setClearToSend(kDevicePort, false);
        m_device.plugIn();
        DeviceLink &link = m_run.link();
        const int searchTicks = DeviceLink::kSearchPasses * (int(kPorts.size()) + 2) + 2;
        // A search that rests sees the port come back at its next look.
        if (link.state() == LinkState::SearchGaveUp)
            tick();
        for (int i = 0; i < searchTicks && link.state() == LinkState::Searching; ++i)
            tick();
        m_device.setSilent(false);
        if (link.state() != LinkState::SearchGaveUp) {
            m_run.backend->setClearToSend(kDevicePort, true);
            return fail(QStringLiteral("the search on a silent device does not rest"));
        }
        const int writesBefore = m_writes;
        for (int i = 0; i < 3; ++i)
            tick();
        if (m_writes != writesBefore)
            return fail(QStringLiteral("the resting search writes before its slow look is due"));
        if (switchedOff)
            m_run.backend->setClearToSend(kDevicePort, true);
        else
            m_run.passTime(DeviceLink::kRestingProbeInterval);
        tick();
        if (link.state() != LinkState::Searching)
            return fail(switchedOff
                            ? QStringLiteral("a device switched on is not probed at once")
                            : QStringLiteral("the slow look does not probe a silent device"));
        if (awaitListed())
            ++m_counts.foundAfterSilence;
    }

    // Time passes with statuses coming and the device sending what it has: whatever waited
    // ends by its deadline.
    void checkEveryWaitEnds()
    {
        for (int round = 0; round < 4; ++round) {
            m_device.reportGps(round);
            m_run.passTime(std::chrono::seconds(6));
            m_device.answerLate();
        }
        const LinkState state = m_run.link().state();
        if (state == LinkState::WaitingForUpload || state == LinkState::ReceivingListing)
            fail(QStringLiteral("the link still waits after 24 s"));
    }

    void tick()
    {
        DeviceLink &link = m_run.link();
        if (link.Timer_Connexion()->isActive())
            link.Timer_ConnexionTimer();
        else if (link.Timer_PortWatch()->isActive())
            link.Timer_PortWatchTimer();
    }

    // Plugged in again, the device is found and listed within the search's time; or, with
    // cutAfter, it goes away after that many replies of its listing, the previous listing staying.
    void replug(std::optional<int> cutAfter = std::nullopt)
    {
        if (m_device.plugged())
            return;
        m_device.plugIn();
        DeviceLink &link = m_run.link();
        const QList<QByteArray> before = storeTexts();
        const int searchTicks = DeviceLink::kSearchPasses * (int(kPorts.size()) + 1) + 2;
        for (int i = 0; i < searchTicks && link.state() == LinkState::Searching; ++i) {
            if (!m_device.hasReplies())
                tick();
            m_device.deliver(1);
        }
        if (cutAfter) {
            // Fewer replies than the listing and its "END".
            m_device.deliver(*cutAfter % m_device.queuedReplies());
            m_device.unplug();
            if (storeTexts() != before)
                fail(QStringLiteral("a listing cut short changed the store"));
            return;
        }
        awaitListed();
    }

    // The search goes on until the device is found and listed, within its passes.
    bool awaitListed()
    {
        DeviceLink &link = m_run.link();
        const int searchTicks = DeviceLink::kSearchPasses * (int(kPorts.size()) + 1) + 2;
        for (int i = 0; i < searchTicks && link.state() != LinkState::ShowingGps; ++i) {
            if (!m_device.hasReplies())
                tick();
            m_device.deliver(100);
        }
        if (link.state() != LinkState::ShowingGps)
            fail(QStringLiteral("the device plugged in again is not listed within the search"));
        else if (storeTexts() != m_device.listing())
            fail(QStringLiteral("the store is not the device's listing after plugging in"));
        else
            return true;
        return false;
    }

    // A listing that did not end leaves the copy before it, and the band says why.
    void checkCut()
    {
        if (storeTexts() != m_storeBeforeListing)
            return fail(QStringLiteral("a cut listing changed the copy"));
        const QLabel *const band = Form_Base->Label_ListingNotice;
        const QString reason = m_run.link().listingCutReason();
        if (band->isHidden() || reason.isEmpty() || !band->text().contains(reason))
            return fail(QStringLiteral("the band does not say the listing was cut: ")
                        + band->text());
        if (m_stalling)
            ++m_counts.listingsCutByStall;
    }

    void answerModal()
    {
        QWidget *const modal = QApplication::activeModalWidget();
        if (modal == nullptr)
            return;
        if (std::exchange(m_unplugInDialog, false))
            m_device.unplug();
        if (modal == Form_NewPulse) {
            QLineEdit *const field = Form_NewPulse->Edit_Name;
            const QString name = kNames[m_answer % kNames.size()];
            // The dialog comes back with a refused name: the operator gives up then.
            if (field->text() == name) {
                QTest::keyClick(field, Qt::Key_Escape);
                return;
            }
            field->setText(name);
            QTest::keyClick(field, Qt::Key_Return);
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            if (QAbstractButton *yes = box->button(QMessageBox::Yes))
                (m_answer % 3 == 0 ? box->button(QMessageBox::No) : yes)->click();
            else
                box->accept();
        } else {
            modal->close();
        }
    }

    void checkWrite(const QByteArray &bytes)
    {
        ++m_writes;
        const LinkState state = m_run.link().state();
        const bool beforeHandshake =
            state == LinkState::Searching || state == LinkState::SearchGaveUp;
        if (beforeHandshake && bytes != CommandFrame(kProbeBody))
            fail(QStringLiteral("%1 written before the handshake").arg(QString::fromUtf8(bytes)));
        if (state == LinkState::ReceivingListing && bytes != CommandFrame(kListingRequestBody))
            fail(QStringLiteral("%1 written during the listing").arg(QString::fromUtf8(bytes)));
        if (m_uploadWaits) {
            fail(QStringLiteral("%1 written while an upload waits")
                     .arg(QString::fromUtf8(bytes.left(40))));
        }
        const QByteArray body = bytes.mid(1).chopped(1);
        if (body.startsWith("<impulse>") || body.startsWith("<event>")) {
            m_uploadText = body;
            m_uploadId = m_run.link().pendingUpload() ? m_run.link().pendingUpload()->id : 0;
            m_expectedAnswer = m_device.plugged() ? m_device.expectedAnswer() : QByteArray();
            m_uploadWaits = true;
            // Once written: the time its last byte can have reached the device, at the latest.
            m_uploadWrittenAt = m_run.link().now();
            m_uploadBytes = bytes.size();
        }
    }

    // The answer credited is the device's own answer to that upload; a status never is.
    void checkAnswer(UploadId id, const QByteArray &reply)
    {
        if (!m_uploadWaits)
            return fail(QStringLiteral("\"Upload completed\" without an upload waiting"));
        if (id != m_uploadId)
            return fail(QStringLiteral("the answer credited to another upload"));
        if (IsGpsStatusAlone(reply))
            return fail(QStringLiteral("the status %1 taken for an upload's answer")
                            .arg(QString::fromUtf8(reply)));
        if (m_run.link().now() < m_uploadWrittenAt + WireTime(m_uploadBytes))
            return fail(QStringLiteral("an answer before the upload can have arrived"));
        if (reply != m_expectedAnswer)
            return fail(QStringLiteral("the upload answered %1 is credited with %2")
                            .arg(QString::fromUtf8(m_expectedAnswer), QString::fromUtf8(reply)));
        // The device holds the text it answered.
        m_known.insert(m_uploadText);
    }

    // Every name of the lists is the name of the text it stands for, and the pulse shown is the
    // text of the name chosen.
    void checkNamesIndexTexts()
    {
        const ListingStore &store = m_run.store();
        QComboBox *const pulses = PulseControl<QComboBox>("ComboBox_FichiersImp");
        if (Items(pulses) != store.pulseNames())
            return fail(QStringLiteral("the pulse list is not the store's pulses"));
        const int chosen = PulseControl<QComboBox>("ComboBox_FichiersImp")->currentIndex();
        const std::optional<QByteArray> text = store.pulseText(chosen);
        if (chosen != pulses->currentIndex() || !text)
            return;
        PulseReading reading;
        try {
            ParsePulseText(*text, reading);
        } catch (const LuxoraError &) {
            return;
        }
        if (QString::fromUtf8(reading.durationText)
            != PulseControl<QLineEdit>("Edit_ImpulseDuration")->text())
            fail(QStringLiteral("%1 is shown with another pulse's duration")
                     .arg(pulses->currentText()));
    }

    QList<QByteArray> storeTexts()
    {
        QList<QByteArray> texts;
        const ListingStore &store = m_run.store();
        for (int line = 1; line <= store.LineCount(); ++line)
            texts << store.ReceivedLines()[line];
        return texts;
    }

    void checkState()
    {
        for (const QByteArray &text : storeTexts()) {
            if (!m_known.contains(text))
                return fail(QStringLiteral("the store holds a text neither listed nor uploaded: ")
                            + QString::fromUtf8(text.left(40)));
        }
        if (m_listed
            && Items(PulseControl<QComboBox>("ComboBox_FichiersImp"))
                != Items(ChildOf<QComboBox>(Form_BuildSequence, "ComboBox_ImpulseFiles")))
            return fail(QStringLiteral("the two pulse lists differ"));
        if (m_run.link().isConnected() && m_run.backend->openPort() != kDevicePort)
            return fail(QStringLiteral("connected without the device's port open"));
        if (m_uploadWaits != m_run.link().pendingUpload().has_value())
            return fail(QStringLiteral("an upload waits that the link does not wait for, or "
                                       "the other way round"));
        const QString notice = PulseControl<QLabel>("Label_Comment")->text();
        if (notice == QLatin1String("Sending") && !m_run.link().pendingUpload())
            return fail(QStringLiteral("\"Sending\" shown while no upload waits"));
        if (!m_run.reports.isEmpty())
            return fail(QStringLiteral("error report: ") + m_run.reports.join(u'\n'));
        checkDeadline();
        checkNamesIndexTexts();
    }

    // No state lasts for ever: each wait has its deadline, kept by a timer, and within its
    // time-out from now; the search moves by its timer.
    void checkDeadline()
    {
        const DeviceLink &link = m_run.link();
        const std::optional<LinkTime> ends = link.waitEndsBy();
        LinkTime longest {};
        switch (link.state()) {
        case LinkState::WaitingForUpload:
            // Besides the time-out, the bytes still on the line: a few commands at most.
            longest = DeviceLink::kAnswerTimeout + std::chrono::seconds(1);
            break;
        case LinkState::ReceivingListing:
            longest = DeviceLink::kListingSilence;
            break;
        case LinkState::SearchGaveUp:
            longest = DeviceLink::kRestingProbeInterval;
            break;
        case LinkState::Searching:
            if (!link.Timer_Connexion()->isActive())
                fail(QStringLiteral("a search that no timer moves on"));
            return;
        case LinkState::NotStarted:
        case LinkState::ShowingGps:
            return;
        }
        if (!ends)
            fail(QStringLiteral("a wait without a deadline in state %1").arg(int(link.state())));
        else if (*ends > link.now() + longest)
            fail(QStringLiteral("a wait whose deadline is further than its time-out"));
    }

    LuxoraRun m_run;
    DeviceModel m_device;
    QList<Step> m_steps;
    qsizetype m_index = 0;
    int m_answer = 0;
    QTimer m_answerer;
    QSet<QByteArray> m_known;
    bool m_listed = false;
    bool m_uploadWaits = false;
    UploadId m_uploadId = 0;
    QByteArray m_uploadText;
    QByteArray m_expectedAnswer;
    LinkTime m_uploadWrittenAt {};
    qsizetype m_uploadBytes = 0;
    bool m_unplugInDialog = false;
    int m_writes = 0;
    bool m_stalling = false;
    QList<QByteArray> m_storeBeforeListing;
    WalkCounts m_counts;
    std::optional<Failure> m_failure;
};

std::optional<Failure> play(const QList<Step> &steps)
{
    Walk walk(steps);
    return walk.play();
}

QString describe(const QList<Step> &steps)
{
    QStringList listed;
    for (const Step &step : steps)
        listed << describe(step);
    return listed.join(QStringLiteral(", "));
}

// Removes steps, in runs as long as possible, while the walk still fails.
QList<Step> shortest(QList<Step> steps)
{
    for (qsizetype run = steps.size() / 2; run >= 1; run /= 2) {
        for (qsizetype from = 0; from + run <= steps.size();) {
            QList<Step> shorter = steps;
            shorter.remove(from, run);
            if (play(shorter))
                steps = shorter;
            else
                from += run;
        }
    }
    return steps;
}

} // namespace

Q_DECLARE_METATYPE(Step)

class LinkModelTest : public QObject
{
    Q_OBJECT
private slots:
    void linkTellsTheTruthInEveryOrderOfEvents_data();
    void linkTellsTheTruthInEveryOrderOfEvents();
    void walksReachWhatTheyTry_data();
    void walksReachWhatTheyTry();
};

void LinkModelTest::linkTellsTheTruthInEveryOrderOfEvents_data()
{
    QTest::addColumn<quint32>("seed");
    for (const quint32 seed : {1u, 2u, 3u, 5u, 8u, 13u, 21u, 34u, 55u, 89u})
        QTest::addRow("seed %u", seed) << seed;
}

void LinkModelTest::linkTellsTheTruthInEveryOrderOfEvents()
{
    QFETCH(quint32, seed);
    // Plugged in and listed first, then anything.
    QList<Step> steps = {{Action::Tick, 0}, {Action::Tick, 100}};
    steps << randomSteps(seed, 1000);
    const std::optional<Failure> failure = play(steps);
    if (!failure)
        return;
    const QList<Step> found = shortest(steps.first(failure->step + 1));
    const std::optional<Failure> shown = play(found);
    QFAIL(qPrintable(QStringLiteral("seed %1: %2 after %3 steps: %4")
                         .arg(seed)
                         .arg(shown ? shown->what : failure->what)
                         .arg(found.size())
                         .arg(describe(found))));
}

// The rare turns of the random walks, each taken on purpose: a stalled listing is cut by its
// deadline under statuses, a device silent through the search is found.
void LinkModelTest::walksReachWhatTheyTry_data()
{
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<int>("cutByStall");
    QTest::addColumn<int>("foundAfterSilence");
    const QList<Step> listed = {{Action::Tick, 0}, {Action::Tick, 100}};
    QTest::newRow("first listing stalls")
        << QList<Step> {{Action::Tick, 0}, {Action::Tick, 1}, {Action::StallListing, 1}} << 1 << 0;
    QTest::newRow("listing after an unconfirmed upload stalls") << listed
            + QList<Step> {{Action::Update, 0}, {Action::PassTime, 7}, {Action::StallListing, 2}}
                                                                << 1 << 0;
    QTest::newRow("silent device, found by the slow look")
        << listed + QList<Step> {{Action::SilentInSearch, 0}} << 0 << 1;
    QTest::newRow("device switched off, found when switched on")
        << listed + QList<Step> {{Action::SilentInSearch, 1}} << 0 << 1;
    QTest::newRow("silent twice, then stalls") << listed
            + QList<Step> {{Action::SilentInSearch, 2},
                           {Action::SilentInSearch, 3},
                           {Action::Update, 0},
                           {Action::PassTime, 7},
                           {Action::StallListing, 0}}
                                               << 1 << 2;
}

void LinkModelTest::walksReachWhatTheyTry()
{
    QFETCH(QList<Step>, steps);
    QFETCH(int, cutByStall);
    QFETCH(int, foundAfterSilence);
    Walk walk(steps);
    const std::optional<Failure> failure = walk.play();
    if (failure) {
        QFAIL(qPrintable(QStringLiteral("%1 at step %2 of %3")
                             .arg(failure->what)
                             .arg(failure->step + 1)
                             .arg(describe(steps))));
    }
    QCOMPARE(walk.counts().listingsCutByStall, cutByStall);
    QCOMPARE(walk.counts().foundAfterSilence, foundAfterSilence);
}

QTEST_MAIN(LinkModelTest)
#include "tst_link_model.moc"
