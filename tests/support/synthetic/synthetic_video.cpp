/*
 * Encodes a synthetic recording as a lossless FFV1 video in a Matroska file, through FFmpeg's
 * libraries. WriteSyntheticVideo derives the frame count and rate from the VideoPlan, then sets up
 * the output context, stream and encoder in that order, and writes the header. It asks WovenFrame
 * for each picture, copies it row by row into one reused FFmpeg frame, and hands that frame to
 * encode. encode writes every packet the encoder has ready. A last call with no frame flushes the
 * encoder before the trailer. Every FFmpeg status goes through check, which turns a negative code
 * into a RecordingError naming the path.
 */
#include "synthetic_video.h"

#include "core/recording/ffmpeg_handles.h"
#include "core/recording/recording_error.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

void check(int code, const QString &path)
{
    // Only negative codes are errors, so calls that return a count as well as a status pass
    // through.
    if (code < 0)
        throw RecordingError(path + QStringLiteral(": ") + FfmpegReason(code));
}

// Sends a frame (or the end, with none) and writes the packets that come out.
void encode(AVCodecContext *encoder, const AVFrame *frame, AVFormatContext *output,
            AVStream *stream, const QString &path)
{
    check(avcodec_send_frame(encoder, frame), path);
    PacketHandle packet(av_packet_alloc());
    for (;;) {
        const int code = avcodec_receive_packet(encoder, packet.get());
        // EAGAIN means the encoder wants more input, and EOF means the flush is done; either ends
        // this round quietly.
        if (code == AVERROR(EAGAIN) || code == AVERROR_EOF)
            return;
        check(code, path);
        // Writing the header may change the stream's time base from the encoder's, so each packet
        // is rescaled to it.
        av_packet_rescale_ts(packet.get(), encoder->time_base, stream->time_base);
        packet->stream_index = stream->index;
        check(av_interleaved_write_frame(output, packet.get()), path);
    }
}

} // namespace

void WriteSyntheticVideo(const QString &path, const SyntheticRecording &recording,
                         const FramePlan &frames, const VideoPlan &video)
{
    // Failures come back as errors; the encoder's remarks are not wanted on stderr.
    av_log_set_level(AV_LOG_ERROR);
    // A copy, so the caller's plan is untouched: colour id 0 and little-endian, to match the GRAY8
    // or GRAY16LE format chosen below.
    FramePlan plan = frames;
    plan.colorId = 0;
    plan.bigEndian = false;
    const bool woven = video.fields != FieldOrder::None;
    // The video's frames: fields come two to a frame, integrated exposures several times.
    const int rows = recording.curve.rows();
    // For example 3300 rows as fields make 1650 frames, and with 3 repeats they make 9900; with an
    // odd row count the last field is dropped.
    const int count = woven ? rows / 2 : rows * video.repeats;
    const double framePeriod = woven ? 2 * recording.period : recording.period / video.repeats;
    // Rounded to whole frames per second for the time base: 0.04 s and 0.0400003 s both give 25.
    const int fps = int(std::lround(1 / framePeriod));

    AVFormatContext *made = nullptr;
    const QByteArray file = path.toUtf8();
    check(avformat_alloc_output_context2(&made, nullptr, "matroska", file.constData()), path);
    OutputHandle output(made);
    const AVCodec *codec = avcodec_find_encoder(AV_CODEC_ID_FFV1);
    if (!codec)
        throw RecordingError(path + QStringLiteral(": no FFV1 encoder"));
    AVStream *stream = avformat_new_stream(made, nullptr);
    CodecHandle encoder(avcodec_alloc_context3(codec));
    // Either allocation failing is reported as an out-of-memory error through check.
    if (!stream || !encoder)
        check(AVERROR(ENOMEM), path);
    encoder->width = plan.width;
    encoder->height = plan.height;
    encoder->pix_fmt = plan.pixelDepth > 8 ? AV_PIX_FMT_GRAY16LE : AV_PIX_FMT_GRAY8;
    encoder->time_base = AVRational {1, fps};
    encoder->framerate = AVRational {fps, 1};
    // Containers that want codec extradata in their header get it from the encoder as a global
    // header.
    if (made->oformat->flags & AVFMT_GLOBALHEADER)
        encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    check(avcodec_open2(encoder.get(), codec, nullptr), path);
    // This must come after avcodec_open2, so that the parameters carry what opening fills in.
    check(avcodec_parameters_from_context(stream->codecpar, encoder.get()), path);
    stream->time_base = encoder->time_base;
    stream->avg_frame_rate = encoder->framerate;
    check(avio_open(&made->pb, file.constData(), AVIO_FLAG_WRITE), path);
    check(avformat_write_header(made, nullptr), path);

    FrameHandle frame(av_frame_alloc());
    frame->format = encoder->pix_fmt;
    frame->width = plan.width;
    frame->height = plan.height;
    // The buffer's linesize may be wider than a packed row, which is why the copy below goes row
    // by row.
    check(av_frame_get_buffer(frame.get(), 0), path);
    // WovenFrame's rows are packed: width bytes, or twice that at 16 bits.
    const int rowBytes = plan.width * (plan.pixelDepth > 8 ? 2 : 1);
    qint64 stamp = 0;
    for (int n = 0; n < count; ++n) {
        // The encoder may still hold the previous picture's buffer; this gives the frame a fresh
        // one instead of overwriting it.
        check(av_frame_make_writable(frame.get()), path);
        const QByteArray picture =
            WovenFrame(recording, plan, video.fields, woven ? n : n / video.repeats);
        for (int y = 0; y < plan.height; ++y)
            std::memcpy(frame->data[0] + qint64(y) * frame->linesize[0],
                        picture.constData() + qint64(y) * rowBytes, std::size_t(rowBytes));
        frame->pts = stamp;
        encode(encoder.get(), frame.get(), made, stream, path);
        // A frame listed in lostAfter adds one more step for each listing, so {5} gives the stamps
        // 0 to 5 and then 7.
        stamp += 1 + int(std::count(video.lostAfter.begin(), video.lostAfter.end(), n));
    }
    // A null frame flushes the encoder, and encode drains it until EOF.
    encode(encoder.get(), nullptr, made, stream, path);
    check(av_write_trailer(made), path);
}
