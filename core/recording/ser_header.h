#pragma once

#include "core/timing/utc_time.h"

#include <QByteArray>
#include <QtGlobal>
#include <optional>

inline constexpr int kSerHeaderBytes = 178;

// The fixed header of a SER recording, little-endian on disk.
struct SerHeader
{
    qint32 luId = 0;
    // 0 mono, 8 to 19 Bayer patterns, 100 RGB, 101 BGR.
    qint32 colorId = 0;
    // As written; capture programs set it both ways, so the data decide (see SerRecording).
    qint32 littleEndian = 0;
    qint32 width = 0;
    qint32 height = 0;
    // Bits per sample, 1 to 16; two bytes a sample above 8.
    qint32 pixelDepth = 8;
    qint32 frameCount = 0;
    QByteArray observer;
    QByteArray instrument;
    QByteArray telescope;
    qint64 startLocalTicks = 0;
    qint64 startUtcTicks = 0;

    [[nodiscard]] int planes() const { return colorId >= 100 ? 3 : 1; }
    [[nodiscard]] int bytesPerSample() const { return pixelDepth > 8 ? 2 : 1; }
    // Never overflows for a header ParseSerHeader accepted.
    [[nodiscard]] qint64 frameBytes() const
    {
        return qint64(width) * height * planes() * bytesPerSample();
    }
    [[nodiscard]] double maximum() const { return double((1 << pixelDepth) - 1); }
};

// The header from the file's first bytes; throws RecordingError naming source when the bytes
// are not a SER header or hold values no frame can have.
[[nodiscard]] SerHeader ParseSerHeader(const QByteArray &bytes, const QString &source);
// The 178 bytes of the header.
[[nodiscard]] QByteArray SerHeaderBytes(const SerHeader &header);

// SER times count 100 ns since 0001-01-01T00:00:00; none for a count before 1970 or zero.
[[nodiscard]] std::optional<UtcTime> UtcFromSerTicks(qint64 ticks);
[[nodiscard]] qint64 SerTicksFromUtc(const UtcTime &time);
