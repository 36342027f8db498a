/*
 * Builds each seed pulse's text from its waveform, colour and duration with the core pulse writers
 * and stores it in the DeviceStore, then stores one event naming the first pulse. Each store
 * call's outcome is logged, and a refused one throws, which stops the seeding at that point.
 */
#include "devsim/store_seed.h"

#include "core/base/errors.h"
#include "core/base/text_helpers.h"
#include "core/pulse/pulse_text.h"
#include "core/pulse/waveforms.h"
#include "core/sequence/event_text.h"
#include "devsim/device_store.h"
#include "devsim/devsim_log.h"

#include <QDateTime>

namespace {

// One seed pulse: kind is a waveform constant, duration is in milliseconds, and red, green and
// blue are components from 0 to 255.
struct SeedPulse
{
    const char *name;
    int kind;
    int duration;
    int red;
    int green;
    int blue;
};

constexpr SeedPulse kSeedPulses[] = {
    {"FLASH", kSquare, 20, 255, 255, 255}, {"RED", kSquare, 50, 255, 0, 0},
    {"WAVE", kSinus, 100, 0, 128, 255},    {"SUNRISE", kSinus, 200, 255, 160, 40},
    {"PEAK", kTriangle, 80, 0, 255, 0},    {"UP", kRampUp, 200, 255, 128, 0},
    {"DOWN", kRampDown, 150, 128, 0, 255},
};

QByteArray SeedPulseText(const SeedPulse &pulse)
{
    const ColorValue color = RGBToColor(pulse.red, pulse.green, pulse.blue);
    // The peak level comes from the colour's luminance and is written into the text as three
    // digits.
    const int maxLevel = Luminance(pulse.red, pulse.green, pulse.blue);
    std::vector<ColorValue> bars;
    // Only each generated point's colour is kept, giving one bar per point.
    for (const ChartPoint &point : GenerateWave(pulse.kind, pulse.duration, maxLevel, pulse.red,
                                                pulse.green, pulse.blue, color))
        bars.push_back(point.color);
    return ComposePulseText(pulse.name, QByteArray::number(pulse.duration),
                            ThreeDigits(maxLevel).toLatin1(), pulse.kind, color, bars);
}

void Report(const StoreOutcome &outcome)
{
    if (outcome.done)
        LogEvent(QStringLiteral("seeded: ") + outcome.message);
    else
        throw LuxoraError(QStringLiteral("cannot seed the store: ") + outcome.message);
}

} // namespace

void SeedStore(DeviceStore &store)
{
    // Pulses are stored before the event, so the pulse the event names is already there when the
    // event is stored.
    for (const SeedPulse &pulse : kSeedPulses)
        Report(store.storePulse(SeedPulseText(pulse)));
    // Tomorrow evening, universal time, every 10 seconds, endless.
    const QDate tomorrow = QDateTime::currentDateTimeUtc().date().addDays(1);
    Report(store.storeEvent(
        ComposeEventText("SEQ1", tomorrow, QTime(21, 0), kSeedPulses[0].name, "10", "0")));
}
