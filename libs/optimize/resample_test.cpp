/*
 * Checks resample_image against a slow double-precision model of the same filter, then against
 * properties that need no model. The model builds a list of weighted source indexes per output
 * position for each axis and applies the vertical list before the horizontal one. Seeded noise
 * feeds both sides, and results may differ by one grey level. Flat colours, equal sizes and
 * refused inputs are checked directly.
 */
#include "optimize/resample.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace ts::optimize {
namespace {

// The kernel and the tap rule evaluated in double precision, one axis.
std::vector<std::vector<std::pair<std::size_t, double>>> reference_taps(std::uint32_t source,
                                                                        std::uint32_t destination) {
    // Both cubic pieces reach 0 at t = 1 and the outer one is 0 again at t = 2, so the curve has
    // no jumps. Between 1 and 2 the weights are negative.
    const auto kernel = [](double x) {
        const double t = std::abs(x);
        if (t < 1) return (9 * t * t * t - 15 * t * t + 6) / 6;
        if (t < 2) return (-3 * t * t * t + 15 * t * t - 24 * t + 12) / 6;
        return 0.0;
    };
    const double ratio = double(source) / destination;
    // Shrinking widens the kernel so that every source pixel contributes; enlarging keeps its
    // natural width of two pixels each way. 1000 to 500 gives a stretch of 2, 13 to 40 gives 1.
    const double stretch = std::max(ratio, 1.0);
    std::vector<std::vector<std::pair<std::size_t, double>>> taps(destination);
    for (std::uint32_t k = 0; k < destination; ++k) {
        // Pixel centres lie at half positions. For 1000 to 500 and k = 0, c is 1, the raw range -3
        // to 5 is cut to 0 to 5, and pixels 0 to 4 become the taps.
        const double c = (k + 0.5) * ratio;
        long first = long(std::floor(c - 2 * stretch));
        first = std::clamp(first, 0L, long(source) - 1);
        long end = std::min(long(std::ceil(c + 2 * stretch)), long(source));
        end = std::max(end, first + 1);
        double sum = 0;
        for (long j = first; j < end; ++j) {
            taps[k].emplace_back(j, kernel((j + 0.5 - c) / stretch));
            sum += taps[k].back().second;
        }
        // Dividing by the sum makes the weights add up to 1 even where taps were cut off at an
        // edge.
        for (auto& tap : taps[k]) tap.second /= sum;
    }
    return taps;
}

cos::Bytes reference_resample(const cos::Bytes& in, std::uint32_t w, std::uint32_t h,
                              std::uint32_t nw, std::uint32_t nh) {
    const auto rows = reference_taps(h, nh);
    const auto cols = reference_taps(w, nw);
    // The intermediate picture has the old width and the new height and stays unrounded, so
    // rounding happens once, at the end.
    std::vector<double> mid(std::size_t{w} * nh, 0);
    for (std::uint32_t y = 0; y < nh; ++y) {
        for (const auto& [j, weight] : rows[y]) {
            for (std::uint32_t x = 0; x < w; ++x) mid[y * w + x] += weight * in[j * w + x];
        }
    }
    cos::Bytes out(std::size_t{nw} * nh);
    for (std::uint32_t y = 0; y < nh; ++y) {
        for (std::uint32_t x = 0; x < nw; ++x) {
            double sum = 0;
            for (const auto& [j, weight] : cols[x]) sum += weight * mid[y * w + j];
            // Negative weights can push a sum below 0 or above 255, so it is clamped before
            // narrowing.
            out[y * nw + x] = std::uint8_t(std::clamp(std::lround(sum), 0L, 255L));
        }
    }
    return out;
}

// The raw engine output is fixed by the C++ standard, so a seed gives the same bytes with every
// library.
cos::Bytes noise(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    cos::Bytes out(size);
    for (auto& b : out) b = static_cast<std::uint8_t>(random() & 0xFF);
    return out;
}

TEST(ResampleImage, HalvesAGreyPictureAsTheFormulaSays) {
    const cos::Bytes source = noise(1000 * 1000, 7);
    const auto result = resample_image(source, 1, 1000, 1000, 500, 500);
    ASSERT_TRUE(result.has_value());
    const cos::Bytes expected = reference_resample(source, 1000, 1000, 500, 500);
    ASSERT_EQ(result->size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_LE(std::abs(int((*result)[i]) - int(expected[i])), 1) << i;
    }
}

TEST(ResampleImage, EnlargesAsTheFormulaSays) {
    const cos::Bytes source = noise(13 * 9, 3);
    const auto result = resample_image(source, 1, 13, 9, 40, 17);
    ASSERT_TRUE(result.has_value());
    const cos::Bytes expected = reference_resample(source, 13, 9, 40, 17);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_LE(std::abs(int((*result)[i]) - int(expected[i])), 1) << i;
    }
}

TEST(ResampleImage, KeepsAFlatColourUpToTheEdges) {
    // Dropped edge taps are renormalised, so no edge darkens or brightens.
    cos::Bytes flat(7 * 5 * 3);
    for (std::size_t i = 0; i < flat.size(); ++i)
        flat[i] = std::uint8_t(i % 3 == 0 ? 200 : i % 3 == 1 ? 17 : 255);
    // The sizes mix enlarging one axis with shrinking the other, in both directions, and end with
    // a single pixel that draws on the whole source.
    for (const auto& [nw, nh] : {std::pair{13u, 3u}, std::pair{2u, 9u}, std::pair{1u, 1u}}) {
        const auto result = resample_image(flat, 3, 7, 5, nw, nh);
        ASSERT_TRUE(result.has_value());
        ASSERT_EQ(result->size(), std::size_t{nw} * nh * 3);
        for (std::size_t i = 0; i < result->size(); ++i) {
            EXPECT_EQ((*result)[i], flat[i % 3]) << nw << "x" << nh << " at " << i;
        }
    }
}

TEST(ResampleImage, CopiesEqualSizesAndRefusesWhatItCannotRead) {
    // The picture needs 72 bytes and the buffer holds 77; the five spare bytes must not appear in
    // the copy.
    const cos::Bytes source = noise(6 * 4 * 3 + 5, 1);
    EXPECT_EQ(resample_image(source, 3, 6, 4, 6, 4), cos::Bytes(source.begin(), source.end() - 5));
    // Components other than 1 are read as RGB.
    EXPECT_EQ(resample_image(source, 4, 6, 4, 6, 4), cos::Bytes(source.begin(), source.end() - 5));
    // Five rows of six RGB pixels need 90 bytes, more than the 77 available.
    EXPECT_FALSE(resample_image(source, 3, 6, 5, 3, 3));  // too short
    EXPECT_FALSE(resample_image(source, 1, 0, 4, 3, 3));
    EXPECT_FALSE(resample_image(source, 1, 6, 4, 0, 3));
    EXPECT_FALSE(resample_image(source, 1, 6, 4, 100000, 100000));  // 10 GB result
}

}  // namespace
}  // namespace ts::optimize
