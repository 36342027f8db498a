/*
 * Decodes a video file with FFmpeg into a light curve, chosen pictures or a varying region. The
 * constructor opens the file, picks the best video stream and opens its decoder, keeping the
 * handles in Decoder. decode sends that stream's packets through the decoder and hands each frame
 * to a callback, and pictures, findRegion and readCurve each run one full decode. luma gives a
 * frame's grey samples from the frame's own first plane or from a 16-bit grey copy, so its data
 * last only for the callback that made it.
 */
#include "core/recording/video_recording.h"

#include "core/recording/ffmpeg_handles.h"
#include "core/recording/pixel_mean.h"
#include "core/recording/recording_error.h"
#include "core/recording/region_finder.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace {

struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(VideoRecording)
};

// The luma of this pixel format is plane 0, one sample a pixel: grey and planar YUV.
bool lumaPlane(const AVPixFmtDescriptor *format)
{
    // A format is accepted only when plane 0 holds the luma alone, one or two bytes a sample with
    // nothing before it in a pixel, so it reads as a plain grey image; RGB, palette, bit-packed
    // and hardware formats go through conversion instead.
    return format && !(format->flags & (AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_PAL))
        && !(format->flags & AV_PIX_FMT_FLAG_BITSTREAM)
        && !(format->flags & AV_PIX_FMT_FLAG_HWACCEL) && format->comp[0].plane == 0
        && format->comp[0].offset == 0 && format->comp[0].shift == 0
        && format->comp[0].step == (format->comp[0].depth > 8 ? 2 : 1)
        && (format->nb_components == 1 || (format->flags & AV_PIX_FMT_FLAG_PLANAR));
}

} // namespace

// Holds the open input, the decoder for stream, the cached converter and its output buffer grey,
// which luma reuses for every converted frame.
struct VideoRecording::Decoder
{
    FormatHandle format;
    CodecHandle codec;
    int stream = -1;
    ScalerHandle scaler;
    std::vector<uchar> grey;
};

bool IsVideoName(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("avi") || suffix == QLatin1String("mkv")
        || suffix == QLatin1String("mp4") || suffix == QLatin1String("mov");
}

VideoRecording::VideoRecording(const QString &path)
    : m_path(path)
    , m_decoder(std::make_unique<Decoder>())
{
    const auto fail = [&path](const QString &problem) {
        return RecordingError(Texts::tr("%1: %2").arg(path, problem));
    };
    if (!QFileInfo(path).isFile())
        throw fail(Texts::tr("cannot be read (not a file)"));
    // What goes wrong comes back as the error; FFmpeg's own messages would only repeat it.
    av_log_set_level(AV_LOG_QUIET);
    // A file and nothing else: FFmpeg would otherwise take a name for a URL or a protocol.
    AVDictionary *settings = nullptr;
    av_dict_set(&settings, "protocol_whitelist", "file", 0);
    AVFormatContext *format = nullptr;
    // The name is made absolute and given the file: prefix, so with the whitelist a path
    // containing a colon is still a local file.
    const QByteArray url = "file:" + QFileInfo(path).absoluteFilePath().toUtf8();
    int code = avformat_open_input(&format, url.constData(), nullptr, &settings);
    // avformat_open_input consumes the entries it used; the rest are freed here whether or not it
    // succeeded.
    av_dict_free(&settings);
    if (code < 0)
        throw fail(FfmpegReason(code));
    // On failure avformat_open_input frees the context itself, so the handle takes it only after
    // success.
    m_decoder->format.reset(format);
    if ((code = avformat_find_stream_info(format, nullptr)) < 0)
        throw fail(FfmpegReason(code));
    const AVCodec *codec = nullptr;
    m_decoder->stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (m_decoder->stream < 0 || !codec)
        throw fail(Texts::tr("no video stream FFmpeg can decode"));
    m_decoder->codec.reset(avcodec_alloc_context3(codec));
    if (!m_decoder->codec)
        throw fail(FfmpegReason(AVERROR(ENOMEM)));
    if ((code = avcodec_parameters_to_context(m_decoder->codec.get(),
                                              format->streams[m_decoder->stream]->codecpar))
            < 0
        || (code = avcodec_open2(m_decoder->codec.get(), codec, nullptr)) < 0)
        throw fail(FfmpegReason(code));
    if (m_decoder->codec->width < 1 || m_decoder->codec->height < 1)
        throw fail(Texts::tr("a frame of %1x%2 pixels")
                       .arg(m_decoder->codec->width)
                       .arg(m_decoder->codec->height));
}

// This is defined here, where Decoder is complete, as the std::unique_ptr deleter needs.
VideoRecording::~VideoRecording() = default;

QString VideoRecording::codec() const
{
    return QString::fromLatin1(m_decoder->codec->codec->name);
}

VideoRecording::Luma VideoRecording::luma(const AVFrame &frame)
{
    Decoder &d = *m_decoder;
    if (frame.width != d.codec->width || frame.height != d.codec->height)
        throw RecordingError(Texts::tr("%1: the frames change size from %2x%3 to %4x%5")
                                 .arg(m_path)
                                 .arg(d.codec->width)
                                 .arg(d.codec->height)
                                 .arg(frame.width)
                                 .arg(frame.height));
    const auto format = AVPixelFormat(frame.format);
    const AVPixFmtDescriptor *described = av_pix_fmt_desc_get(format);
    Luma luma;
    luma.layout.width = frame.width;
    luma.layout.height = frame.height;
    if (lumaPlane(described)) {
        const int depth = described->comp[0].depth;
        luma.layout.bytesPerSample = depth > 8 ? 2 : 1;
        luma.layout.bigEndian = (described->flags & AV_PIX_FMT_FLAG_BE) != 0;
        // Rows are read with FFmpeg's line size, which may exceed the width because of padding.
        luma.layout.stride = frame.linesize[0];
        luma.data = frame.data[0];
        const double top = double((1 << depth) - 1);
        // Limited-range video puts white at 235 (8 bits).
        const bool full = described->nb_components <= 2 || frame.color_range == AVCOL_RANGE_JPEG
            || QByteArray(described->name).startsWith("yuvj");
        // Limited range scales white with depth: 10-bit luma saturates at 235 << 2 = 940 and 8-bit
        // at 235; grey formats and full-range or yuvj frames use the top of the range.
        luma.saturation = full ? top : double(235 << (depth - 8));
        return luma;
    }
    // The cached context goes back to swscale, which reuses it while the frame's format and size
    // stay the same; a point filter at unchanged size only converts the samples to little-endian
    // 16-bit grey.
    d.scaler.reset(sws_getCachedContext(d.scaler.release(), frame.width, frame.height, format,
                                        frame.width, frame.height, AV_PIX_FMT_GRAY16LE, SWS_POINT,
                                        nullptr, nullptr, nullptr));
    if (!d.scaler)
        throw RecordingError(
            Texts::tr("%1: frames of %2 cannot be converted to grey")
                .arg(m_path, QString::fromLatin1(described ? described->name : "?")));
    // Two bytes for each pixel; saturation stays unset here, so pictures then scales to 65535.
    d.grey.resize(std::size_t(frame.width) * std::size_t(frame.height) * 2);
    uint8_t *planes[4] = {d.grey.data(), nullptr, nullptr, nullptr};
    int strides[4] = {frame.width * 2, 0, 0, 0};
    sws_scale(d.scaler.get(), frame.data, frame.linesize, 0, frame.height, planes, strides);
    luma.layout.bytesPerSample = 2;
    luma.data = d.grey.data();
    return luma;
}

qint64 VideoRecording::decode(const std::function<void(const AVFrame &)> &take,
                              const TimingControl &control)
{
    Decoder &d = *m_decoder;
    const AVStream *stream = d.format->streams[d.stream];
    // This is 0 when the container states no count, and then only the final 100 is reported.
    const qint64 expected = stream->nb_frames > 0 ? stream->nb_frames : 0;
    qint64 decoded = 0;
    PacketHandle packet(av_packet_alloc());
    FrameHandle frame(av_frame_alloc());
    if (!packet || !frame)
        throw RecordingError(FfmpegReason(AVERROR(ENOMEM)));
    const auto drain = [&]() {
        for (;;) {
            const int code = avcodec_receive_frame(d.codec.get(), frame.get());
            if (code == AVERROR(EAGAIN) || code == AVERROR_EOF)
                return;
            if (code < 0)
                throw RecordingError(Texts::tr("%1: %2").arg(m_path, FfmpegReason(code)));
            take(*frame);
            av_frame_unref(frame.get());
            // Progress is reported every 64 frames and capped at 99, so 100 comes only after the
            // flush; decoded advances only inside this test.
            if (expected > 0 && ++decoded % 64 == 0)
                control.report(int(std::min<qint64>(99, decoded * 100 / expected)));
        }
    };
    int code = 0;
    while ((code = av_read_frame(d.format.get(), packet.get())) >= 0) {
        // Cancellation is checked once per packet, and the packet is released before the throw.
        if (control.cancelled()) {
            av_packet_unref(packet.get());
            throw TimingCancelled();
        }
        const bool ours = packet->stream_index == d.stream;
        // Packets of other streams are dropped unsent; a send failure on our stream aborts the
        // read.
        const int sent = ours ? avcodec_send_packet(d.codec.get(), packet.get()) : 0;
        av_packet_unref(packet.get());
        if (sent < 0)
            throw RecordingError(Texts::tr("%1: %2").arg(m_path, FfmpegReason(sent)));
        if (ours)
            drain();
    }
    // av_read_frame ends with AVERROR_EOF at the end of the file; any other negative code is a
    // read error.
    if (code != AVERROR_EOF)
        throw RecordingError(Texts::tr("%1: %2").arg(m_path, FfmpegReason(code)));
    // An empty packet puts the decoder into draining mode, so its buffered frames come out in the
    // last drain.
    avcodec_send_packet(d.codec.get(), nullptr);
    drain();
    control.report(100);
    return decoded;
}

std::vector<FramePicture> VideoRecording::pictures(const std::vector<qint64> &indices,
                                                   const TimingControl &control)
{
    std::vector<FramePicture> found;
    qint64 index = 0;
    decode(
        [&](const AVFrame &frame) {
            // index counts every decoded frame from 0, so pictures come out in decode order, one
            // per frame whose index appears in indices.
            if (std::find(indices.begin(), indices.end(), index++) == indices.end())
                return;
            const Luma luma = this->luma(frame);
            found.push_back(PictureOf(luma.data, luma.layout, luma.saturation.value_or(65535.0)));
        },
        control);
    return found;
}

FrameRegion VideoRecording::findRegion(const TimingControl &control)
{
    const AVCodecContext &codec = *m_decoder->codec;
    RegionFinder finder(codec.width, codec.height);
    decode(
        [&](const AVFrame &frame) {
            const Luma found = luma(frame);
            finder.add(found.data, found.layout);
        },
        control);
    return finder.region();
}

RecordingCurve VideoRecording::readCurve(const RecordingOptions &options,
                                         const TimingControl &control)
{
    const AVStream *stream = m_decoder->format->streams[m_decoder->stream];
    const AVCodecContext &codec = *m_decoder->codec;
    RecordingCurve result;
    result.format = Texts::tr("video (%1)").arg(this->codec());
    result.width = codec.width;
    result.height = codec.height;
    result.region = options.region.within(codec.width, codec.height);
    const bool fields = options.fields != FieldOrder::None;
    if (fields && result.region.height < 2)
        throw RecordingError(Texts::tr("a region of one row holds one field only"));
    // The field order alone picks the region's even or odd rows as the first field.
    const Rows firstField = options.fields == FieldOrder::TopFirst ? Rows::Even : Rows::Odd;
    const Rows secondField = firstField == Rows::Even ? Rows::Odd : Rows::Even;

    const double timeBase = av_q2d(stream->time_base);
    std::vector<double> stamps;
    bool stamped = true;
    LightCurve &curve = result.curve;
    decode(
        [&](const AVFrame &frame) {
            const Luma found = luma(frame);
            result.saturation = found.saturation;
            if (fields) {
                curve.signal.push_back(
                    RegionMean(found.data, found.layout, result.region, firstField));
                curve.signal.push_back(
                    RegionMean(found.data, found.layout, result.region, secondField));
            } else {
                curve.signal.push_back(RegionMean(found.data, found.layout, result.region));
            }
            // One frame without a timestamp marks the whole stream unstamped; its value is still
            // pushed, so stamps stays one per frame.
            stamped = stamped && frame.best_effort_timestamp != AV_NOPTS_VALUE;
            stamps.push_back(double(frame.best_effort_timestamp) * timeBase);
        },
        control);
    if (stamps.empty())
        throw RecordingError(Texts::tr("%1: holds no frame FFmpeg can decode").arg(m_path));

    // The frames' numbers from their timestamps at the stream's nominal rate; a gap is a lost
    // frame. Without usable timestamps, the frames' order.
    const AVRational rate =
        stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    // Seconds per frame come from the nominal rate, average rate first; the period is 0 when
    // neither rate is usable.
    const double period = rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : 0;
    std::vector<qint64> numbers;
    bool numbered = stamped && period > 0;
    for (std::size_t i = 0; numbered && i < stamps.size(); ++i) {
        // At 25 frames a second (period 0.04), stamps 0, 0.04 and 0.12 give numbers 0, 1 and 3, so
        // the note below counts 3 + 1 - 3 = 1 lost frame.
        numbers.push_back(std::llround((stamps[i] - stamps.front()) / period));
        // Numbers must rise strictly; a repeat or a step back ends the loop and falls back to
        // plain order.
        numbered = i == 0 || numbers[i] > numbers[i - 1];
    }
    if (!numbered) {
        numbers.clear();
        for (std::size_t i = 0; i < stamps.size(); ++i)
            numbers.push_back(qint64(i));
        result.notes << Texts::tr("The stream's timestamps do not count its frames: the frames are "
                                  "numbered in their order.");
    } else if (numbers.back() + 1 > qint64(stamps.size())) {
        result.notes << Texts::tr("The stream's timestamps skip %1 frames: they were lost.")
                            .arg(numbers.back() + 1 - qint64(stamps.size()));
    }
    for (const qint64 number : numbers) {
        // With fields, frame n gives fields 2n and 2n + 1, so a lost frame leaves a gap of two.
        curve.frame.push_back(fields ? 2 * number : number);
        if (fields)
            curve.frame.push_back(2 * number + 1);
    }
    if (period > 0)
        result.frameRate = (fields ? 2 : 1) / period;
    curve.signalColumn = Texts::tr("mean of %1,%2,%3,%4")
                             .arg(result.region.x)
                             .arg(result.region.y)
                             .arg(result.region.width)
                             .arg(result.region.height);
    return result;
}
