// Any event text: a clear error or values that compose and read back unchanged.
#include "core/base/errors.h"
#include "core/sequence/event_text.h"

#include <cstdint>
#include <cstdlib>

// Each input is taken whole as one event text; a broken property aborts the run, and every other
// path returns 0.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), int(size));
    // Whatever the bytes are, the name cut from them must be a piece of the text.
    const QByteArray name = EventNameFromText(text);
    if (!text.contains(name))
        abort();
    // The result is discarded; the call only has to finish on any text.
    EventPulseName(text);

    EventReading reading;
    // A LuxoraError counts as a clear refusal and ends the input without failure.
    try {
        ParseEventText(text, reading);
    } catch (const LuxoraError &) {
        return 0;
    }
    // A parse that does not throw must have filled all five fields.
    if (!reading.date || !reading.time || !reading.pulseName || !reading.period || !reading.repeat)
        abort();
    // Values holding CR LF cannot stand on one line of a composed text.
    for (const QByteArray &value : {name, *reading.pulseName, *reading.period, *reading.repeat}) {
        // A value holding CR, LF or '<' is left out of the round trip.
        if (value.contains('\r') || value.contains('\n') || value.contains('<'))
            return 0;
    }
    // Invalid dates or times, and years outside 1000 to 9999, are also left out of the round trip.
    if (!reading.date->isValid() || !reading.time->isValid() || reading.date->year() < 1000
        || reading.date->year() > 9999)
        return 0;
    // The values are composed again and reparsed; every field and the name must come back equal.
    const QByteArray composed = ComposeEventText(
        name, *reading.date, *reading.time, *reading.pulseName, *reading.period, *reading.repeat);
    EventReading again;
    // This parse is not inside a try, so a throw here escapes the fuzzer and ends the run as a
    // failure.
    ParseEventText(composed, again);
    if (again.date != reading.date || again.time != reading.time
        || again.pulseName != reading.pulseName || again.period != reading.period
        || again.repeat != reading.repeat || EventNameFromText(composed) != name)
        abort();
    return 0;
}
