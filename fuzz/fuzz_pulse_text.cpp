// Whatever the device lists: a clear error or a reading within the arrays, and a reading
// composed again reads back to the same values.
#include "core/base/errors.h"
#include "core/pulse/pulse_text.h"

#include <cstdint>
#include <cstdlib>

// Each input is treated as one pulse text as the device lists it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), int(size));
    PulseReading reading;
    try {
        // A LuxoraError is an accepted outcome: the text is refused clearly.
        ParsePulseText(text, reading);
    } catch (const LuxoraError &) {
        return 0;
    }
    // A duration above kMaxPulseDuration would read past the sample arrays, so it aborts the run;
    // a negative duration simply ends the input.
    if (reading.duration > kMaxPulseDuration)
        abort();
    if (reading.duration < 0)
        return 0;

    // One colour per sample is built from the three channels; the earlier checks keep the index
    // within 0 to kMaxPulseDuration.
    std::vector<ColorValue> bars;
    for (int i = 0; i < reading.duration; ++i)
        bars.push_back(RGBToColor(reading.red[i], reading.green[i], reading.blue[i]));
    // kSquare is composed as kNoWave, so the reread kind is compared with this mapped kind rather
    // than the one first read.
    const int kind = reading.waveformKind == kSquare ? kNoWave : reading.waveformKind;
    // The name "FUZZ" is fixed so that the name check further down has a known answer.
    const QByteArray composed =
        ComposePulseText("FUZZ", QByteArray::number(reading.duration),
                         QByteArray::number(reading.maxLevel), kind, 0, bars);
    PulseReading again;
    // This second parse is outside the try, so a throw from it ends the run as a failure.
    ParsePulseText(composed, again);
    if (again.duration != reading.duration || again.maxLevel != reading.maxLevel
        || again.waveformKind != kind)
        abort();
    // Each sample must come back with the same three channel values.
    for (int i = 0; i < reading.duration; ++i) {
        if (again.red[i] != reading.red[i] || again.green[i] != reading.green[i]
            || again.blue[i] != reading.blue[i])
            abort();
    }
    if (PulseNameFromText(composed) != "FUZZ")
        abort();
    return 0;
}
