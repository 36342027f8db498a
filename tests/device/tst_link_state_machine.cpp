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

// The only port the bench's backend lists at first. reach and bringAbout unplug and plug it, and
// takeWritten reads only its bytes.
const QString kPort = QStringLiteral("COM1");

// An event as the test brings it about; replies come in the kinds the link tells apart.
enum class Happening {
    Start,
    SearchExhausted,
    PortAppeared,
    SearchAgain,
    RestingProbeDue,
    ProbeAnswer,
    ListingEnd,
    // Same body as Status, but read before the waiting upload's last byte can have reached the
    // device.
    StatusOnTheLine,
    Status,
    // A reply that begins like a status but is longer, such as "+x". The table treats it as an
    // answer to an upload, not as a status.
    StatusAndMore,
    StatusAndMoreOnTheLine,
    Text,
    OtherReply,
    OtherReplyOnTheLine,
    // An ordinary reply under kMayComeLate, so it may answer an upload that was not confirmed.
    LateReply,
    LateText,
    // No table row names it, so expectedStep makes it Ignore in every state.
    EmptyReply,
    ListingAsked,
    UploadAsked,
    CommandAsked,
    // An upload asked while an earlier one is unconfirmed. bringAbout never produces it, so only
    // NextLinkStep is checked for it.
    UploadAskedInDoubt,
    CommandAskedInDoubt,
    AnswerDeadline,
    ListingStalled,
    PortLost,
};

// One row of the event catalogue: the tag that keys the table, the row label used in test names,
// the LinkEvent handed to NextLinkStep, the reply body, and the context.
struct Kind
{
    Happening happening;
    const char *name;
    LinkEvent event;
    // Empty for every event but Reply. bringAbout frames it as "#" + body + "%" before injecting
    // it.
    QByteArray reply;
    // Lets NextLinkStep tell apart replies with the same bytes, such as "+" read before or after
    // the upload can have arrived.
    LinkContext context;
};

// No flag set: the reply is read after the upload can have arrived, nothing is in doubt, and no
// late answer is possible.
constexpr LinkContext kAfter {};
// Read before the waiting upload's last byte can have reached the device.
constexpr LinkContext kOnTheLine {true, false, false};
// After an upload was not confirmed.
constexpr LinkContext kInDoubt {false, true, true};
// Differs from kInDoubt only in its second flag. The LateReply and LateText rows use it for a
// reply that may answer an unconfirmed upload.
constexpr LinkContext kMayComeLate {false, false, true};

const QList<Kind> &kinds()
{
    // Built once. Each entry's index is the "kind" column of everyStateAndEvent_data, so inserting
    // an entry shifts row indices but not row names.
    static const QList<Kind> all {
        {Happening::Start, "start", LinkEvent::Start, {}, kAfter},
        {Happening::SearchExhausted, "search exhausted", LinkEvent::SearchExhausted, {}, kAfter},
        {Happening::PortAppeared, "port appeared", LinkEvent::PortAppeared, {}, kAfter},
        {Happening::SearchAgain, "search again", LinkEvent::SearchAgain, {}, kAfter},
        {Happening::RestingProbeDue, "resting probe due", LinkEvent::RestingProbeDue, {}, kAfter},
        {Happening::ProbeAnswer, "reply #1", LinkEvent::Reply, "#1", kAfter},
        {Happening::ListingEnd, "reply END", LinkEvent::Reply, "END", kAfter},
        {Happening::StatusOnTheLine, "reply + on the line", LinkEvent::Reply, "+", kOnTheLine},
        {Happening::Status, "reply +", LinkEvent::Reply, "+", kAfter},
        {Happening::StatusAndMore, "reply +x", LinkEvent::Reply, "+x", kAfter},
        {Happening::StatusAndMoreOnTheLine, "reply +x on the line", LinkEvent::Reply, "+x",
         kOnTheLine},
        {Happening::Text, "reply pulse text", LinkEvent::Reply, PulseText("Q"), kAfter},
        {Happening::OtherReply, "reply OK", LinkEvent::Reply, "OK", kAfter},
        {Happening::OtherReplyOnTheLine, "reply OK on the line", LinkEvent::Reply, "OK",
         kOnTheLine},
        {Happening::LateReply, "reply OK after an unconfirmed upload", LinkEvent::Reply, "OK",
         kMayComeLate},
        {Happening::LateText, "reply pulse text after an unconfirmed upload", LinkEvent::Reply,
         PulseText("Q"), kMayComeLate},
        {Happening::EmptyReply, "empty reply", LinkEvent::Reply, "", kAfter},
        {Happening::ListingAsked, "listing asked", LinkEvent::ListingAsked, {}, kAfter},
        {Happening::UploadAsked, "upload asked", LinkEvent::UploadAsked, {}, kAfter},
        {Happening::CommandAsked, "command asked", LinkEvent::CommandAsked, {}, kAfter},
        {Happening::UploadAskedInDoubt,
         "upload asked in doubt",
         LinkEvent::UploadAsked,
         {},
         kInDoubt},
        {Happening::CommandAskedInDoubt,
         "command asked in doubt",
         LinkEvent::CommandAsked,
         {},
         kInDoubt},
        {Happening::AnswerDeadline, "answer deadline", LinkEvent::AnswerDeadline, {}, kAfter},
        {Happening::ListingStalled, "listing stalled", LinkEvent::ListingStalled, {}, kAfter},
        {Happening::PortLost, "port lost", LinkEvent::PortLost, {}, kAfter},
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
    // Keyed by (state, happening). For example, Searching with reply "#1" gives ReceivingListing
    // and Handshake, which writes a listing request and signals connected.
    static const std::map<std::pair<S, H>, LinkStep> steps {
        {{S::NotStarted, H::Start}, {S::Searching, A::StartSearch}},
        {{S::NotStarted, H::SearchAgain}, {S::Searching, A::StartSearch}},
        {{S::Searching, H::SearchExhausted}, {S::SearchGaveUp, A::WatchPorts}},
        {{S::Searching, H::SearchAgain}, {S::Searching, A::StartSearch}},
        {{S::Searching, H::ProbeAnswer}, {S::ReceivingListing, A::Handshake}},
        {{S::SearchGaveUp, H::PortAppeared}, {S::Searching, A::StartSearch}},
        {{S::SearchGaveUp, H::SearchAgain}, {S::Searching, A::StartSearch}},
        {{S::SearchGaveUp, H::RestingProbeDue}, {S::Searching, A::ProbeOnce}},

        {{S::ReceivingListing, H::ProbeAnswer}, {S::ReceivingListing, A::KeepListingLine}},
        {{S::ReceivingListing, H::ListingEnd}, {S::ShowingGps, A::EndListing}},
        {{S::ReceivingListing, H::StatusOnTheLine}, {S::ReceivingListing, A::ShowGpsStatus}},
        {{S::ReceivingListing, H::Status}, {S::ReceivingListing, A::ShowGpsStatus}},
        {{S::ReceivingListing, H::StatusAndMore}, {S::ReceivingListing, A::KeepListingLine}},
        {{S::ReceivingListing, H::StatusAndMoreOnTheLine},
         {S::ReceivingListing, A::KeepListingLine}},
        {{S::ReceivingListing, H::Text}, {S::ReceivingListing, A::KeepListingLine}},
        {{S::ReceivingListing, H::OtherReply}, {S::ReceivingListing, A::KeepListingLine}},
        {{S::ReceivingListing, H::OtherReplyOnTheLine}, {S::ReceivingListing, A::KeepListingLine}},
        {{S::ReceivingListing, H::LateReply}, {S::ReceivingListing, A::LateAnswer}},
        {{S::ReceivingListing, H::LateText}, {S::ReceivingListing, A::KeepListingLine}},
        {{S::ReceivingListing, H::ListingStalled}, {S::ShowingGps, A::CutListing}},
        {{S::ReceivingListing, H::PortLost}, {S::Searching, A::LoseListing}},

        // Nothing read before the upload can have arrived answers it, and a status never does.
        {{S::WaitingForUpload, H::ProbeAnswer}, {S::ShowingGps, A::AnswerUpload}},
        {{S::WaitingForUpload, H::ListingEnd}, {S::ShowingGps, A::AnswerUpload}},
        {{S::WaitingForUpload, H::StatusOnTheLine}, {S::WaitingForUpload, A::ShowGpsStatus}},
        {{S::WaitingForUpload, H::Status}, {S::WaitingForUpload, A::ShowGpsStatus}},
        {{S::WaitingForUpload, H::StatusAndMore}, {S::ShowingGps, A::AnswerUpload}},
        {{S::WaitingForUpload, H::Text}, {S::ShowingGps, A::AnswerUpload}},
        {{S::WaitingForUpload, H::OtherReply}, {S::ShowingGps, A::AnswerUpload}},
        {{S::WaitingForUpload, H::LateReply}, {S::ShowingGps, A::AnswerUpload}},
        {{S::WaitingForUpload, H::LateText}, {S::ShowingGps, A::AnswerUpload}},
        {{S::WaitingForUpload, H::AnswerDeadline}, {S::ReceivingListing, A::UploadNotConfirmed}},
        {{S::WaitingForUpload, H::PortLost}, {S::Searching, A::LoseUpload}},

        {{S::ShowingGps, H::StatusOnTheLine}, {S::ShowingGps, A::ShowGpsStatus}},
        {{S::ShowingGps, H::Status}, {S::ShowingGps, A::ShowGpsStatus}},
        {{S::ShowingGps, H::StatusAndMore}, {S::ShowingGps, A::ShowGpsStatus}},
        {{S::ShowingGps, H::StatusAndMoreOnTheLine}, {S::ShowingGps, A::ShowGpsStatus}},
        {{S::ShowingGps, H::LateReply}, {S::ShowingGps, A::LateAnswer}},
        {{S::ShowingGps, H::LateText}, {S::ShowingGps, A::LateAnswer}},
        {{S::ShowingGps, H::ListingAsked}, {S::ReceivingListing, A::RequestListing}},
        {{S::ShowingGps, H::UploadAsked}, {S::WaitingForUpload, A::WriteUpload}},
        {{S::ShowingGps, H::CommandAsked}, {S::ShowingGps, A::WriteCommand}},
        {{S::ShowingGps, H::UploadAskedInDoubt}, {S::ReceivingListing, A::ListFirst}},
        {{S::ShowingGps, H::CommandAskedInDoubt}, {S::ReceivingListing, A::ListFirst}},
        {{S::ShowingGps, H::PortLost}, {S::Searching, A::Lose}},
    };
    return steps;
}

// Table rows win. Otherwise the state is kept: ShowingGps with ListingEnd gives {ShowingGps,
// Ignore}, and Searching with UploadAsked gives {Searching, Refuse}.
LinkStep expectedStep(S state, H happening)
{
    const auto found = table().find({state, happening});
    if (found != table().end())
        return found->second;
    const bool command = happening == H::ListingAsked || happening == H::UploadAsked
        || happening == H::CommandAsked || happening == H::UploadAskedInDoubt
        || happening == H::CommandAskedInDoubt;
    return {state, command ? A::Refuse : A::Ignore};
}

// The body every upload test sends. writtenBy and the pending-upload checks compare against its
// frame.
const QByteArray kUpload = PulseText("UP");

// What each action writes.
QByteArray writtenBy(A action)
{
    // Four actions write the same listing-request frame. Every other action, StartSearch and
    // ProbeOnce included, must leave nothing once takeWritten has dropped the probe frames.
    switch (action) {
    case A::Handshake:
    case A::RequestListing:
    case A::ListFirst:
    case A::UploadNotConfirmed:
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
    // Names are listed in the order of the spies array in everyStateAndEvent, which builds its
    // list by walking that array. For example, LoseListing must give listingCut before lost, or
    // the QCOMPARE fails.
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
    case A::CutListing:
        return {"listingCut"};
    case A::LateAnswer:
        return {"lateAnswer"};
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
    // backend is declared before link, so it is built first and can be handed to the link's
    // constructor. Swapping the two fields would pass an unset pointer.
    Bench()
        : backend(new MemorySerialBackend)
        , link(backend)
    {
        // The link reads time only through this lambda, so a test moves time by assigning
        // bench.now.
        link.setClock([this] { return now; });
        backend->setPorts({kPort});
    }

    // Drives the real link the way a device would. Searching means one connection tick has written
    // a probe; the device's answer to it gives ReceivingListing; one listing line P1 and END give
    // ShowingGps with P1 in the store; one upload gives WaitingForUpload.
    void reach(S state)
    {
        if (state == S::NotStarted)
            return;
        // With COM1 unplugged, no probe is ever answered. Ticking until the connection timer stops
        // uses up the search and leaves the link resting.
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
        // Later tests rely on this P1 line staying in the store, as in
        // aListingThatStopsUnderStatusesIsCut.
        backend->inject("#" + PulseText("P1") + "%#END%");
        if (state == S::WaitingForUpload)
            QVERIFY(link.uploadPulseText(PulseText("P2")));
    }

    // Brings the happening about; false when it cannot come about in the link's state, or
    // needs an unconfirmed upload first (a test of its own brings those about).
    bool bringAbout(const Kind &kind)
    {
        // Read before anything is brought about, so it reflects the port in the reached state.
        const bool portOpen = !backend->openPort().isEmpty();
        // These contexts need an unconfirmed upload. Returning false leaves those rows checked
        // only against NextLinkStep; anUnconfirmedUploadIsCheckedByAListing covers the real link.
        if (kind.context.uploadInDoubt || kind.context.answerMayComeLate)
            return false;
        switch (kind.happening) {
        case H::Start:
            link.start();
            return true;
        // Only while the connection timer runs, that is in Searching. Ticking until it stops
        // exhausts the search.
        case H::SearchExhausted:
            if (!link.Timer_Connexion()->isActive())
                return false;
            while (link.Timer_Connexion()->isActive())
                link.Timer_ConnexionTimer();
            return true;
        // Only while the port watch runs. COM1 was unplugged by reach, so plugging it in makes it
        // appear on the next watch tick.
        case H::PortAppeared:
            if (!link.Timer_PortWatch()->isActive())
                return false;
            backend->plugIn(kPort);
            link.Timer_PortWatchTimer();
            return true;
        case H::ListingAsked:
            link.requestListing();
            return true;
        case H::SearchAgain:
            link.searchAgain();
            return true;
        case H::RestingProbeDue:
            if (!link.Timer_PortWatch()->isActive())
                return false;
            // The full interval exactly. aDeviceSilentDuringTheSearchIsFoundWhileItRests shows
            // that one microsecond less writes nothing.
            now += DeviceLink::kRestingProbeInterval;
            link.Timer_PortWatchTimer();
            return true;
        case H::UploadAsked:
            // A refusal in the wrong state is the expected outcome, and is judged through the
            // state, the bytes written and the signals instead.
            static_cast<void>(link.uploadPulseText(kUpload));
            return true;
        case H::CommandAsked:
            link.requestGpsStatus();
            return true;
        case H::ListingStalled:
            if (link.state() != S::ReceivingListing)
                return false;
            // Silence is measured on the link's clock, so moving now by kListingSilence is enough
            // to make the check cut the listing.
            now += DeviceLink::kListingSilence;
            link.checkListingDeadline();
            return true;
        case H::AnswerDeadline:
            if (!link.pendingUpload())
                return false;
            // Exactly the deadline, which the link already treats as passed.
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
        // Replies not marked "on the line" are read at reachesDevice. In WaitingForUpload now
        // stays 0 otherwise, which is earlier than reachesDevice by at least the upload frame's
        // wire time, so those replies count as read before arrival.
        if (!kind.context.replyBeforeUploadArrived && link.pendingUpload())
            now = link.pendingUpload()->reachesDevice;
        backend->inject("#" + kind.reply + "%");
        return true;
    }

    // Everything written since the last call, without the probes of the search's ticks.
    QByteArray takeWritten()
    {
        // Every probe frame is removed, wherever it falls, so the connection timer's ticks never
        // show up in the comparison.
        QByteArray written = backend->takeWritten(kPort);
        return written.replace(CommandFrame(kProbeBody), QByteArray());
    }

    MemorySerialBackend *backend; // owned by the link's serial component
    DeviceLink link;
    // Starts at zero and counts microseconds, as WireTime(1) == LinkTime(179) shows.
    LinkTime now {};
};

// Indexed by the enum's integer value, so the names must follow LinkState's order, with
// SearchGaveUp last as the data loop assumes.
const char *stateName(S state)
{
    static const char *const names[] = {"not started",        "searching",
                                        "receiving listing",  "waiting for upload",
                                        "showing GPS (idle)", "search gave up"};
    return names[int(state)];
}

} // namespace

// QTest runs each slot with a fresh Bench, so no test depends on another's state.
class LinkStateMachineTest : public QObject
{
    Q_OBJECT
private slots:
    // QTest fills the rows from each _data slot and then runs the matching slot once per row.
    void everyStateAndEvent_data();
    void everyStateAndEvent();
    void wireTimeIsTenBitsAByteAt56000();
    void theUploadWaitsBehindWhatIsOnTheLine();
    void theAnswerRule_data();
    void theAnswerRule();
    void aReplyIsTimedWhenReadNotWhenHandled();
    void anUnconfirmedUploadIsCheckedByAListing_data();
    void anUnconfirmedUploadIsCheckedByAListing();
    void aListingThatStopsUnderStatusesIsCut();
    void aFailedWriteFailsTheCommandAtOnce();
    void aDeviceSilentDuringTheSearchIsFoundWhileItRests();
    void aPortWhoseCtsTurnsOnIsProbedAtOnceWhileItRests();
};

// Gives 6 states by 25 kinds, 150 rows, named like "searching, reply #1". The enums travel as
// ints.
void LinkStateMachineTest::everyStateAndEvent_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("kind");
    for (int state = 0; state <= int(S::SearchGaveUp); ++state) {
        for (int kind = 0; kind < kinds().size(); ++kind)
            QTest::addRow("%s, %s", stateName(S(state)), kinds()[kind].name) << state << kind;
    }
}

// Each row checks NextLinkStep against the table. The real link is checked only where bringAbout
// can produce the event.
void LinkStateMachineTest::everyStateAndEvent()
{
    QFETCH(int, state);
    QFETCH(int, kind);
    const S from = S(state);
    const Kind &event = kinds()[kind];
    const LinkStep expected = expectedStep(from, event.happening);

    const LinkStep step = NextLinkStep(from, event.event, event.reply, event.context);
    QCOMPARE(step.next, expected.next);
    QCOMPARE(step.action, expected.action);

    Bench bench;
    bench.reach(from);
    QCOMPARE(bench.link.state(), from);
    // Drains what reaching the state wrote, so only the event's own bytes are compared.
    bench.takeWritten();
    // Spies start after reach, so signals sent on the way there, such as connected, are not
    // counted.
    QSignalSpy connected(&bench.link, &DeviceLink::connected);
    QSignalSpy listingEnded(&bench.link, &DeviceLink::listingEnded);
    QSignalSpy gps(&bench.link, &DeviceLink::gpsStatusReceived);
    QSignalSpy answered(&bench.link, &DeviceLink::uploadAnswered);
    QSignalSpy notConfirmed(&bench.link, &DeviceLink::uploadNotConfirmed);
    QSignalSpy cut(&bench.link, &DeviceLink::listingCut);
    QSignalSpy late(&bench.link, &DeviceLink::lateAnswer);
    QSignalSpy lost(&bench.link, &DeviceLink::lost);
    // The row passes on the transition-function check alone.
    if (!bench.bringAbout(event))
        return;
    const std::pair<const char *, const QSignalSpy *> spies[] = {
        {"connected", &connected},
        {"listingEnded", &listingEnded},
        {"gpsStatusReceived", &gps},
        {"uploadAnswered", &answered},
        {"uploadNotConfirmed", &notConfirmed},
        {"listingCut", &cut},
        {"lateAnswer", &late},
        {"lost", &lost}};
    QStringList told;
    // Records only whether a signal fired, not how often, in the array's order.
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

// Rounding is up and applies to the total, not to each byte. One byte is 10/56000 s = 178.57 us,
// giving 179. 5600 bytes are 56000 bits, exactly 1 s. 2802 bytes are 28020 bits, or 500357.14 us,
// giving 500358.
void LinkStateMachineTest::wireTimeIsTenBitsAByteAt56000()
{
    QCOMPARE(WireTime(0), LinkTime(0));
    // 10 bits at 56000 bit/s: 178.57 us, never less.
    QCOMPARE(WireTime(1), LinkTime(179));
    QCOMPARE(WireTime(5600), LinkTime(1'000'000));
    QCOMPARE(WireTime(2802), LinkTime(500'358));
}

// The upload's arrival is counted from the moment it is written, 10'000 us, plus the 3 bytes still
// ahead of it on the line, plus its own frame.
void LinkStateMachineTest::theUploadWaitsBehindWhatIsOnTheLine()
{
    Bench bench;
    bench.reach(S::ShowingGps);
    bench.now = LinkTime(10'000);
    QVERIFY(bench.link.requestGpsStatus());
    const LinkOutcome sent = bench.link.uploadPulseText(kUpload);
    QVERIFY(sent);
    const PendingUpload pending = *bench.link.pendingUpload();
    QCOMPARE(pending.id, sent.id);
    QCOMPARE(pending.text, kUpload);
    QCOMPARE(pending.reachesDevice,
             LinkTime(10'000) + WireTime(3) + WireTime(CommandFrame(kUpload).size()));
    // The answer timeout runs from arrival at the device, not from writing.
    QCOMPARE(pending.deadline, pending.reachesDevice + DeviceLink::kAnswerTimeout);
}

// readAtUs is relative to reachesDevice, so -1 is one microsecond early. Statuses never answer at
// any time. Other bodies, "-x" included, answer only when read at or after arrival.
void LinkStateMachineTest::theAnswerRule_data()
{
    QTest::addColumn<QByteArray>("body");
    // When the reply's bytes are read, from the moment the upload's last byte can have
    // reached the device.
    QTest::addColumn<qint64>("readAtUs");
    QTest::addColumn<bool>("answers");
    QTest::addColumn<bool>("shownAsStatus");

    const QList<QByteArray> statuses {"+", "-", "@", "*"};
    for (const QByteArray &status : statuses) {
        QTest::addRow("%s just before", status.constData())
            << status << qint64(-1) << false << true;
        QTest::addRow("%s just after", status.constData()) << status << qint64(0) << false << true;
        QTest::addRow("%s long after", status.constData())
            << status << qint64(4'000'000) << false << true;
    }
    QTest::newRow("OK just before") << QByteArray("OK") << qint64(-1) << false << false;
    QTest::newRow("OK much before") << QByteArray("OK") << qint64(-20'000) << false << false;
    QTest::newRow("OK just after") << QByteArray("OK") << qint64(0) << true << false;
    QTest::newRow("-x just before") << QByteArray("-x") << qint64(-1) << false << false;
    QTest::newRow("-x after") << QByteArray("-x") << qint64(0) << true << false;
    QTest::newRow("END after") << QByteArray("END") << qint64(10) << true << false;
    QTest::newRow("a pulse text after") << PulseText("Q") << qint64(10) << true << false;
}

void LinkStateMachineTest::theAnswerRule()
{
    QFETCH(QByteArray, body);
    QFETCH(qint64, readAtUs);
    QFETCH(bool, answers);
    QFETCH(bool, shownAsStatus);

    Bench bench;
    bench.reach(S::ShowingGps);
    const LinkOutcome sent = bench.link.uploadPulseText(kUpload);
    QVERIFY(sent);
    const LinkTime reaches = bench.link.pendingUpload()->reachesDevice;
    QSignalSpy answered(&bench.link, &DeviceLink::uploadAnswered);
    QSignalSpy gps(&bench.link, &DeviceLink::gpsStatusReceived);
    // Set before injecting, because the link stamps a reply with the clock at the moment it is
    // read.
    bench.now = reaches + LinkTime(readAtUs);
    bench.backend->inject("#" + body + "%");
    QCOMPARE(answered.size(), answers ? 1 : 0);
    QCOMPARE(gps.size(), shownAsStatus ? 1 : 0);
    QCOMPARE(bench.link.state(), answers ? S::ShowingGps : S::WaitingForUpload);
    if (answers) {
        // uploadAnswered carries the upload's id, then the body.
        QCOMPARE(answered[0][0].value<UploadId>(), sent.id);
        QCOMPARE(answered[0][1].toByteArray(), body);
        return;
    }
    // Not the answer: the one that follows is.
    bench.now = reaches + LinkTime(20);
    bench.backend->inject("#OK%");
    QCOMPARE(answered.size(), 1);
    QCOMPARE(answered[0][0].value<UploadId>(), sent.id);
}

// Both packets of one inject are read at reaches - 100. The first packet's handler moves the clock
// past arrival, but the "OK" behind it keeps its earlier read time and does not answer.
void LinkStateMachineTest::aReplyIsTimedWhenReadNotWhenHandled()
{
    Bench bench;
    bench.reach(S::ShowingGps);
    QVERIFY(bench.link.uploadPulseText(kUpload));
    const LinkTime reaches = bench.link.pendingUpload()->reachesDevice;
    // The first packet's handler takes long enough for the upload to arrive; the second was
    // read with it, before.
    connect(&bench.link, &DeviceLink::packetReceived, &bench.link,
            [&bench, reaches] { bench.now = reaches + LinkTime(1000); });
    QSignalSpy answered(&bench.link, &DeviceLink::uploadAnswered);
    bench.now = reaches - LinkTime(100);
    bench.backend->inject("#+%#OK%");
    QCOMPARE(answered.size(), 0);
    // The handler still sets now to reaches + 1000 on each packet, so this "OK" is read after
    // arrival and answers.
    bench.backend->inject("#OK%");
    QCOMPARE(answered.size(), 1);
}

void LinkStateMachineTest::anUnconfirmedUploadIsCheckedByAListing_data()
{
    QTest::addColumn<QByteArray>("listed");
    QTest::addColumn<bool>("held");
    QTest::newRow("held") << kUpload << true;
    QTest::newRow("not held") << PulseText("P1") << false;
}

// The deadline passes unanswered, and the link lists. The device then sends a late "OK", the
// listed text and END, and uploadChecked tells whether the listing holds the upload.
void LinkStateMachineTest::anUnconfirmedUploadIsCheckedByAListing()
{
    QFETCH(QByteArray, listed);
    QFETCH(bool, held);
    Bench bench;
    bench.reach(S::ShowingGps);
    const LinkOutcome sent = bench.link.uploadPulseText(kUpload);
    QVERIFY(sent);
    QSignalSpy notConfirmed(&bench.link, &DeviceLink::uploadNotConfirmed);
    QSignalSpy checked(&bench.link, &DeviceLink::uploadChecked);
    QSignalSpy late(&bench.link, &DeviceLink::lateAnswer);
    // Drops the upload frame, so only what the missed deadline writes is compared.
    bench.takeWritten();
    bench.now = bench.link.pendingUpload()->deadline;
    bench.link.checkAnswerDeadline();
    QCOMPARE(notConfirmed.size(), 1);
    QCOMPARE(notConfirmed[0][0].value<UploadId>(), sent.id);
    // Nothing else goes out before the device has told what it holds.
    QCOMPARE(bench.link.state(), S::ReceivingListing);
    QCOMPARE(bench.takeWritten(), CommandFrame(kListingRequestBody));
    // While the check runs, commands are refused and nothing is written.
    QCOMPARE(bench.link.requestGpsStatus().written(), false);
    // The answer, come late, is no listing line.
    bench.backend->inject("#OK%#" + listed + "%#END%");
    QCOMPARE(late.size(), 1);
    QCOMPARE(checked.size(), 1);
    QCOMPARE(checked[0][0].value<UploadId>(), sent.id);
    QCOMPARE(checked[0][1].toBool(), held);
    // The new listing replaces the P1 line from reach, leaving one line.
    QCOMPARE(bench.link.store().LineCount(), 1);
    QCOMPARE(bench.link.store().ReceivedLines()[1], listed);
    QVERIFY(!bench.link.isUploadInDoubt());
    QVERIFY(bench.link.requestGpsStatus());
}

// Starts a listing, receives one line P9, then a status every second for five seconds with a
// deadline check after each. Statuses do not reset the silence, so the cut must come within these
// five seconds.
void LinkStateMachineTest::aListingThatStopsUnderStatusesIsCut()
{
    Bench bench;
    bench.reach(S::ShowingGps);
    QVERIFY(bench.link.requestListing());
    QSignalSpy cut(&bench.link, &DeviceLink::listingCut);
    bench.backend->inject("#" + PulseText("P9") + "%");
    // Statuses keep coming: they do not hold the listing open.
    for (int second = 1; second <= 5; ++second) {
        bench.now += std::chrono::seconds(1);
        bench.backend->inject("#+%");
        bench.link.checkListingDeadline();
    }
    QCOMPARE(cut.size(), 1);
    QCOMPARE(bench.link.state(), S::ShowingGps);
    QVERIFY(!bench.link.listingCutReason().isEmpty());
    // The copy before stays.
    QCOMPARE(bench.link.store().pulseNames(), QStringList {QStringLiteral("P1")});
}

void LinkStateMachineTest::aFailedWriteFailsTheCommandAtOnce()
{
    Bench bench;
    bench.reach(S::ShowingGps);
    QSignalSpy written(&bench.link, &DeviceLink::commandWritten);
    // Every write now fails: both the pulse test and the upload must report failure at once, the
    // upload with id 0.
    bench.backend->setWriteFails(true);
    const LinkOutcome fired = bench.link.testPulse("P1");
    QVERIFY(!fired);
    QVERIFY(!fired.refusal.isEmpty());
    const LinkOutcome sent = bench.link.uploadPulseText(kUpload);
    QVERIFY(!sent);
    QCOMPARE(sent.id, UploadId(0));
    // Nothing taken, nothing told as sent, and nothing awaited.
    QCOMPARE(written.size(), 0);
    QCOMPARE(bench.link.state(), S::ShowingGps);
    QVERIFY(!bench.link.pendingUpload());
}

// COM1 is plugged in, but the device answers no probe, so ticking until the connection timer stops
// leaves the link resting.
void LinkStateMachineTest::aDeviceSilentDuringTheSearchIsFoundWhileItRests()
{
    Bench bench;
    bench.link.start();
    // Ten passes without an answer: the search rests.
    while (bench.link.Timer_Connexion()->isActive())
        bench.link.Timer_ConnexionTimer();
    QCOMPARE(bench.link.state(), S::SearchGaveUp);
    bench.backend->takeWritten(kPort);
    // Resting, it writes nothing until its slow look is due.
    bench.now += DeviceLink::kRestingProbeInterval - LinkTime(1);
    bench.link.Timer_PortWatchTimer();
    QCOMPARE(bench.link.state(), S::SearchGaveUp);
    bench.now += LinkTime(1);
    bench.link.Timer_PortWatchTimer();
    QCOMPARE(bench.link.state(), S::Searching);
    bench.link.Timer_ConnexionTimer();
    // Read straight from the backend, not through takeWritten, so the probe frame is kept.
    QCOMPARE(bench.backend->takeWritten(kPort), CommandFrame(kProbeBody));
    bench.backend->inject("##%");
    QCOMPARE(bench.link.state(), S::ReceivingListing);
}

// COM1's CTS is off during the search, and COM2 takes the probes without answering.
void LinkStateMachineTest::aPortWhoseCtsTurnsOnIsProbedAtOnceWhileItRests()
{
    Bench bench;
    const QString other = QStringLiteral("COM2");
    bench.backend->setPorts({kPort, other});
    bench.backend->setClearToSend(kPort, false);
    bench.link.start();
    while (bench.link.Timer_Connexion()->isActive())
        bench.link.Timer_ConnexionTimer();
    QCOMPARE(bench.link.state(), S::SearchGaveUp);
    bench.backend->takeWritten(kPort);
    bench.backend->takeWritten(other);
    // Cleared so that only the next watch tick's port events are compared.
    bench.backend->clearEvents();
    // Resting with CTS still off: the port is looked at, nothing is written, and the port
    // that took the probe without answering is left alone.
    bench.link.Timer_PortWatchTimer();
    QCOMPARE(bench.link.state(), S::SearchGaveUp);
    QCOMPARE(bench.backend->events(),
             QStringList({QStringLiteral("open COM1"), QStringLiteral("close COM1")}));
    // The clock never moves here, so turning CTS on triggers the probe without waiting for
    // kRestingProbeInterval.
    bench.backend->setClearToSend(kPort, true);
    bench.link.Timer_PortWatchTimer();
    QCOMPARE(bench.link.state(), S::Searching);
    bench.link.Timer_ConnexionTimer();
    QCOMPARE(bench.backend->takeWritten(kPort), CommandFrame(kProbeBody));
    bench.backend->inject("##%");
    QCOMPARE(bench.link.state(), S::ReceivingListing);
    // The new search probes only COM1, the port whose CTS turned on.
    QVERIFY(bench.backend->takeWritten(other).isEmpty());
}

// QTEST_GUILESS_MAIN provides main without a GUI. The Q_OBJECT class lives in this .cpp, which is
// why its moc output is included on the next line.
QTEST_GUILESS_MAIN(LinkStateMachineTest)
#include "tst_link_state_machine.moc"
