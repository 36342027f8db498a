#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QStringList>

class LuxoraError;
struct LightCurve;
struct TimingResult;

// The result as one JSON object: first_frame_utc (ISO 8601, microseconds), frame_period_s,
// first_frame_sigma_ms, frame_period_sigma_ppm (null when the period was held),
// flashes_used, residual_rms, dropped_frames (a list of {row, earliest_row, frames}),
// unmatched_flashes (a list of {first_row, last_row, peak_row}), and with camera times
// camera_offset_ms and camera_drift_ppm with their camera_offset_sigma_ms and
// camera_drift_sigma_ppm; first_frame_bound_ms, chi2_per_dof, chi2_per_flash and fit_warning
// (null while the model fits); signal_column, frame_column and time_column (null for the row
// order and for none), rows_left_out; rows are counted from 0, the first read.
[[nodiscard]] QJsonObject TimingJson(const LightCurve &curve, const TimingResult &result);

// Why no fit was made: ok false, the error, and for a timing error its reason (not_fixed,
// ambiguous, frame_rate...).
[[nodiscard]] QJsonObject TimingErrorJson(const LuxoraError &error);

// The result for a person, one line each.
QStringList TimingSummary(const LightCurve &curve, const TimingResult &result);

// "frame,utc,residual" and one line per row: the curve's frame number, the UTC of its
// exposure start, its residual (empty for a row left out of the fit).
QByteArray FramesCsv(const LightCurve &curve, const TimingResult &result);
