/*
 * Converts a byte count to its time on the line by rounding the division up: one byte is 10 bits,
 * which at 56000 bit/s is 178.6 µs and is given as 179 µs.
 */
#include "core/protocol/line_settings.h"

std::chrono::microseconds WireTime(qsizetype bytes)
{
    const qint64 bits = qint64(bytes) * kBitsPerByte;
    return std::chrono::microseconds((bits * 1'000'000 + kLineBitsPerSecond - 1)
                                     / kLineBitsPerSecond);
}
