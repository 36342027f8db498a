#pragma once

#include "core/base/errors.h"
#include "core/timing/utc_time.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

// The columns to take, by header name; an empty name takes the default: for the signal a
// column named like one (signal, flux, appsum, intensity, "Signal (1)", ...-target), else the
// last numeric column; the row order for the frame number; no camera time.
struct LightCurveColumns
{
    QString signal;
    QString frame;
    QString time;
};

// A light curve as photometry programs export it: one row per frame.
struct LightCurve
{
    QStringList header;
    // The names of the columns taken; empty for the frame number by row order and for no
    // camera time.
    QString signalColumn;
    QString frameColumn;
    QString timeColumn;
    std::vector<double> signal;
    // The camera's frame numbers, increasing; 0, 1, 2 ... by row order.
    std::vector<qint64> frame;
    // The camera's time of each frame; empty without a time column.
    std::vector<UtcTime> cameraTime;
    // Rows left out for an empty or unreadable signal or time (NaN, "-"), and the first of
    // their lines.
    int skippedRows = 0;
    int firstSkippedLine = 0;

    int rows() const { return int(signal.size()); }
};

// A light curve that cannot be read; the message names the file, the line and the problem.
class LightCurveError : public LuxoraError
{
public:
    using LuxoraError::LuxoraError;
};

// A CSV or TSV text as photometry programs write it: UTF-8, or UTF-16 with its byte-order mark;
// any line ends; tab, ";" or "," between fields (fields may be quoted), and decimal commas where
// ";" or tab separates; the table found after any preamble (its header the line before the
// first rows of numbers); lines that start with "#" and empty lines skipped. Camera times are
// ISO 8601, seconds since the epoch, or times of day with the date given. Throws
// LightCurveError; source names the text in messages.
// date: that of camera times written as times of day (HH:MM:SS.sss), which cross midnight
// forward; none refuses them.
[[nodiscard]] LightCurve ParseLightCurve(const QByteArray &text, const LightCurveColumns &columns,
                                         const QString &source, const QDate &date = QDate());
// Read from a file of at most kMaxLightCurveBytes; throws LightCurveError.
[[nodiscard]] LightCurve ReadLightCurve(const QString &path, const LightCurveColumns &columns,
                                        const QDate &date = QDate());

inline constexpr qint64 kMaxLightCurveBytes = 512LL * 1024 * 1024;
