#pragma once

#include "core/recording/frame_region.h"
#include "core/recording/pixel_mean.h"
#include "core/timing/utc_time.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

// A DATE-OBS value: FITS dates carry no zone, they are UTC.
[[nodiscard]] QString FitsDateText(const UtcTime &time);

// One FITS file opened through CFITSIO as a plain disk file (names are never read as
// CFITSIO's URLs, filters or commands), closed when the object goes. Throws RecordingError
// naming the file with CFITSIO's reason.
class FitsFile
{
public:
    enum class Mode { Read, Write };
    FitsFile(const QString &path, Mode mode);
    ~FitsFile();
    FitsFile(FitsFile &&) noexcept;
    FitsFile &operator=(FitsFile &&) noexcept;
    // A new file of an image of these axes (8 or 16 unsigned bits).
    static FitsFile create(const QString &path, int bitsPerSample, const std::vector<long> &axes);

    // The primary image's axes; NAXIS1 first.
    [[nodiscard]] std::vector<long> axes() const;
    // What the largest sample can be from the image's type; none for a type of no fixed range.
    [[nodiscard]] std::optional<double> typeMaximum() const;
    [[nodiscard]] std::optional<QString> text(const char *key) const;
    [[nodiscard]] std::optional<double> number(const char *key) const;
    // Every sample of plane (counted from 0), row after row.
    [[nodiscard]] std::vector<double> plane(long plane) const;
    // The mean over a region of plane (counted from 0) of the first two axes' image, over the
    // region's rows of that parity (counted from the file's first row) or all of them.
    [[nodiscard]] double regionMean(const FrameRegion &region, long plane,
                                    Rows rows = Rows::All) const;

    void setText(const char *key, const QString &value, const char *comment);
    void setNumber(const char *key, double value, const char *comment);
    void addHistory(const QString &line);
    // Writes plane (counted from 0) of 8- or 16-bit samples.
    void writePlane(long plane, std::vector<unsigned short> samples);
    // Closes the file, its last writes checked.
    void close();

private:
    // CFITSIO's handle, whose type cannot be declared ahead.
    struct Handle;
    explicit FitsFile(const QString &path);
    void check(int status) const;

    QString m_path;
    std::unique_ptr<Handle> m_handle;
};
