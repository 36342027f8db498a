#include "link/link_state_machine.h"

#include "core/protocol/device_commands.h"
#include "core/protocol/text_kind.h"

#include <QCoreApplication>

namespace {

LinkStep replyStep(LinkState state, const QByteArray &reply, LinkContext context)
{
    const LinkStep stay {state, LinkAction::Ignore};
    const bool status = IsGpsStatusAlone(reply);
    switch (state) {
    case LinkState::Searching:
        return IsProbeAnswer(reply) ? LinkStep {LinkState::ReceivingListing, LinkAction::Handshake}
                                    : stay;
    case LinkState::ReceivingListing:
        if (reply == kListingEnd)
            return {LinkState::ShowingGps, LinkAction::EndListing};
        // A status is no text of the device: it would take one of the store's places.
        if (status)
            return {state, LinkAction::ShowGpsStatus};
        // The listing that follows an unconfirmed upload holds texts; anything else is that
        // upload's answer come late.
        if (context.answerMayComeLate && !IsPulseLine(reply) && !IsEventLine(reply))
            return {state, LinkAction::LateAnswer};
        return {state, LinkAction::KeepListingLine};
    case LinkState::WaitingForUpload:
        // A status is what the receiver reports, never an answer; and nothing read before the
        // upload can have reached the device answers it.
        if (status)
            return {state, LinkAction::ShowGpsStatus};
        if (context.replyBeforeUploadArrived)
            return stay;
        return {LinkState::ShowingGps, LinkAction::AnswerUpload};
    case LinkState::ShowingGps:
        if (GpsStateFromReply(reply))
            return {state, LinkAction::ShowGpsStatus};
        return context.answerMayComeLate ? LinkStep {state, LinkAction::LateAnswer} : stay;
    case LinkState::NotStarted:
    case LinkState::SearchGaveUp:
        break;
    }
    return stay;
}

} // namespace

LinkStep NextLinkStep(LinkState state, LinkEvent event, const QByteArray &reply,
                      LinkContext context)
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
    case LinkEvent::SearchAgain:
        return state == LinkState::Searching || state == LinkState::SearchGaveUp
                || state == LinkState::NotStarted
            ? LinkStep {LinkState::Searching, LinkAction::StartSearch}
            : stay;
    case LinkEvent::RestingProbeDue:
        return state == LinkState::SearchGaveUp
            ? LinkStep {LinkState::Searching, LinkAction::ProbeOnce}
            : stay;
    case LinkEvent::Reply:
        return reply.isEmpty() ? stay : replyStep(state, reply, context);
    case LinkEvent::ListingAsked:
        return idle ? LinkStep {LinkState::ReceivingListing, LinkAction::RequestListing} : refuse;
    case LinkEvent::UploadAsked:
    case LinkEvent::CommandAsked:
        if (!idle)
            return refuse;
        if (context.uploadInDoubt)
            return {LinkState::ReceivingListing, LinkAction::ListFirst};
        return event == LinkEvent::UploadAsked
            ? LinkStep {LinkState::WaitingForUpload, LinkAction::WriteUpload}
            : LinkStep {state, LinkAction::WriteCommand};
    case LinkEvent::AnswerDeadline:
        return state == LinkState::WaitingForUpload
            ? LinkStep {LinkState::ReceivingListing, LinkAction::UploadNotConfirmed}
            : stay;
    case LinkEvent::ListingStalled:
        return state == LinkState::ReceivingListing
            ? LinkStep {LinkState::ShowingGps, LinkAction::CutListing}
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
