/*
 * Maps the four GPS states to their reply characters in one table, which is searched in both
 * directions by a linear scan.
 */
#include "core/protocol/gps_status.h"

namespace {
// Each state has exactly one entry and each character belongs to one state, so both lookups are
// unambiguous.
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
    // Checked first, because front() needs a non-empty array.
    if (body.isEmpty())
        return std::nullopt;
    for (const auto &gps : kGpsCharacters) {
        // Only the first byte decides, so "+xyz" reports Received.
        if (body.front() == gps.character)
            return gps.state;
    }
    return std::nullopt;
}

bool IsGpsStatusAlone(const QByteArray &body)
{
    // "+" passes and "+x" does not.
    return body.size() == 1 && GpsStateFromReply(body).has_value();
}

QByteArray GpsStatusReply(GpsState state)
{
    for (const auto &gps : kGpsCharacters) {
        if (gps.state == state)
            return QByteArray(1, gps.character);
    }
    // Reached only for a value outside the four listed states.
    return {};
}
