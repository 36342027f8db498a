// Every state of the link against every event: the step the transition function gives, and,
// wherever a device or an operator can bring that event about, what a real link then does:
// its next state, the bytes it writes and the signals it sends.
#include "core/protocol/device_commands.h"
#include "link/device_link.h"
#include "listing_texts.h"
#include "memory_serial_backend.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <map>

namespace {

const QString kPort = QStringLiteral("COM1");

// An event as the test brings it about; replies come in the kinds the link tells apart.
enum class Happening {
    Start,
    SearchExhausted,
    PortAppeared,
    ProbeAnswer,
    ListingEnd,
    StatusOnTheLine,
    Status,
    StatusAndMore,
    Text,
    OtherReply,
    EmptyReply,
    ListingAsked,
    UploadAsked,
    CommandAsked,
    AnswerDeadline,
    PortLost,
};

struct Kind
{
    Happening happening;
    const char *name;
    LinkEvent event;
    QByteArray reply;
    bool onTheWire;
};

const QList<Kind> &kinds()
{
    static const QList<Kind> all {
        {Happening::Start, "start", LinkEvent::Start, {}, false},
        {Happening::SearchExhausted, "search exhausted", LinkEvent::SearchExhausted, {}, false},
        {Happening::PortAppeared, "port appeared", LinkEvent::PortAppeared, {}, false},
        {Happening::ProbeAnswer, "reply #1", LinkEvent::Reply, "#1", false},
        {Happening::ListingEnd, "reply END", LinkEvent::Reply, "END", false},
        {Happening::StatusOnTheLine, "reply + on the line", LinkEvent::Reply, "+", true},
        {Happening::Status, "reply +", LinkEvent::Reply, "+", false},
        {Happening::StatusAndMore, "reply +x on the line", LinkEvent::Reply, "+x", true},
        {Happening::Text, "reply pulse text", LinkEvent::Reply, PulseText("Q"), false},
        {Happening::OtherReply, "reply OK on the line", LinkEvent::Reply, "OK", true},
        {Happening::EmptyReply, "empty reply", LinkEvent::Reply, "", false},
        {Happening::ListingAsked, "listing asked", LinkEvent::ListingAsked, {}, false},
        {Happening::UploadAsked, "upload asked", LinkEvent::UploadAsked, {}, false},
        {Happening::CommandAsked, "command asked", LinkEvent::CommandAsked, {}, false},
        {Happening::AnswerDeadline, "answer deadline", LinkEvent::AnswerDeadline, {}, false},
        {Happening::PortLost, "port lost", LinkEvent::PortLost, {}, false},
    };
    return all;
}

using S = LinkState;
using H = Happening;
using A = LinkAction;

// The transition table. Every pair not listed keeps its state: a command is refused, anything
// else ignored.
const std::map<std::pair<S, H>, LinkStep> &table()
{
    static const std::map<std::pair<S, H>, LinkStep> steps {
        {{S::NotStarted, H::Start}, {S::Searching, A::StartSearch}},
        {{S::Searching, H::SearchExhausted}, {S::SearchGaveUp, A::WatchPorts}},
        {{S::Searching, H::ProbeAnswer}, {S::ReceivingListing, A::Handshake}},
        {{S::SearchGaveUp, H::PortAppeared}, {S::Searching, A::StartSearch}},

        {{S::ReceivingListing, H::ProbeAnswer}, {S::ReceivingListing, A::KeepListingLine}},
        {{S::ReceivingListing, H::ListingEnd}, {S::ShowingGps, A::EndListing}},
        {{S::ReceivingListing, H::StatusOnTheLine}, {S::ReceivingListing, A::ShowGpsStatus}},
        {{S::ReceivingListing, H::Status}, {S::ReceivingListing, A::ShowGpsStatus}},
        {{S::ReceivingListing, H::StatusAndMore}, {S::ReceivingListing, A::KeepListingLine}},
        {{S::ReceivingListing, H::Text}, {S::ReceivingListing, A::KeepListingLine}},
        {{S::ReceivingListing, H::OtherReply}, {S::ReceivingListing, A::KeepListingLine}},
        {{S::ReceivingListing, H::PortLost}, {S::Searching, A::LoseListing}},

        {{S::WaitingForUpload, H::ProbeAnswer}, {S::ShowingGps, A::AnswerUpload}},
        {{S::WaitingForUpload, H::ListingEnd}, {S::ShowingGps, A::AnswerUpload}},
        {{S::WaitingForUpload, H::StatusOnTheLine}, {S::WaitingForUpload, A::ShowGpsStatus}},
        {{S::WaitingForUpload, H::Status}, {S::ShowingGps, A::AnswerUpload}},
        {{S::WaitingForUpload, H::StatusAndMore}, {S::ShowingGps, A::AnswerUpload}},
        {{S::WaitingForUpload, H::Text}, {S::ShowingGps, A::AnswerUpload}},
        {{S::WaitingForUpload, H::OtherReply}, {S::ShowingGps, A::AnswerUpload}},
        {{S::WaitingForUpload, H::AnswerDeadline}, {S::ShowingGps, A::UploadNotConfirmed}},
        {{S::WaitingForUpload, H::PortLost}, {S::Searching, A::LoseUpload}},

        {{S::ShowingGps, H::StatusOnTheLine}, {S::ShowingGps, A::ShowGpsStatus}},
        {{S::ShowingGps, H::Status}, {S::ShowingGps, A::ShowGpsStatus}},
        {{S::ShowingGps, H::StatusAndMore}, {S::ShowingGps, A::ShowGpsStatus}},
        {{S::ShowingGps, H::ListingAsked}, {S::ReceivingListing, A::RequestListing}},
        {{S::ShowingGps, H::UploadAsked}, {S::WaitingForUpload, A::WriteUpload}},
        {{S::ShowingGps, H::CommandAsked}, {S::ShowingGps, A::WriteCommand}},
        {{S::ShowingGps, H::PortLost}, {S::Searching, A::Lose}},
    };
    return steps;
}

LinkStep expectedStep(S state, H happening)
{
    const auto found = table().find({state, happening});
    if (found != table().end())
        return found->second;
    const bool command =
        happening == H::ListingAsked || happening == H::UploadAsked || happening == H::CommandAsked;
    return {state, command ? A::Refuse : A::Ignore};
}

const QByteArray kUpload = PulseText("UP");

// What each action writes.
QByteArray writtenBy(A action)
{
    switch (action) {
    case A::Handshake:
    case A::RequestListing:
        return CommandFrame(kListingRequestBody);
    case A::WriteUpload:
        return CommandFrame(kUpload);
    case A::WriteCommand:
        return CommandFrame(kGpsRequestBody);
    default:
        return {};
    }
}

// The link's signals that tell of each action.
QStringList toldBy(A action)
{
    switch (action) {
    case A::Handshake:
        return {"connected"};
    case A::EndListing:
        return {"listingEnded"};
    case A::ShowGpsStatus:
        return {"gpsStatusReceived"};
    case A::AnswerUpload:
        return {"uploadAnswered"};
    case A::UploadNotConfirmed:
        return {"uploadNotConfirmed"};
    case A::Lose:
        return {"lost"};
    case A::LoseListing:
        return {"listingCut", "lost"};
    case A::LoseUpload:
        return {"uploadNotConfirmed", "lost"};
    default:
        return {};
    }
}

// A link on the in-memory port with a device on COM1, brought to a state as a device and an
// operator do; its clock stands still until moved.
struct Bench
{
    Bench()
        : backend(new MemorySerialBackend)
        , link(backend)
    {
        link.setClock([this] { return now; });
        backend->setPorts({kPort});
    }

    void reach(S state)
    {
        if (state == S::NotStarted)
            return;
        if (state == S::SearchGaveUp) {
            backend->unplug(kPort);
            link.start();
            while (link.Timer_Connexion()->isActive())
                link.Timer_ConnexionTimer();
            return;
        }
        link.start();
        link.Timer_ConnexionTimer();
        if (state == S::Searching)
            return;
        backend->inject("##%");
        if (state == S::ReceivingListing)
            return;
        backend->inject("#" + PulseText("P1") + "%#END%");
        if (state == S::WaitingForUpload)
            link.uploadPulseText(PulseText("P2"));
    }

    // Brings the happening about; false when it cannot come about in the link's state.
    bool bringAbout(const Kind &kind)
    {
        const bool portOpen = !backend->openPort().isEmpty();
        switch (kind.happening) {
        case H::Start:
            link.start();
            return true;
        case H::SearchExhausted:
            if (!link.Timer_Connexion()->isActive())
                return false;
            while (link.Timer_Connexion()->isActive())
                link.Timer_ConnexionTimer();
            return true;
        case H::PortAppeared:
            if (!link.Timer_PortWatch()->isActive())
                return false;
            backend->plugIn(kPort);
            link.Timer_PortWatchTimer();
            return true;
        case H::ListingAsked:
            link.requestListing();
            return true;
        case H::UploadAsked:
            link.uploadPulseText(kUpload);
            return true;
        case H::CommandAsked:
            link.requestGpsStatus();
            return true;
        case H::AnswerDeadline:
            if (!link.pendingUpload())
                return false;
            now = link.pendingUpload()->deadline;
            link.checkAnswerDeadline();
            return true;
        case H::PortLost:
            if (!portOpen)
                return false;
            backend->unplug();
            return true;
        default:
            break;
        }
        // A reply reaches the link only on an open port.
        if (!portOpen)
            return false;
        if (!kind.onTheWire && link.pendingUpload())
            now = link.pendingUpload()->reachesDevice;
        backend->inject("#" + kind.reply + "%");
        return true;
    }

    // Everything written since the last call, without the probes of the search's ticks.
    QByteArray takeWritten()
    {
        QByteArray written = backend->takeWritten(kPort);
        return written.replace(CommandFrame(kProbeBody), QByteArray());
    }

    MemorySerialBackend *backend; // owned by the link's serial component
    DeviceLink link;
    LinkTime now {};
};

const char *stateName(S state)
{
    static const char *const names[] = {"not started",        "searching",
                                        "receiving listing",  "waiting for upload",
                                        "showing GPS (idle)", "search gave up"};
    return names[int(state)];
}

} // namespace

class LinkStateMachineTest : public QObject
{
    Q_OBJECT
private slots:
    void everyStateAndEvent_data();
    void everyStateAndEvent();
    void wireTimeIsTenBitsAByteAt56000();
    void statusIsNoAnswerUntilTheWholeUploadCanHaveArrived();
};

void LinkStateMachineTest::everyStateAndEvent_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("kind");
    for (int state = 0; state <= int(S::SearchGaveUp); ++state) {
        for (int kind = 0; kind < kinds().size(); ++kind)
            QTest::addRow("%s, %s", stateName(S(state)), kinds()[kind].name) << state << kind;
    }
}

void LinkStateMachineTest::everyStateAndEvent()
{
    QFETCH(int, state);
    QFETCH(int, kind);
    const S from = S(state);
    const Kind &event = kinds()[kind];
    const LinkStep expected = expectedStep(from, event.happening);

    const LinkStep step = NextLinkStep(from, event.event, event.reply, event.onTheWire);
    QCOMPARE(step.next, expected.next);
    QCOMPARE(step.action, expected.action);

    Bench bench;
    bench.reach(from);
    QCOMPARE(bench.link.state(), from);
    bench.takeWritten();
    QSignalSpy connected(&bench.link, &DeviceLink::connected);
    QSignalSpy listingEnded(&bench.link, &DeviceLink::listingEnded);
    QSignalSpy gps(&bench.link, &DeviceLink::gpsStatusReceived);
    QSignalSpy answered(&bench.link, &DeviceLink::uploadAnswered);
    QSignalSpy notConfirmed(&bench.link, &DeviceLink::uploadNotConfirmed);
    QSignalSpy cut(&bench.link, &DeviceLink::listingCut);
    QSignalSpy lost(&bench.link, &DeviceLink::lost);
    if (!bench.bringAbout(event))
        return;
    const std::pair<const char *, const QSignalSpy *> spies[] = {
        {"connected", &connected},
        {"listingEnded", &listingEnded},
        {"gpsStatusReceived", &gps},
        {"uploadAnswered", &answered},
        {"uploadNotConfirmed", &notConfirmed},
        {"listingCut", &cut},
        {"lost", &lost}};
    QStringList told;
    for (const auto &[name, spy] : spies) {
        if (!spy->isEmpty())
            told << QString::fromLatin1(name);
    }
    QCOMPARE(bench.link.state(), expected.next);
    QCOMPARE(bench.takeWritten(), writtenBy(expected.action));
    QCOMPARE(told, toldBy(expected.action));
    // An upload waits in its own state, and only there.
    QCOMPARE(bench.link.pendingUpload().has_value(), expected.next == S::WaitingForUpload);
}

void LinkStateMachineTest::wireTimeIsTenBitsAByteAt56000()
{
    QCOMPARE(WireTime(0), LinkTime(0));
    // 10 bits at 56000 bit/s: 178.57 us, never less.
    QCOMPARE(WireTime(1), LinkTime(179));
    QCOMPARE(WireTime(5600), LinkTime(1'000'000));
    QCOMPARE(WireTime(2802), LinkTime(500'358));
}

void LinkStateMachineTest::statusIsNoAnswerUntilTheWholeUploadCanHaveArrived()
{
    Bench bench;
    bench.reach(S::ShowingGps);
    // A GPS request still on the line delays the upload behind it.
    bench.now = LinkTime(10'000);
    QVERIFY(bench.link.requestGpsStatus());
    QVERIFY(bench.link.uploadPulseText(kUpload));
    const PendingUpload pending = *bench.link.pendingUpload();
    QCOMPARE(pending.text, kUpload);
    QCOMPARE(pending.reachesDevice,
             LinkTime(10'000) + WireTime(3) + WireTime(CommandFrame(kUpload).size()));
    QCOMPARE(pending.deadline, pending.reachesDevice + DeviceLink::kAnswerTimeout);

    QSignalSpy answered(&bench.link, &DeviceLink::uploadAnswered);
    bench.now = pending.reachesDevice - LinkTime(1);
    bench.backend->inject("#-%");
    QCOMPARE(bench.link.state(), S::WaitingForUpload);
    bench.now = pending.reachesDevice;
    bench.backend->inject("#-%");
    QCOMPARE(bench.link.state(), S::ShowingGps);
    QCOMPARE(answered.size(), 1);
    QCOMPARE(answered[0][0].toByteArray(), QByteArray("-"));
}

QTEST_GUILESS_MAIN(LinkStateMachineTest)
#include "tst_link_state_machine.moc"
