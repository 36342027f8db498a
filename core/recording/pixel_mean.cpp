/*
 * Sums the 8- or 16-bit samples of a region straight from frame memory to give its mean, with
 * colour as Rec. 709 luminance, and measures how rough 16-bit samples look under a chosen byte
 * order. RegionMean picks the sample type from bytesPerSample and calls planeSums, which walks the
 * chosen rows and sends 8-bit mono rows to byteSum.
 */
#include "core/recording/pixel_mean.h"

#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

template<typename Sample>
Sample sampleAt(const uchar *bytes, bool bigEndian);

template<>
quint8 sampleAt<quint8>(const uchar *bytes, bool)
{
    return *bytes;
}

template<>
quint16 sampleAt<quint16>(const uchar *bytes, bool bigEndian)
{
    // Big-endian puts the high byte first; either way the result does not depend on the host's
    // byte order.
    return bigEndian ? quint16(bytes[0] << 8 | bytes[1]) : quint16(bytes[1] << 8 | bytes[0]);
}

// The sum of 8-bit samples: the hot loop of whole-frame reading, which must keep up with the
// page cache. SSE2 (every x86-64) sums sixteen bytes in one instruction; elsewhere the bytes of
// a word are added in 16-bit lanes, which a run of 128 words cannot overflow.
quint64 byteSum(const uchar *bytes, qint64 count)
{
    quint64 total = 0;
    qint64 i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    __m128i sums = zero;
    // Summing absolute differences against zero adds each 8-byte half into its own 64-bit lane.
    for (; count - i >= 16; i += 16)
        sums = _mm_add_epi64(
            sums,
            _mm_sad_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + i)), zero));
    quint64 halves[2];
    std::memcpy(halves, &sums, sizeof halves);
    total = halves[0] + halves[1];
#else
    constexpr quint64 kLanes = 0x00FF00FF00FF00FFULL;
    while (count - i >= 8) {
        quint64 lanes = 0;
        // Each word adds at most 2 x 255 to a 16-bit lane, so 128 words reach at most 65280, below
        // 65536, before the lanes are folded into the total.
        for (int words = 0; words < 128 && count - i >= 8; ++words, i += 8) {
            quint64 word;
            std::memcpy(&word, bytes + i, 8);
            lanes += (word & kLanes) + ((word >> 8) & kLanes);
        }
        for (int lane = 0; lane < 4; ++lane)
            total += (lanes >> (16 * lane)) & 0xFFFF;
    }
#endif
    // The bytes left over after the last whole block are added one by one.
    for (; i < count; ++i)
        total += bytes[i];
    return total;
}

bool taken(Rows rows, int y)
{
    // Parity is of y counted from the frame's row 0, not from the region's first row.
    return rows == Rows::All || (rows == Rows::Even) == (y % 2 == 0);
}

// The sums of each plane over the region's rows; gives how many rows were summed.
template<typename Sample>
qint64 planeSums(const uchar *frame, const PixelLayout &layout, const FrameRegion &region,
                 Rows rows, quint64 sums[3])
{
    const qint64 step = layout.bytesPerSample;
    const qint64 samples = qint64(region.width) * layout.planes;
    qint64 counted = 0;
    for (int y = region.y; y < region.y + region.height; ++y) {
        if (!taken(rows, y))
            continue;
        ++counted;
        // The row pointer starts on a pixel boundary (region.x times planes samples), so i % 3
        // below keeps each plane in its own sum.
        const uchar *row =
            frame + qint64(y) * layout.rowStride() + qint64(region.x) * layout.planes * step;
        if (layout.planes == 1 && step == 1) {
            sums[0] += byteSum(row, samples);
        } else if (layout.planes == 1) {
            quint64 sum = 0;
            for (qint64 i = 0; i < samples; ++i)
                sum += sampleAt<Sample>(row + i * step, layout.bigEndian);
            sums[0] += sum;
        } else {
            for (qint64 i = 0; i < samples; ++i)
                sums[i % 3] += sampleAt<Sample>(row + i * step, layout.bigEndian);
        }
    }
    return counted;
}

} // namespace

double RegionMean(const uchar *frame, const PixelLayout &layout, const FrameRegion &region,
                  Rows rows)
{
    quint64 sums[3] = {0, 0, 0};
    const qint64 counted = layout.bytesPerSample == 1
        ? planeSums<quint8>(frame, layout, region, rows, sums)
        : planeSums<quint16>(frame, layout, region, rows, sums);
    // With Even rows, a region of height 5 starting at y 1 counts rows 2 and 4, so pixels is width
    // times 2.
    const double pixels = double(region.width) * double(counted);
    if (layout.planes == 1)
        return double(sums[0]) / pixels;
    // bgr swaps which sum is red and which is blue; green is in the middle either way.
    const double red = double(sums[layout.bgr ? 2 : 0]);
    const double blue = double(sums[layout.bgr ? 0 : 2]);
    return (0.2126 * red + 0.7152 * double(sums[1]) + 0.0722 * blue) / pixels;
}

double SampleRoughness(const uchar *frame, const PixelLayout &layout, bool bigEndian)
{
    double roughness = 0;
    const qint64 samples = qint64(layout.width) * layout.planes;
    const qint64 stride = layout.planes;
    // Reads 16-bit samples with the given byte order, not the layout's, and compares each sample
    // with the same plane's sample one pixel to the left, summing the absolute differences over
    // the whole frame.
    for (int y = 0; y < layout.height; ++y) {
        const uchar *row = frame + qint64(y) * layout.rowStride();
        for (qint64 i = stride; i < samples; ++i)
            roughness += std::abs(int(sampleAt<quint16>(row + 2 * i, bigEndian))
                                  - int(sampleAt<quint16>(row + 2 * (i - stride), bigEndian)));
    }
    return roughness;
}
