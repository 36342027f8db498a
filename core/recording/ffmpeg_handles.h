/*
 * Owning handles for FFmpeg objects. Each deleter hands the pointer to the FFmpeg call that frees
 * that kind of object, so a std::unique_ptr releases it on every exit path, exceptions included.
 */
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <QString>
#include <memory>

// FFmpeg's objects, each freed by its own function when its owner goes.
struct FormatCloser
{
    // avformat_close_input takes the pointer's address and clears only this local copy.
    void operator()(AVFormatContext *context) const { avformat_close_input(&context); }
};
struct CodecFreer
{
    void operator()(AVCodecContext *context) const { avcodec_free_context(&context); }
};
struct FrameFreer
{
    void operator()(AVFrame *frame) const { av_frame_free(&frame); }
};
struct PacketFreer
{
    void operator()(AVPacket *packet) const { av_packet_free(&packet); }
};
struct ScalerFreer
{
    void operator()(SwsContext *scaler) const { sws_freeContext(scaler); }
};
struct OutputCloser
{
    void operator()(AVFormatContext *context) const
    {
        // An output's I/O context is closed only when one is open and the format writes a file;
        // the context itself is freed either way.
        if (context->pb && !(context->oformat->flags & AVFMT_NOFILE))
            avio_closep(&context->pb);
        avformat_free_context(context);
    }
};

using FormatHandle = std::unique_ptr<AVFormatContext, FormatCloser>;
using OutputHandle = std::unique_ptr<AVFormatContext, OutputCloser>;
using CodecHandle = std::unique_ptr<AVCodecContext, CodecFreer>;
using FrameHandle = std::unique_ptr<AVFrame, FrameFreer>;
using PacketHandle = std::unique_ptr<AVPacket, PacketFreer>;
using ScalerHandle = std::unique_ptr<SwsContext, ScalerFreer>;

// FFmpeg's reason for an error code.
inline QString FfmpegReason(int code)
{
    // Zero-filled, so the buffer holds a terminated string whatever av_strerror writes.
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromLatin1(text);
}
