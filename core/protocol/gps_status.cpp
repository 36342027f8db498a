#include "core/protocol/gps_status.h"

namespace {
constexpr struct
{
    GpsState state;
    char character;
} kGpsCharacters[] = {
    {GpsState::Received, '+'},
    {GpsState::Awaiting, '-'},
    {GpsState::Update, '@'},
    {GpsState::Almanach, '*'},
};
} // namespace

std::optional<GpsState> GpsStateFromReply(const QByteArray &body)
{
    if (body.isEmpty())
        return std::nullopt;
    for (const auto &gps : kGpsCharacters) {
        if (body.front() == gps.character)
            return gps.state;
    }
    return std::nullopt;
}

QByteArray GpsStatusReply(GpsState state)
{
    for (const auto &gps : kGpsCharacters) {
        if (gps.state == state)
            return QByteArray(1, gps.character);
    }
    return {};
}
