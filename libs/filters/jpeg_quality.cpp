/*
 * Walks the marker segments of a JPEG to the first quantisation table with id 0, adds up its 64
 * entries and hands the sum to a search over the qualities 100 down to 1. Only sums are compared,
 * so the order in which the file stores the entries needs no undoing. A malformed segment, or a
 * scan or end marker before such a table, gives nothing.
 */
#include "filters/jpeg_quality.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace ts::filters {
namespace {

// The standard luminance table (order does not matter for its sum).
constexpr std::array<int, 64> kStandardLuminance = {
    16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
    14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
    18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};

// The quality whose table, as libjpeg scales the standard one for baseline
// JPEG (entries 1 … 255), comes nearest the table's sum; ties go to the
// higher quality.
int quality_from_sum(int sum) {
    int best = 100;
    int best_distance = -1;
    for (int quality = 100; quality >= 1; --quality) {
        // A percentage: quality 75 gives 50, turning the entry 16 into 8; quality 10 gives 500,
        // turning it into 80. At 100 the scale is 0 and the clamp lifts each entry to 1, a sum of
        // 64.
        const int scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
        int scaled = 0;
        for (const int v : kStandardLuminance) scaled += std::clamp((v * scale + 50) / 100, 1, 255);
        const int distance = std::abs(scaled - sum);
        if (best_distance < 0 || distance < best_distance) {
            best = quality;
            best_distance = distance;
        }
    }
    return best;
}

}  // namespace

std::optional<int> jpeg_quality_estimate(std::span<const std::uint8_t> jpeg) {
    const std::size_t n = jpeg.size();
    if (n < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) return std::nullopt;
    std::size_t p = 2;
    while (p + 4 <= n) {
        if (jpeg[p] != 0xFF) return std::nullopt;
        const std::uint8_t marker = jpeg[p + 1];
        if (marker == 0xFF) {
            ++p;  // fill byte
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) return std::nullopt;  // scan or end: no table
        // The length counts its own two bytes but not the marker, so the segment ends at p + 2 +
        // length.
        const std::size_t length = (std::size_t{jpeg[p + 2]} << 8) | jpeg[p + 3];
        if (length < 2 || p + 2 + length > n) return std::nullopt;
        if (marker == 0xDB) {
            std::size_t q = p + 4;
            const std::size_t end = p + 2 + length;
            // One segment may hold several tables, each led by a byte with its precision and id.
            while (q < end) {
                const bool wide = (jpeg[q] >> 4) != 0;
                const int id = jpeg[q] & 0x0F;
                const std::size_t size = wide ? 128 : 64;
                if (q + 1 + size > end) return std::nullopt;
                if (id == 0) {
                    int sum = 0;
                    for (std::size_t i = 0; i < 64; ++i) {
                        sum += wide ? (jpeg[q + 1 + 2 * i] << 8) | jpeg[q + 2 + 2 * i]
                                    : jpeg[q + 1 + i];
                    }
                    return quality_from_sum(sum);
                }
                q += 1 + size;
            }
        }
        p += 2 + length;
    }
    return std::nullopt;
}

}  // namespace ts::filters
