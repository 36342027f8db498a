#pragma once

#include "core/base/errors.h"
#include "core/timing/utc_time.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// The columns to take, by header name; an empty name takes the default: the last numeric
// column for the signal, the row order for the frame number, no camera time.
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

    int rows() const { return int(signal.size()); }
};

// A light curve that cannot be read; the message names the file, the line and the problem.
class LightCurveError : public LuxoraError
{
public:
    using LuxoraError::LuxoraError;
};

// A CSV or TSV text (tab, ";" or "," between fields, as the header row has them; fields may be
// quoted) with a header row; lines that start with "#" and empty lines are skipped. Camera
// times are ISO 8601 or seconds since the epoch. Throws LightCurveError; source names the text
// in messages.
LightCurve ParseLightCurve(const QByteArray &text, const LightCurveColumns &columns,
                           const QString &source);
// Read from a file of at most kMaxLightCurveBytes; throws LightCurveError.
LightCurve ReadLightCurve(const QString &path, const LightCurveColumns &columns);

inline constexpr qint64 kMaxLightCurveBytes = 512LL * 1024 * 1024;
