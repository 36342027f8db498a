#include "synthetic_frames.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <random>

namespace {

bool inSpot(const FrameRegion &spot, int x, int y)
{
    return x >= spot.x && x < spot.x + spot.width && y >= spot.y && y < spot.y + spot.height;
}

} // namespace

QByteArray RenderFrame(const SyntheticRecording &recording, const FramePlan &plan, int row)
{
    const double maximum = double((1 << plan.pixelDepth) - 1);
    const std::vector<double> &signal = recording.curve.signal;
    const double top = *std::max_element(signal.begin(), signal.end());
    const double background = plan.backgroundLevel * maximum;
    // The spot's dark frames sit on the background, so that the signal's noise is not clipped.
    const double scale = (plan.spotPeak - plan.backgroundLevel) * maximum / top;
    const double level = background + scale * signal[std::size_t(row)];
    const int planes = plan.colorId >= 100 ? 3 : 1;
    const int bytes = plan.pixelDepth > 8 ? 2 : 1;
    std::mt19937_64 random(plan.seed * 1000003 + quint64(row));
    std::normal_distribution<double> pixelNoise(0.0, 1.0);

    QByteArray frame;
    frame.reserve(qsizetype(plan.width) * plan.height * planes * bytes);
    for (int y = 0; y < plan.height; ++y) {
        for (int x = 0; x < plan.width; ++x) {
            const double mean = inSpot(plan.spot, x, y) ? level : background;
            for (int p = 0; p < planes; ++p) {
                const auto value =
                    quint16(std::clamp(std::round(mean + pixelNoise(random)), 0.0, maximum));
                if (bytes == 1) {
                    frame.append(char(value));
                } else if (plan.bigEndian) {
                    frame.append(char(value >> 8));
                    frame.append(char(value & 0xff));
                } else {
                    frame.append(char(value & 0xff));
                    frame.append(char(value >> 8));
                }
            }
        }
    }
    return frame;
}

SerHeader SyntheticSerHeader(const SyntheticRecording &recording, const FramePlan &plan)
{
    SerHeader header;
    header.colorId = plan.colorId;
    header.littleEndian = plan.littleEndianFlag;
    header.width = plan.width;
    header.height = plan.height;
    header.pixelDepth = plan.pixelDepth;
    header.frameCount = recording.curve.rows();
    header.observer = "LUXORA synthetic";
    header.instrument = "synthetic camera";
    header.telescope = "none";
    if (!recording.curve.cameraTime.empty())
        header.startUtcTicks = SerTicksFromUtc(recording.curve.cameraTime.front());
    header.startLocalTicks = header.startUtcTicks;
    return header;
}

bool WriteSyntheticSer(const QString &path, const SyntheticRecording &recording,
                       const FramePlan &plan)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    bool written =
        file.write(SerHeaderBytes(SyntheticSerHeader(recording, plan))) == kSerHeaderBytes;
    for (int row = 0; written && row < recording.curve.rows(); ++row) {
        const QByteArray frame = RenderFrame(recording, plan, row);
        written = file.write(frame) == frame.size();
    }
    if (plan.trailer) {
        for (const UtcTime &time : recording.curve.cameraTime) {
            char raw[8];
            qToLittleEndian(SerTicksFromUtc(time), raw);
            written = written && file.write(raw, 8) == 8;
        }
    }
    return written && file.flush();
}
