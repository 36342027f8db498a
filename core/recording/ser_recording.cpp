/*
 * Reads a SER file's frames straight from disk through memory-mapped windows. The constructor
 * checks in a fixed order: the header, then the whole-frame count from the file size, then the
 * byte order of 16-bit samples (which needs one frame), then the trailer of per-frame times.
 * Whatever it had to correct goes into m_notes. readCurve, findRegion, picture and frameBytes map
 * frames at offsets from frameOffset, and writeWithTimes copies the header and frame bytes to a
 * new file with a fresh trailer.
 */
#include "core/recording/ser_recording.h"

#include "core/recording/mapped_window.h"
#include "core/recording/recording_error.h"
#include "core/recording/region_finder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>
#include <algorithm>

namespace {

struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(SerRecording)
};

// Frames are mapped this much at a time: few mappings, little memory.
constexpr qint64 kWindowBytes = 64LL * 1024 * 1024;

} // namespace

bool IsSerName(const QString &path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("ser"), Qt::CaseInsensitive) == 0;
}

SerRecording::SerRecording(const QString &path)
    : m_path(path)
    , m_file(path)
{
    // The file check comes first, so a folder or missing path gets its own reason rather than
    // QFile's error.
    if (!QFileInfo(path).isFile() || !m_file.open(QIODevice::ReadOnly))
        throw RecordingError(
            Texts::tr("%1: cannot be read (%2)")
                .arg(path,
                     QFileInfo(path).isFile() ? m_file.errorString() : Texts::tr("not a file")));
    m_header = ParseSerHeader(m_file.read(kSerHeaderBytes), path);
    m_layout = PixelLayout {
        m_header.width, m_header.height,        m_header.planes(), m_header.bytesPerSample(),
        false,          m_header.colorId == 101};
    const qint64 size = m_file.size();
    // Frames are counted from the bytes after the header: with a header claiming 1000 frames and
    // room for 999.5, m_frames is 999 and a note records the cut.
    m_frames =
        std::min<qint64>(m_header.frameCount, (size - kSerHeaderBytes) / m_layout.frameBytes());
    if (m_frames < m_header.frameCount)
        m_notes << Texts::tr("The header counts %1 frames; the file holds %2 whole ones: the "
                             "recording was cut, the frames it holds are read.")
                       .arg(m_header.frameCount)
                       .arg(m_frames);
    // This check comes before the byte-order test, which maps frame 0.
    if (m_frames == 0)
        throw RecordingError(Texts::tr("%1: holds no whole frame").arg(path));
    // The layout starts little-endian; only two-byte samples have an order to find.
    if (m_layout.bytesPerSample == 2)
        m_layout.bigEndian = samplesBigEndian();
    readTrailer(size);
}

qint64 SerRecording::frameOffset(qint64 index) const
{
    // Frames follow the header back to back with no padding, so index m_frames gives where the
    // trailer starts.
    return kSerHeaderBytes + index * m_layout.frameBytes();
}

bool SerRecording::samplesBigEndian()
{
    // The header's flag is written both ways by capture programs: 1 should mean little-endian.
    const bool flagged = m_header.littleEndian == 0;
    // Frame 0 is read both ways, and the reading that SampleRoughness scores lower is taken as the
    // data's order; equal scores keep the header's flag, read here as 0 meaning big-endian.
    const MappedWindow first(m_file, frameOffset(0), m_layout.frameBytes(), true);
    const double asBig = SampleRoughness(first.data(), m_layout, true);
    const double asLittle = SampleRoughness(first.data(), m_layout, false);
    if (asBig == asLittle)
        return flagged;
    const bool big = asBig < asLittle;
    if (big != flagged)
        m_notes << Texts::tr("The header's byte-order flag says %1-endian samples; the data are "
                             "%2-endian and are read so.")
                       .arg(flagged ? QStringLiteral("big") : QStringLiteral("little"),
                            big ? QStringLiteral("big") : QStringLiteral("little"));
    return big;
}

void SerRecording::readTrailer(qint64 fileSize)
{
    const qint64 trailer = frameOffset(m_frames);
    // A cut file, or one ending right after its frames, has no trailer to read.
    if (m_frames < m_header.frameCount || fileSize == trailer)
        return;
    // Anything but one time per frame could be frames the header does not count, or a cut.
    if (fileSize - trailer != 8 * m_frames) {
        m_notes << Texts::tr("The file holds %1 bytes after its %2 frames, not one time for each: "
                             "no camera times.")
                       .arg(fileSize - trailer)
                       .arg(m_frames);
        return;
    }
    m_file.seek(trailer);
    const QByteArray bytes = m_file.read(8 * m_frames);
    if (bytes.size() != 8 * m_frames)
        throw RecordingError(
            Texts::tr("%1: cannot be read (%2)").arg(m_path, m_file.errorString()));
    std::vector<UtcTime> times;
    times.reserve(std::size_t(m_frames));
    for (qint64 i = 0; i < m_frames; ++i) {
        const std::optional<UtcTime> time =
            UtcFromSerTicks(qFromLittleEndian<qint64>(bytes.constData() + 8 * i));
        // One unusable time drops them all, leaving cameraTimes empty rather than partly filled.
        if (!time) {
            m_notes << Texts::tr("The trailer's time of frame %1 is zero or before 1970: no "
                                 "camera times.")
                           .arg(i);
            return;
        }
        times.push_back(*time);
    }
    m_cameraTimes = std::move(times);
}

RecordingCurve SerRecording::readCurve(const RecordingOptions &options,
                                       const TimingControl &control)
{
    RecordingCurve result;
    result.format = QStringLiteral("SER");
    result.width = m_header.width;
    result.height = m_header.height;
    result.region = options.region.within(m_header.width, m_header.height);
    const bool fields = options.fields != FieldOrder::None;
    if (fields && result.region.height < 2)
        throw RecordingError(Texts::tr("a region of one row holds one field only"));
    // The region's rows are read from its first: parity in the frame decides the field.
    const Rows firstField = (options.fields == FieldOrder::TopFirst) == (result.region.y % 2 == 0)
        ? Rows::Even
        : Rows::Odd;
    // Rows count from the region's first row, so with TopFirst and a region starting at frame row
    // 3, firstField is Odd: region row 1 is frame row 4, an even row of the frame.
    const Rows secondField = firstField == Rows::Even ? Rows::Odd : Rows::Even;
    result.saturation = m_header.maximum();
    result.notes = m_notes;
    const FrameRegion &region = result.region;
    // When the region spans every row the whole frame is mapped; otherwise each frame is entered
    // at its region's first row.
    const bool whole = region.height == m_header.height;
    // Only the region's rows are mapped when they are a part of the frame.
    const qint64 skip = whole ? 0 : region.y * m_layout.rowBytes();
    const qint64 span = whole ? m_layout.frameBytes() : region.height * m_layout.rowBytes();
    // Row 0 here is the region's first row, since the frame pointer below already skips to it.
    const FrameRegion local {region.x, 0, region.width, region.height};
    // Frames per window, at least one: an 8-bit mono 640x480 frame of 307200 bytes gives 67108864
    // / 307200 = 218.
    const qint64 perWindow = std::max<qint64>(1, kWindowBytes / m_layout.frameBytes());

    LightCurve &curve = result.curve;
    curve.signalColumn = Texts::tr("mean of %1,%2,%3,%4")
                             .arg(region.x)
                             .arg(region.y)
                             .arg(region.width)
                             .arg(region.height);
    curve.signal.reserve(std::size_t(m_frames));
    curve.frame.reserve(std::size_t(m_frames));
    for (qint64 first = 0; first < m_frames; first += perWindow) {
        if (control.cancelled())
            throw TimingCancelled();
        const qint64 count = std::min(perWindow, m_frames - first);
        // The window runs from the first frame's start to the end of the last frame's region rows,
        // so the rows below the region in the last frame are not mapped.
        const qint64 length = (count - 1) * m_layout.frameBytes() + skip + span;
        const MappedWindow window(m_file, frameOffset(first), length, whole);
        for (qint64 i = 0; i < count; ++i) {
            const uchar *frame = window.data() + i * m_layout.frameBytes() + skip;
            if (fields) {
                curve.signal.push_back(RegionMean(frame, m_layout, local, firstField));
                curve.signal.push_back(RegionMean(frame, m_layout, local, secondField));
                // Each frame gives two fields numbered 2n and 2n + 1, first field first.
                curve.frame.push_back(2 * (first + i));
                curve.frame.push_back(2 * (first + i) + 1);
            } else {
                curve.signal.push_back(RegionMean(frame, m_layout, local));
                curve.frame.push_back(first + i);
            }
        }
        // Progress is the share of frames read, reaching 100 after the last window.
        control.report(int((first + count) * 100 / m_frames));
    }
    // Trailer times are per frame, so with fields they are dropped and a note says so.
    if (fields && !m_cameraTimes.empty())
        result.notes << Texts::tr("The trailer dates frames, not fields: no camera times.");
    else
        curve.cameraTime = m_cameraTimes;
    return result;
}

FrameRegion SerRecording::findRegion(const TimingControl &control)
{
    RegionFinder finder(m_header.width, m_header.height);
    const qint64 perWindow = std::max<qint64>(1, kWindowBytes / m_layout.frameBytes());
    for (qint64 first = 0; first < m_frames; first += perWindow) {
        if (control.cancelled())
            throw TimingCancelled();
        const qint64 count = std::min(perWindow, m_frames - first);
        // Whole frames are mapped here, since every cell of the frame is needed.
        const MappedWindow window(m_file, frameOffset(first), count * m_layout.frameBytes(), true);
        for (qint64 i = 0; i < count; ++i)
            finder.add(window.data() + i * m_layout.frameBytes(), m_layout);
        control.report(int((first + count) * 100 / m_frames));
    }
    return finder.region();
}

QByteArray SerRecording::frameBytes(qint64 index)
{
    const MappedWindow window(m_file, frameOffset(index), m_layout.frameBytes(), true);
    return QByteArray(reinterpret_cast<const char *>(window.data()), m_layout.frameBytes());
}

FramePicture SerRecording::picture(qint64 index)
{
    const MappedWindow window(m_file, frameOffset(index), m_layout.frameBytes(), true);
    return PictureOf(window.data(), m_layout, m_header.maximum());
}

void SerRecording::writeWithTimes(const QString &path, const std::vector<UtcTime> &times)
{
    const QFileInfo target(path);
    // Paths are compared canonically, so another name for the same file is refused too;
    // canonicalFilePath is empty for a missing file, which is why existence is checked first.
    if (target.exists() && target.canonicalFilePath() == QFileInfo(m_path).canonicalFilePath())
        throw RecordingError(
            Texts::tr("%1: is the recording itself; it is never changed").arg(path));
    if (qint64(times.size()) != m_frames)
        throw RecordingError(
            Texts::tr("%1: %2 times for %3 frames").arg(path).arg(times.size()).arg(m_frames));
    // QSaveFile writes to a temporary file and replaces the target only on commit, so any throw
    // leaves the target as it was.
    QSaveFile out(path);
    const auto fail = [&out, &path]() {
        return RecordingError(Texts::tr("%1: cannot be written (%2)").arg(path, out.errorString()));
    };
    if (!out.open(QIODevice::WriteOnly))
        throw fail();
    SerHeader header = m_header;
    // The copy counts the frames it holds, so a cut recording's copy agrees with its size.
    header.frameCount = qint32(m_frames);
    // The flag the copy carries says what the data are.
    if (m_layout.bytesPerSample == 2)
        header.littleEndian = m_layout.bigEndian ? 0 : 1;
    if (out.write(SerHeaderBytes(header)) != kSerHeaderBytes)
        throw fail();
    const qint64 total = m_frames * m_layout.frameBytes();
    // Frame bytes are copied in 64 MiB mapped chunks straight after the header, so memory stays
    // bounded.
    for (qint64 done = 0; done < total;) {
        const qint64 length = std::min(kWindowBytes, total - done);
        const MappedWindow window(m_file, kSerHeaderBytes + done, length, true);
        if (out.write(reinterpret_cast<const char *>(window.data()), length) != length)
            throw fail();
        done += length;
    }
    QByteArray trailer;
    trailer.reserve(qsizetype(8 * times.size()));
    for (const UtcTime &time : times) {
        char raw[8];
        qToLittleEndian(SerTicksFromUtc(time), raw);
        trailer.append(raw, 8);
    }
    if (out.write(trailer) != trailer.size() || !out.commit())
        throw fail();
}
