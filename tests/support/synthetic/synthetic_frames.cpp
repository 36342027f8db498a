/*
 * Films a SyntheticRecording's light curve as camera frames and writes them as SER or FITS files.
 * RenderFrame turns one curve row into a frame's bytes: the background level everywhere,
 * SpotLevel's level inside the spot, and noise from a shared table on each sample. WovenFrame
 * weaves two rows into one interlaced frame. The FITS writers render little-endian and split the
 * bytes into planes with planeSamples. WriteSyntheticSer writes the header, then one rendered
 * frame per row, then the camera times as a trailer.
 */
#include "synthetic_frames.h"

#include "core/recording/fits_file.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

namespace {

// The spot is half-open: a spot 16 wide at x 40 covers columns 40 to 55.
bool inSpot(const FrameRegion &spot, int x, int y)
{
    return x >= spot.x && x < spot.x + spot.width && y >= spot.y && y < spot.y + spot.height;
}

// The samples of a rendered frame, plane after plane.
std::vector<unsigned short> planeSamples(const QByteArray &frame, const FramePlan &plan)
{
    // Colour ids of 100 and above have three interleaved samples a pixel; every other id has one.
    const int planes = plan.colorId >= 100 ? 3 : 1;
    const int bytes = plan.pixelDepth > 8 ? 2 : 1;
    const qsizetype pixels = qsizetype(plan.width) * plan.height;
    std::vector<unsigned short> samples(std::size_t(pixels * planes));
    const auto *data = reinterpret_cast<const uchar *>(frame.constData());
    for (qsizetype i = 0; i < pixels * planes; ++i) {
        const uchar *at = data + i * bytes;
        // Two-byte samples are read low byte first, which matches frames rendered with bigEndian
        // false; both callers pass littleEndian(plan) for this reason.
        const auto value = quint16(bytes == 1 ? at[0] : at[0] | at[1] << 8);
        // Interleaved sample i belongs to pixel i / planes and goes to plane i % planes. With
        // three planes and 64 x 48 pixels, sample 4 (pixel 1, plane 1) lands at index 3072 + 1.
        samples[std::size_t((i % planes) * pixels + i / planes)] = value;
    }
    return samples;
}

// A frame's DATE-OBS and EXPTIME as the plan has them.
void dateAndExposure(FitsFile &file, const SyntheticRecording &recording, const FramePlan &plan,
                     int row)
{
    // DATE-OBS is taken from the given row's camera time. It is written only when the plan asks
    // for a trailer and the curve has camera times.
    if (plan.trailer && !recording.curve.cameraTime.empty())
        file.setText("DATE-OBS", FitsDateText(recording.curve.cameraTime[std::size_t(row)]),
                     "camera clock");
    if (plan.exposure)
        file.setNumber("EXPTIME", *plan.exposure, "s");
}

FramePlan littleEndian(FramePlan plan)
{
    plan.bigEndian = false;
    return plan;
}

} // namespace

void WriteSyntheticFitsCube(const QString &path, const SyntheticRecording &recording,
                            const FramePlan &plan, FieldOrder fields)
{
    const FramePlan mono = littleEndian(plan);
    // With fields, each frame uses two rows, so an odd row count leaves the last row out: 61 rows
    // give 30 frames.
    const int rowsAFrame = fields == FieldOrder::None ? 1 : 2;
    const int frames = recording.curve.rows() / rowsAFrame;
    FitsFile file = FitsFile::create(path, plan.pixelDepth,
                                     {long(plan.width), long(plan.height), long(frames)});
    // One date for the whole cube, that of row 0.
    dateAndExposure(file, recording, plan, 0);
    for (int n = 0; n < frames; ++n)
        file.writePlane(n, planeSamples(WovenFrame(recording, mono, fields, n), mono));
    file.close();
}

void WriteSyntheticFitsImages(const QString &folder, const SyntheticRecording &recording,
                              const FramePlan &plan, FieldOrder fields)
{
    const FramePlan image = littleEndian(plan);
    const int planes = plan.colorId >= 100 ? 3 : 1;
    const int rowsAFrame = fields == FieldOrder::None ? 1 : 2;
    QDir().mkpath(folder);
    for (int n = 0; n < recording.curve.rows() / rowsAFrame; ++n) {
        const QString path =
            QDir(folder).filePath(QStringLiteral("frame%1.fits").arg(n, 5, 10, QLatin1Char('0')));
        std::vector<long> axes {long(plan.width), long(plan.height)};
        if (planes == 3)
            axes.push_back(3);
        FitsFile file = FitsFile::create(path, plan.pixelDepth, axes);
        // Each image is dated by its earlier field, row n times rowsAFrame.
        dateAndExposure(file, recording, plan, n * rowsAFrame);
        const std::vector<unsigned short> samples =
            planeSamples(WovenFrame(recording, image, fields, n), image);
        // planeSamples returns plane after plane, so plane p is the slice from p times plane up to
        // (p + 1) times plane.
        const std::size_t plane = std::size_t(plan.width) * std::size_t(plan.height);
        for (int p = 0; p < planes; ++p)
            file.writePlane(p,
                            std::vector<unsigned short>(samples.begin() + p * plane,
                                                        samples.begin() + (p + 1) * plane));
        file.close();
    }
}

SyntheticRecording ShortRecording()
{
    RecordingPlan plan;
    plan.firstFrameAfterStart = -0.5;
    plan.rows = 60;
    plan.cameraTimes = true;
    return Synthesize(plan);
}

double SpotLevel(const SyntheticRecording &recording, const FramePlan &plan, int row)
{
    // The largest sample at the depth: 255 for 8 bits, 4095 for 12.
    const double maximum = double((1 << plan.pixelDepth) - 1);
    const std::vector<double> &signal = recording.curve.signal;
    const double top = *std::max_element(signal.begin(), signal.end());
    // The spot's dark frames sit on the background, so that the signal's noise is not clipped.
    const double scale = (plan.spotPeak - plan.backgroundLevel) * maximum / top;
    return plan.backgroundLevel * maximum + scale * signal[std::size_t(row)];
}

QByteArray RenderFrame(const SyntheticRecording &recording, const FramePlan &plan, int row)
{
    const double maximum = double((1 << plan.pixelDepth) - 1);
    const double background = plan.backgroundLevel * maximum;
    const double level = SpotLevel(recording, plan, row);
    const int planes = plan.colorId >= 100 ? 3 : 1;
    const int bytes = plan.pixelDepth > 8 ? 2 : 1;
    // Each pixel's noise from a table, read from a place of its own in every frame: fast
    // enough for the benchmark's gigabytes, independent enough for a spot's mean.
    static const std::vector<double> noise = [] {
        std::mt19937_64 random(12345);
        std::normal_distribution<double> normal(0.0, 1.0);
        // The size is 2 to the 16th, so an index wraps with a mask of size - 1.
        std::vector<double> table(1 << 16);
        for (double &value : table)
            value = normal(random);
        return table;
    }();
    // Seeding with plan.seed and the row gives each row's frame its own place in the table, and
    // the same row always renders the same bytes.
    std::mt19937_64 random(plan.seed * 1000003 + quint64(row));
    std::size_t at = std::size_t(random());

    QByteArray frame(qsizetype(plan.width) * plan.height * planes * bytes, Qt::Uninitialized);
    auto *out = reinterpret_cast<uchar *>(frame.data());
    for (int y = 0; y < plan.height; ++y) {
        for (int x = 0; x < plan.width; ++x) {
            const double mean = inSpot(plan.spot, x, y) ? level : background;
            for (int p = 0; p < planes; ++p) {
                // The step 7919 is odd and the table's size is a power of two, so the index passes
                // through all 65536 entries before repeating.
                at = (at + 7919) & (noise.size() - 1);
                // Rounding and clamping to 0 through maximum means noise near black or near the
                // top saturates instead of wrapping.
                const auto value = quint16(std::clamp(std::round(mean + noise[at]), 0.0, maximum));
                if (bytes == 1) {
                    *out++ = uchar(value);
                } else if (plan.bigEndian) {
                    *out++ = uchar(value >> 8);
                    *out++ = uchar(value & 0xff);
                } else {
                    *out++ = uchar(value & 0xff);
                    *out++ = uchar(value >> 8);
                }
            }
        }
    }
    return frame;
}

QByteArray WovenFrame(const SyntheticRecording &recording, const FramePlan &plan, FieldOrder fields,
                      int n)
{
    if (fields == FieldOrder::None)
        return RenderFrame(recording, plan, n);
    // The earlier field is rendered in full, then the later field's lines are copied over it.
    QByteArray frame = RenderFrame(recording, plan, 2 * n);
    const QByteArray late = RenderFrame(recording, plan, 2 * n + 1);
    // Bytes a line: the frame's size divided by its height.
    const int rowBytes = int(frame.size() / plan.height);
    // Top first puts the later field on the odd lines, bottom first on the even lines.
    const int lateParity = fields == FieldOrder::BottomFirst ? 0 : 1;
    for (int y = lateParity; y < plan.height; y += 2)
        std::memcpy(frame.data() + qsizetype(y) * rowBytes,
                    late.constData() + qsizetype(y) * rowBytes, std::size_t(rowBytes));
    return frame;
}

SerHeader SyntheticSerHeader(const SyntheticRecording &recording, const FramePlan &plan)
{
    SerHeader header;
    header.colorId = plan.colorId;
    // The flag is written as given, independently of bigEndian, so a header can state a byte order
    // that differs from its samples.
    header.littleEndian = plan.littleEndianFlag;
    header.width = plan.width;
    header.height = plan.height;
    header.pixelDepth = plan.pixelDepth;
    header.frameCount = recording.curve.rows();
    header.observer = "LUXORA synthetic";
    header.instrument = "synthetic camera";
    header.telescope = "none";
    // Without camera times, the header keeps SerHeader's default start ticks.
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
    // Frames are rendered and written one at a time, and the loop stops at the first short write.
    for (int row = 0; written && row < recording.curve.rows(); ++row) {
        const QByteArray frame = RenderFrame(recording, plan, row);
        written = file.write(frame) == frame.size();
    }
    // The trailer holds one little-endian 64-bit tick count per camera time, in row order, after
    // all the frames.
    if (plan.trailer) {
        for (const UtcTime &time : recording.curve.cameraTime) {
            char raw[8];
            qToLittleEndian(SerTicksFromUtc(time), raw);
            written = written && file.write(raw, 8) == 8;
        }
    }
    // The flush's result counts as well, so buffered bytes that never reach the file make the
    // result false.
    return written && file.flush();
}
