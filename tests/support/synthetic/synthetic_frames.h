#pragma once

#include "core/recording/frame_region.h"
#include "core/recording/recording_options.h"
#include "core/recording/ser_header.h"
#include "synthetic_recording.h"

#include <QByteArray>
#include <QString>
#include <optional>

// How a synthetic recording's light curve is filmed: a dim frame with a bright spot (the
// device) whose mean follows each row's signal, every pixel with a noise of its own.
struct FramePlan
{
    int width = 64;
    int height = 48;
    // 1 to 16 bits; two bytes a sample above 8.
    int pixelDepth = 8;
    // SER colour id: 0 mono, 8 to 19 Bayer, 100 RGB, 101 BGR.
    int colorId = 0;
    FrameRegion spot {40, 8, 16, 12};
    // The spot's brightest frame and the frame's background as parts of the depth's maximum;
    // the spot is the background plus the signal, scaled.
    double spotPeak = 0.9;
    double backgroundLevel = 0.1;
    // 16-bit samples written big-endian, and the byte-order flag written (1 little-endian).
    bool bigEndian = false;
    int littleEndianFlag = 1;
    // The camera times as the SER trailer or the FITS images' DATE-OBS (when the recording has
    // them).
    bool trailer = true;
    // Written as FITS EXPTIME when given.
    std::optional<double> exposure;
    quint64 seed = 7;
};

// Sixty frames around the first firing, with camera times: enough for a reader's tests.
[[nodiscard]] SyntheticRecording ShortRecording();
// The spot's mean in a row's frame before the pixels' noise and rounding.
[[nodiscard]] double SpotLevel(const SyntheticRecording &recording, const FramePlan &plan, int row);
// The frame of a row, as its bytes.
[[nodiscard]] QByteArray RenderFrame(const SyntheticRecording &recording, const FramePlan &plan,
                                     int row);
// Frame n of an interlaced camera: the recording's rows are fields, rows 2n and 2n + 1 woven
// into it, the earlier one on the even rows when the top field comes first. Without fields,
// row n's frame.
[[nodiscard]] QByteArray WovenFrame(const SyntheticRecording &recording, const FramePlan &plan,
                                    FieldOrder fields, int n);
// The SER header of the recording.
[[nodiscard]] SerHeader SyntheticSerHeader(const SyntheticRecording &recording,
                                           const FramePlan &plan);
// The recording as one FITS cube (mono), or as a folder of FITS images, one a frame (mono, or
// RGB as three planes), each named by its frame; with fields, the frames woven of two rows
// each (see WovenFrame), dated by the earlier. Throws RecordingError.
void WriteSyntheticFitsCube(const QString &path, const SyntheticRecording &recording,
                            const FramePlan &plan, FieldOrder fields = FieldOrder::None);
void WriteSyntheticFitsImages(const QString &folder, const SyntheticRecording &recording,
                              const FramePlan &plan, FieldOrder fields = FieldOrder::None);
// The recording as a SER file, frame by frame so that a long one needs little memory; false
// when the file cannot be written.
[[nodiscard]] bool WriteSyntheticSer(const QString &path, const SyntheticRecording &recording,
                                     const FramePlan &plan);
