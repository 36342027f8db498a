#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QStringList>

struct LightCurve;
struct TimingResult;

// The result as one JSON object: first_frame_utc (ISO 8601, microseconds), frame_period_s,
// first_frame_sigma_ms, frame_period_sigma_ppm (null when the period was held),
// flashes_used, residual_rms, dropped_frames (a list of {row, earliest_row, frames}),
// unmatched_flashes (a list of {first_row, last_row, peak_row}), and with camera times
// camera_offset_ms and camera_drift_ppm; rows are counted from 0, the first after the header.
QJsonObject TimingJson(const LightCurve &curve, const TimingResult &result);

// The result for a person, one line each.
QStringList TimingSummary(const LightCurve &curve, const TimingResult &result);

// "frame,utc,residual" and one line per row: the curve's frame number, the UTC of its
// exposure start, its residual (empty for a row left out of the fit).
QByteArray FramesCsv(const LightCurve &curve, const TimingResult &result);
// Written whole or not at all; throws FileError.
void WriteFramesCsv(const QString &path, const LightCurve &curve, const TimingResult &result);
