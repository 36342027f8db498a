/*
 * Builds device texts for the benchmarks from the protocol's composers. A pulse is drawn by the
 * waveform generator in one fixed colour. A listing stream wraps such pulses in reply frames. A
 * store on disk holds one event file and one pulse file per name.
 */
#include "bench_fixtures.h"

#include "core/protocol/device_commands.h"
#include "core/protocol/device_layout.h"
#include "core/pulse/pulse_text.h"
#include "core/pulse/waveforms.h"
#include "core/sequence/event_text.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTime>

namespace {
constexpr int kRed = 255;
constexpr int kGreen = 128;
constexpr int kBlue = 0;
} // namespace

QByteArray BenchPulseText(const QByteArray &name, int kind, int duration)
{
    const ColorValue color = RGBToColor(kRed, kGreen, kBlue);
    // The brightest level is the colour's luminance, and it goes both to the generator and into
    // the text.
    const int maxLevel = Luminance(kRed, kGreen, kBlue);
    std::vector<ColorValue> bars;
    // Only the colour of each generated point goes into the text, one bar per point.
    for (const ChartPoint &point :
         GenerateWave(kind, duration, maxLevel, kRed, kGreen, kBlue, color))
        bars.push_back(point.color);
    return ComposePulseText(name, QByteArray::number(duration), QByteArray::number(maxLevel), kind,
                            color, bars);
}

QByteArray BenchEventText(const QByteArray &name, const QByteArray &pulseName)
{
    // A fixed date and time keep the event text identical on every call.
    return ComposeEventText(name, QDate(2013, 2, 18), QTime(16, 38, 42), pulseName, "10", "0");
}

QByteArray BenchPulseName(int number)
{
    // Numbers are padded to two digits: 1 gives P01 and 12 gives P12, while 100 stays P100.
    return 'P' + QByteArray::number(number).rightJustified(2, '0');
}

QByteArray BenchListingStream(int pulseCount)
{
    QByteArray stream;
    for (int i = 1; i <= pulseCount; ++i)
        stream += ReplyFrame(BenchPulseText(BenchPulseName(i), kSinus, kMaxPulseDuration));
    // The listing-end frame follows all the pulses, so 20 pulses make 21 frames.
    return stream + ReplyFrame(kListingEnd);
}

bool FillBenchStore(const QString &folder, int pulseCount)
{
    const auto write = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        // A file that cannot be opened, or a short write, counts as a failure.
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    const QDir store(folder);
    // The pulse folder is made first, because every pulse path lies inside it; the event file is
    // written before any pulse.
    if (!store.mkpath(QString::fromLatin1(kPulseFolder))
        || !write(store.filePath(QString::fromLatin1(kEventFile)), BenchEventText("SEQ1", "P01")))
        return false;
    for (int i = 1; i <= pulseCount; ++i) {
        const QByteArray name = BenchPulseName(i);
        // Cycles through the kinds kSquare..kRampDown in order: pulse 1 gets kSquare, and the
        // cycle restarts once every kind has been used.
        const int kind = kSquare + (i - 1) % (kRampDown - kSquare + 1);
        const QString path = store.filePath(QString::fromLatin1(PulseDevicePath(name)));
        if (!write(path, BenchPulseText(name, kind, kMaxPulseDuration)))
            return false;
    }
    return true;
}
