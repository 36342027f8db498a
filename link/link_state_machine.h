#pragma once

#include "core/protocol/gps_status.h"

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
    // A non-empty reply body.
    Reply,
    ListingAsked,
    UploadAsked,
    // A command that awaits no answer: the GPS request, erase, test.
    CommandAsked,
    // The upload waiting has had no answer within its time-out.
    AnswerDeadline,
    PortLost,
};

// What the link does on an event, besides moving to the next state.
enum class LinkAction {
    Ignore,
    // A command that is not written.
    Refuse,
    StartSearch,
    WatchPorts,
    // The search ends on the device's port; its listing is asked for.
    Handshake,
    // The listing is asked for again.
    RequestListing,
    KeepListingLine,
    // The new copy replaces the windows' copy.
    EndListing,
    ShowGpsStatus,
    WriteUpload,
    WriteCommand,
    AnswerUpload,
    // No answer in time: the upload is not confirmed.
    UploadNotConfirmed,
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

// The one place where the link's state changes. A reply is read by its body; uploadOnTheWire
// tells that an upload waits whose last byte cannot have reached the device yet.
LinkStep NextLinkStep(LinkState state, LinkEvent event, const QByteArray &reply = {},
                      bool uploadOnTheWire = false);

// "Received", "Awaiting", "Update" or "Almanach".
QString GpsStateWord(GpsState state);

// Time on the link's steady clock.
using LinkTime = std::chrono::microseconds;

// The line: 56000 bit/s, a start and a stop bit around each byte's eight.
inline constexpr int kLineBitsPerSecond = 56000;
inline constexpr int kBitsPerByte = 10;
// How long the bytes take on the line.
LinkTime WireTime(qsizetype bytes);

// The one upload that waits for its answer.
struct PendingUpload
{
    // The text written, without its frame.
    QByteArray text;
    // Once answered, the store's sequence is this text.
    bool isEvent = false;
    // When its last byte can have reached the device, at the earliest.
    LinkTime reachesDevice {};
    // No answer by then: not confirmed.
    LinkTime deadline {};

    bool onTheWire(LinkTime now) const { return now < reachesDevice; }
};
