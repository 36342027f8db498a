/*
 * Looks up a listed pulse by name in a ListingStore and, for its length, parses that text, so that
 * a missing entry or an unreadable text both give no value.
 */
#include "core/store/listed_pulse.h"

#include "core/base/errors.h"
#include "core/pulse/pulse_text.h"
#include "core/store/listing_store.h"

std::optional<QByteArray> ListedPulseText(const ListingStore &store, const QString &name)
{
    // An unknown or empty name gives entry -1, which pulseText answers with none.
    return store.pulseText(store.pulseEntry(name));
}

std::optional<int> ListedPulseLength(const ListingStore &store, const QString &name)
{
    const std::optional<QByteArray> text = ListedPulseText(store, name);
    if (!text)
        return std::nullopt;
    PulseReading reading;
    try {
        ParsePulseText(*text, reading);
    } catch (const LuxoraError &) {
        return std::nullopt;
    }
    return reading.duration;
}
