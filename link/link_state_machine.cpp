#include "link/link_state_machine.h"

#include "core/protocol/device_commands.h"

#include <QCoreApplication>

namespace {

LinkStep replyStep(LinkState state, const QByteArray &reply, bool uploadOnTheWire)
{
    const LinkStep stay {state, LinkAction::Ignore};
    switch (state) {
    case LinkState::Searching:
        return IsProbeAnswer(reply) ? LinkStep {LinkState::ReceivingListing, LinkAction::Handshake}
                                    : stay;
    case LinkState::ReceivingListing:
        if (reply == kListingEnd)
            return {LinkState::ShowingGps, LinkAction::EndListing};
        // A status is no text of the device: it would take one of the store's places.
        if (IsGpsStatusAlone(reply))
            return {state, LinkAction::ShowGpsStatus};
        return {state, LinkAction::KeepListingLine};
    case LinkState::WaitingForUpload:
        // A status that comes while the upload is still on the line cannot be its answer.
        if (uploadOnTheWire && IsGpsStatusAlone(reply))
            return {state, LinkAction::ShowGpsStatus};
        return {LinkState::ShowingGps, LinkAction::AnswerUpload};
    case LinkState::ShowingGps:
        return GpsStateFromReply(reply) ? LinkStep {state, LinkAction::ShowGpsStatus} : stay;
    case LinkState::NotStarted:
    case LinkState::SearchGaveUp:
        break;
    }
    return stay;
}

} // namespace

LinkStep NextLinkStep(LinkState state, LinkEvent event, const QByteArray &reply,
                      bool uploadOnTheWire)
{
    const LinkStep stay {state, LinkAction::Ignore};
    const bool idle = state == LinkState::ShowingGps;
    const LinkStep refuse {state, LinkAction::Refuse};
    switch (event) {
    case LinkEvent::Start:
        return state == LinkState::NotStarted
            ? LinkStep {LinkState::Searching, LinkAction::StartSearch}
            : stay;
    case LinkEvent::SearchExhausted:
        return state == LinkState::Searching
            ? LinkStep {LinkState::SearchGaveUp, LinkAction::WatchPorts}
            : stay;
    case LinkEvent::PortAppeared:
        return state == LinkState::SearchGaveUp
            ? LinkStep {LinkState::Searching, LinkAction::StartSearch}
            : stay;
    case LinkEvent::Reply:
        return reply.isEmpty() ? stay : replyStep(state, reply, uploadOnTheWire);
    case LinkEvent::ListingAsked:
        return idle ? LinkStep {LinkState::ReceivingListing, LinkAction::RequestListing} : refuse;
    case LinkEvent::UploadAsked:
        return idle ? LinkStep {LinkState::WaitingForUpload, LinkAction::WriteUpload} : refuse;
    case LinkEvent::CommandAsked:
        return idle ? LinkStep {state, LinkAction::WriteCommand} : refuse;
    case LinkEvent::AnswerDeadline:
        return state == LinkState::WaitingForUpload
            ? LinkStep {LinkState::ShowingGps, LinkAction::UploadNotConfirmed}
            : stay;
    case LinkEvent::PortLost:
        switch (state) {
        case LinkState::ReceivingListing:
            return {LinkState::Searching, LinkAction::LoseListing};
        case LinkState::WaitingForUpload:
            return {LinkState::Searching, LinkAction::LoseUpload};
        case LinkState::ShowingGps:
            return {LinkState::Searching, LinkAction::Lose};
        case LinkState::NotStarted:
        case LinkState::Searching:
        case LinkState::SearchGaveUp:
            // A port lost while it was only being tried is left behind as the search goes on.
            break;
        }
        return stay;
    }
    return stay;
}

// The program's words for the device's status characters, in the operator's language; the
// command-line companion installs no translation, so that scripts read them in English.
QString GpsStateWord(GpsState state)
{
    switch (state) {
    case GpsState::Received:
        return QCoreApplication::translate("GpsState", "Received");
    case GpsState::Awaiting:
        return QCoreApplication::translate("GpsState", "Awaiting");
    case GpsState::Update:
        return QCoreApplication::translate("GpsState", "Update");
    case GpsState::Almanach:
        return QCoreApplication::translate("GpsState", "Almanach");
    }
    return QString();
}

LinkTime WireTime(qsizetype bytes)
{
    // Rounded up: the bytes cannot have arrived any sooner.
    const qint64 bits = qint64(bytes) * kBitsPerByte;
    return LinkTime((bits * 1'000'000 + kLineBitsPerSecond - 1) / kLineBitsPerSecond);
}
