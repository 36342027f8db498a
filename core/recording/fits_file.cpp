/*
 * Wraps a CFITSIO image file for recordings. The constructor opens an existing file and create
 * makes a new one, each time through a Handle that closes the file when the object goes. Every
 * CFITSIO status passes through check, which turns a failure into a RecordingError naming the
 * path. Keys are read as optional text or numbers, planes and field-filtered regions are read as
 * doubles, and planes are written as 16-bit samples.
 */
#include "core/recording/fits_file.h"

#include "core/recording/recording_error.h"

#include <QCoreApplication>
#include <fitsio.h>

namespace {

struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(FitsFile)
};

RecordingError fitsError(const QString &path, int status)
{
    char text[FLEN_ERRMSG] = {};
    fits_get_errstatus(status, text);
    return RecordingError(Texts::tr("%1: %2").arg(path, QString::fromLatin1(text)));
}

} // namespace

QString FitsDateText(const UtcTime &time)
{
    QString text = UtcText(time);
    text.chop(1);
    return text;
}

// Kept behind a unique_ptr so that the defaulted moves carry the open file over to the new
// FitsFile. The destructor closes the file and drops any error, since it cannot throw.
struct FitsFile::Handle
{
    fitsfile *file = nullptr;

    Handle() = default;
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    ~Handle()
    {
        int status = 0;
        if (file)
            fits_close_file(file, &status);
    }
};

FitsFile::FitsFile(const QString &path)
    : m_path(path)
    , m_handle(std::make_unique<Handle>())
{
}

FitsFile::FitsFile(const QString &path, Mode mode)
    : FitsFile(path)
{
    // Once the delegated constructor has run, a throw from check still destroys the object, so the
    // Handle closes whatever was opened.
    int status = 0;
    fits_open_diskfile(&m_handle->file, path.toLocal8Bit().constData(),
                       mode == Mode::Read ? READONLY : READWRITE, &status);
    check(status);
}

FitsFile::~FitsFile() = default;
FitsFile::FitsFile(FitsFile &&) noexcept = default;
FitsFile &FitsFile::operator=(FitsFile &&) noexcept = default;

FitsFile FitsFile::create(const QString &path, int bitsPerSample, const std::vector<long> &axes)
{
    FitsFile made(path);
    int status = 0;
    fits_create_diskfile(&made.m_handle->file, path.toLocal8Bit().constData(), &status);
    made.check(status);
    std::vector<long> sizes = axes;
    // More than 8 bits per sample takes 16-bit unsigned pixels: 12 bits gives USHORT_IMG and 8
    // gives BYTE_IMG. A failure here destroys made, which closes the new file.
    fits_create_img(made.m_handle->file, bitsPerSample > 8 ? USHORT_IMG : BYTE_IMG,
                    int(sizes.size()), sizes.data(), &status);
    made.check(status);
    return made;
}

void FitsFile::check(int status) const
{
    if (status != 0)
        throw fitsError(m_path, status);
}

std::vector<long> FitsFile::axes() const
{
    int status = 0;
    int count = 0;
    fits_get_img_dim(m_handle->file, &count, &status);
    check(status);
    // The FITS standard allows at most 999 axes; the count is checked before it sizes the vector.
    if (count < 0 || count > 999)
        throw RecordingError(Texts::tr("%1: NAXIS %2").arg(m_path).arg(count));
    std::vector<long> sizes(std::size_t(count), 0);
    if (count > 0)
        fits_get_img_size(m_handle->file, count, sizes.data(), &status);
    check(status);
    return sizes;
}

std::optional<double> FitsFile::typeMaximum() const
{
    int status = 0;
    int type = 0;
    // The equivalent type takes BZERO and BSCALE into account, so signed 16-bit data with BZERO
    // 32768 reports USHORT_IMG. Floating-point and 32-bit types give nothing.
    fits_get_img_equivtype(m_handle->file, &type, &status);
    check(status);
    switch (type) {
    case BYTE_IMG:
        return 255.0;
    case SHORT_IMG:
        return 32767.0;
    case USHORT_IMG:
        return 65535.0;
    default:
        return std::nullopt;
    }
}

std::optional<QString> FitsFile::text(const char *key) const
{
    char value[FLEN_VALUE] = {};
    int status = 0;
    fits_read_key_str(m_handle->file, key, value, nullptr, &status);
    // A missing key or an undefined value gives nothing rather than an error; every other status
    // throws.
    if (status == KEY_NO_EXIST || status == VALUE_UNDEFINED)
        return std::nullopt;
    check(status);
    return QString::fromLatin1(value).trimmed();
}

std::optional<double> FitsFile::number(const char *key) const
{
    double value = 0;
    int status = 0;
    fits_read_key_dbl(m_handle->file, key, &value, nullptr, &status);
    if (status == KEY_NO_EXIST || status == VALUE_UNDEFINED)
        return std::nullopt;
    check(status);
    return value;
}

std::vector<double> FitsFile::plane(long plane) const
{
    const std::vector<long> sizes = axes();
    // plane counts from 0 and FITS pixels count from 1. The first two axes span the plane, and
    // sizes.at throws for an image with fewer than two.
    long first[3] = {1, 1, plane + 1};
    long last[3] = {sizes.at(0), sizes.at(1), plane + 1};
    long step[3] = {1, 1, 1};
    std::vector<double> samples(std::size_t(sizes[0]) * std::size_t(sizes[1]));
    int status = 0;
    int anyNull = 0;
    double null = 0;
    fits_read_subset(m_handle->file, TDOUBLE, first, last, step, &null, samples.data(), &anyNull,
                     &status);
    check(status);
    return samples;
}

double FitsFile::regionMean(const FrameRegion &region, long plane, Rows rows) const
{
    // CFITSIO steps over the other field's rows itself.
    long top = region.y;
    // Rows::Even and Rows::Odd go by the row's 0-based parity. With region y 3, height 4 and Even,
    // top moves to 4, bottom is 6 and count is 2, so FITS rows 5 and 7 are read.
    if (rows != Rows::All && (top % 2 == 0) != (rows == Rows::Even))
        ++top;
    const long step = rows == Rows::All ? 1 : 2;
    const long bottom = long(region.y) + region.height - 1;
    if (top > bottom)
        throw RecordingError(Texts::tr("%1: the region holds no row of that field").arg(m_path));
    const long count = (bottom - top) / step + 1;
    long first[3] = {region.x + 1L, top + 1, plane + 1};
    // The last row lies on the stepped rows, top plus count - 1 steps, so the subset holds exactly
    // count rows.
    long last[3] = {long(region.x) + region.width, top + (count - 1) * step + 1, plane + 1};
    long steps[3] = {1, step, 1};
    std::vector<double> samples(std::size_t(region.width) * std::size_t(count));
    int status = 0;
    int anyNull = 0;
    double null = 0;
    fits_read_subset(m_handle->file, TDOUBLE, first, last, steps, &null, samples.data(), &anyNull,
                     &status);
    check(status);
    double sum = 0;
    for (const double sample : samples)
        sum += sample;
    return sum / double(samples.size());
}

void FitsFile::setText(const char *key, const QString &value, const char *comment)
{
    int status = 0;
    fits_update_key_str(m_handle->file, key, value.toLatin1().constData(), comment, &status);
    check(status);
}

void FitsFile::setNumber(const char *key, double value, const char *comment)
{
    int status = 0;
    // A negative decimals count makes CFITSIO write the value in G format with up to 9 significant
    // digits.
    fits_update_key_dbl(m_handle->file, key, value, -9, comment, &status);
    check(status);
}

void FitsFile::addHistory(const QString &line)
{
    int status = 0;
    fits_write_history(m_handle->file, line.toLatin1().constData(), &status);
    check(status);
}

void FitsFile::writePlane(long plane, std::vector<unsigned short> samples)
{
    const std::vector<long> sizes = axes();
    long first[3] = {1, 1, plane + 1};
    int status = 0;
    // samples must hold at least a whole plane, first axis times second, written from the plane's
    // first pixel on.
    fits_write_pix(m_handle->file, TUSHORT, first, LONGLONG(sizes.at(0) * sizes.at(1)),
                   samples.data(), &status);
    check(status);
}

void FitsFile::close()
{
    int status = 0;
    fits_close_file(m_handle->file, &status);
    // The pointer is cleared before check may throw, so the Handle's destructor never closes the
    // file a second time.
    m_handle->file = nullptr;
    check(status);
}
