/*
 * Reads and writes the fixed 178-byte SER header and converts its 100 ns tick times to UTC and
 * back. ParseSerHeader checks the 14-byte id, reads little-endian fields at fixed offsets and
 * rejects values no frame can have, so SerHeader::frameBytes stays in range. SerHeaderBytes writes
 * the same fields in the same order, with texts cut or NUL-padded to 40 bytes.
 */
#include "core/recording/ser_header.h"

#include "core/recording/recording_error.h"

#include <QCoreApplication>
#include <QtEndian>
#include <cmath>

namespace {

struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(SerHeader)
};

constexpr char kFileId[] = "LUCAM-RECORDER";
constexpr qint64 kTicksPerSecond = 10000000;
// 1970-01-01T00:00:00 in ticks since 0001-01-01.
constexpr qint64 kEpochTicks = 621355968000000000LL;
constexpr int kTextBytes = 40;

qint32 int32At(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<qint32>(bytes.constData() + offset);
}

qint64 int64At(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<qint64>(bytes.constData() + offset);
}

void appendInt32(QByteArray &bytes, qint32 value)
{
    char raw[4];
    qToLittleEndian(value, raw);
    bytes.append(raw, 4);
}

void appendInt64(QByteArray &bytes, qint64 value)
{
    char raw[8];
    qToLittleEndian(value, raw);
    bytes.append(raw, 8);
}

// A text field without its padding.
QByteArray textAt(const QByteArray &bytes, int offset)
{
    QByteArray text = bytes.mid(offset, kTextBytes);
    const qsizetype end = text.indexOf('\0');
    // The field ends at its first NUL, or after 40 bytes without one, and surrounding whitespace
    // is trimmed.
    return (end < 0 ? text : text.left(end)).trimmed();
}

bool knownColour(qint32 id)
{
    return id == 0 || (id >= 8 && id <= 19) || id == 100 || id == 101;
}

} // namespace

SerHeader ParseSerHeader(const QByteArray &bytes, const QString &source)
{
    // Fewer than 178 bytes, as from a short file, fail here before any field is read.
    if (bytes.size() < kSerHeaderBytes || !bytes.startsWith(kFileId))
        throw RecordingError(
            Texts::tr("%1: not a SER recording (no LUCAM-RECORDER header)").arg(source));
    SerHeader header;
    // After the 14-byte id come seven 32-bit fields at 14 to 38, three 40-byte texts at 42, 82 and
    // 122, and two 64-bit times at 162 and 170, ending at 178.
    header.luId = int32At(bytes, 14);
    header.colorId = int32At(bytes, 18);
    header.littleEndian = int32At(bytes, 22);
    header.width = int32At(bytes, 26);
    header.height = int32At(bytes, 30);
    header.pixelDepth = int32At(bytes, 34);
    header.frameCount = int32At(bytes, 38);
    header.observer = textAt(bytes, 42);
    header.instrument = textAt(bytes, 82);
    header.telescope = textAt(bytes, 122);
    header.startLocalTicks = int64At(bytes, 162);
    header.startUtcTicks = int64At(bytes, 170);
    if (!knownColour(header.colorId))
        throw RecordingError(
            Texts::tr("%1: unknown SER colour id %2").arg(source).arg(header.colorId));
    if (header.pixelDepth < 1 || header.pixelDepth > 16)
        throw RecordingError(Texts::tr("%1: a pixel depth of %2 bits (SER allows 1 to 16)")
                                 .arg(source)
                                 .arg(header.pixelDepth));
    // 65535 a side keeps a frame's size far inside 64 bits.
    if (header.width < 1 || header.height < 1 || header.width > 65535 || header.height > 65535)
        throw RecordingError(Texts::tr("%1: a frame of %2x%3 pixels")
                                 .arg(source)
                                 .arg(header.width)
                                 .arg(header.height));
    if (header.frameCount < 0)
        throw RecordingError(
            Texts::tr("%1: a frame count of %2").arg(source).arg(header.frameCount));
    return header;
}

QByteArray SerHeaderBytes(const SerHeader &header)
{
    // 14 + 7 * 4 + 3 * 40 + 2 * 8 = 178 bytes, the size kSerHeaderBytes names.
    QByteArray bytes(kFileId);
    appendInt32(bytes, header.luId);
    appendInt32(bytes, header.colorId);
    appendInt32(bytes, header.littleEndian);
    appendInt32(bytes, header.width);
    appendInt32(bytes, header.height);
    appendInt32(bytes, header.pixelDepth);
    appendInt32(bytes, header.frameCount);
    for (const QByteArray &text : {header.observer, header.instrument, header.telescope})
        bytes.append(text.left(kTextBytes).leftJustified(kTextBytes, '\0'));
    appendInt64(bytes, header.startLocalTicks);
    appendInt64(bytes, header.startUtcTicks);
    return bytes;
}

std::optional<UtcTime> UtcFromSerTicks(qint64 ticks)
{
    // Zero and every count up to 1970-01-01 give no time, so an unset field never reads as a date.
    if (ticks <= kEpochTicks)
        return std::nullopt;
    const qint64 since = ticks - kEpochTicks;
    // For example, kEpochTicks + 15000000 ticks gives 1 second and a fraction of 0.5.
    return UtcTime {since / kTicksPerSecond,
                    double(since % kTicksPerSecond) / double(kTicksPerSecond)};
}

qint64 SerTicksFromUtc(const UtcTime &time)
{
    // The inverse of UtcFromSerTicks, rounding the fraction to the nearest 100 ns tick.
    return kEpochTicks + time.seconds * kTicksPerSecond
        + std::llround(time.fraction * double(kTicksPerSecond));
}
