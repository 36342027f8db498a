#pragma once

#include "core/protocol/gps_status.h"
#include "core/protocol/line_settings.h"

#include <QByteArray>
#include <QString>
#include <chrono>
#include <optional>

// What the link is doing, and so how the next packet from the device is read.
enum class LinkState {
    // The link has not been started: no port is tried.
    NotStarted,
    // The ports are tried one after the other; the answer to the probe ends the search.
    Searching,
    // The device sends its texts until "END", into a new copy of its listing.
    ReceivingListing,
    // An upload is written; its answer, or its deadline, is awaited.
    WaitingForUpload,
    // Idle: replies are the state of the device's GPS receiver; commands may be written.
    ShowingGps,
    // The search gave up; the ports are watched, and one that appears starts it again.
    SearchGaveUp,
};

// What happens to the link: the device's replies, the operator's commands, its own timers.
enum class LinkEvent {
    Start,
    // Every port was tried for the last pass without an answer.
    SearchExhausted,
    // A watched port appeared or came back.
    PortAppeared,
    // The operator asks for the search again.
    SearchAgain,
    // While the search rests, the slow look at the kept ports is due.
    RestingProbeDue,
    // A non-empty reply body.
    Reply,
    ListingAsked,
    UploadAsked,
    // A command that awaits no answer: the GPS request, erase, test.
    CommandAsked,
    // The upload waiting has had no answer within its time-out.
    AnswerDeadline,
    // The listing under way has sent no line within its time-out.
    ListingStalled,
    PortLost,
};

// What the link does on an event, besides moving to the next state.
enum class LinkAction {
    Ignore,
    // A command that is not written.
    Refuse,
    StartSearch,
    // One pass over the kept ports, then rest again.
    ProbeOnce,
    WatchPorts,
    // The search ends on the device's port; its listing is asked for.
    Handshake,
    // The listing is asked for again.
    RequestListing,
    KeepListingLine,
    // The new copy replaces the windows' copy.
    EndListing,
    ShowGpsStatus,
    // A reply that answers nothing awaited: an upload's answer come after its deadline.
    LateAnswer,
    // The listing stopped coming: the copy before it stays, marked as cut.
    CutListing,
    WriteUpload,
    WriteCommand,
    AnswerUpload,
    // No answer in time: the upload is not confirmed, and the device is listed again to learn
    // what it holds.
    UploadNotConfirmed,
    // A command asked while an unconfirmed upload leaves the device's contents unknown: it is
    // refused, and the device is listed first.
    ListFirst,
    // The port went away: the search starts again.
    Lose,
    // ... during the listing: the previous complete copy stays, marked as cut.
    LoseListing,
    // ... while an upload waited: it is not confirmed.
    LoseUpload,
};

struct LinkStep
{
    LinkState next;
    LinkAction action;
};

// What, besides its state, the link knows when a reply or a command comes.
struct LinkContext
{
    // The reply was read before the waiting upload's last byte can have reached the device.
    bool replyBeforeUploadArrived = false;
    // An upload was not confirmed and no complete listing has told what the device holds since.
    bool uploadInDoubt = false;
    // An upload was not confirmed and no other upload has been written since.
    bool answerMayComeLate = false;
};

// The one place where the link's state changes. A reply is read by its body and the context.
[[nodiscard]] LinkStep NextLinkStep(LinkState state, LinkEvent event, const QByteArray &reply = {},
                                    LinkContext context = {});

// "Received", "Awaiting", "Update" or "Almanach".
QString GpsStateWord(GpsState state);

// Time on the link's steady clock.
using LinkTime = std::chrono::microseconds;

// Tells one upload from every other of the run; 0 is none.
using UploadId = quint64;

// The one upload that waits for its answer.
struct PendingUpload
{
    UploadId id = 0;
    // The text written, without its frame.
    QByteArray text;
    // Once answered, the store's sequence is this text.
    bool isEvent = false;
    // Once answered, the store's pulse entry this text replaces; none for a new pulse, the
    // sequence or a text read from a file.
    std::optional<int> pulseEntry;
    // Once answered, the text takes a new line at the end of the list.
    bool isNewPulse = false;
    // When its last byte can have reached the device, at the earliest.
    LinkTime reachesDevice {};
    // No answer by then: not confirmed.
    LinkTime deadline {};

    bool onTheWire(LinkTime now) const { return now < reachesDevice; }
};
