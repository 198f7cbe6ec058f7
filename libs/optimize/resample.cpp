/*
 * Resizes 8-bit grey or RGB pictures with a separable Catmull-Rom filter. The weights for both
 * axes are computed once up front; then each destination row is built by summing weighted source
 * rows into a float buffer and resampling that buffer along x. Values stay in floating point
 * between the two passes, so they are rounded only once, at the end.
 */
#include "optimize/resample.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ts::optimize {
namespace {

// The kernel is 1 at 0, and 0 at 1 and from 2 outwards. Between 1 and 2 it is negative, for
// example -0.0625 at 1.5, so results can leave the 0 to 255 range.
double catmull_rom(double x) {
    const double t = std::abs(x);
    if (t < 1) return (9 * t * t * t - 15 * t * t + 6) / 6;
    if (t < 2) return (-3 * t * t * t + 15 * t * t - 24 * t + 12) / 6;
    return 0;
}

// The taps of one destination pixel along one axis.
struct Taps {
    std::size_t first = 0;
    std::vector<float> weights;
};

// Both sizes must be nonzero: destination is a divisor and source - 1 would wrap.
std::vector<Taps> axis_taps(std::uint32_t source, std::uint32_t destination) {
    const double ratio = static_cast<double>(source) / destination;
    // When shrinking, the kernel widens with the ratio so that all source pixels contribute; when
    // enlarging, it keeps its natural width of 2 on either side.
    const double stretch = std::max(ratio, 1.0);
    const double support = 2 * stretch;
    const auto last = static_cast<double>(source - 1);
    std::vector<Taps> taps(destination);
    for (std::uint32_t k = 0; k < destination; ++k) {
        // Pixel centres lie at half positions. For 4 pixels reduced to 2, pixel 0 has its centre
        // at 1 and a support of 4, so the range -3 to 5 is clipped to source pixels 0 to 3.
        const double c = (k + 0.5) * ratio;
        const double first = std::clamp(std::floor(c - support), 0.0, last);
        // At least one tap is kept, so the weight list is not empty and the division by its size
        // below is valid.
        const double end =
            std::max(std::min(std::ceil(c + support), static_cast<double>(source)), first + 1);
        Taps& t = taps[k];
        t.first = static_cast<std::size_t>(first);
        std::vector<double> w;
        double sum = 0;
        for (double j = first; j < end; ++j) {
            w.push_back(catmull_rom((j + 0.5 - c) / stretch));
            sum += w.back();
        }
        for (double weight : w) {
            // A sum of zero only arises in degenerate geometry; spread evenly then.
            t.weights.push_back(static_cast<float>(sum != 0 ? weight / sum : 1.0 / w.size()));
        }
    }
    return taps;
}

// out[x] += weight × in[x]; kept apart so that the compiler knows the two
// rows do not overlap and vectorises the loop.
void accumulate_row(const std::uint8_t* __restrict in, float weight, float* __restrict out,
                    std::size_t count) {
    for (std::size_t x = 0; x < count; ++x) out[x] += weight * static_cast<float>(in[x]);
}

// One row of the vertical pass resampled along x into 8-bit samples.
template <std::size_t N>
void horizontal_row(const float* in, const std::vector<Taps>& columns, std::uint8_t* out) {
    for (std::size_t x = 0; x < columns.size(); ++x) {
        const Taps& t = columns[x];
        float sums[N] = {};
        const float* tap = in + t.first * N;
        for (std::size_t i = 0; i < t.weights.size(); ++i, tap += N) {
            for (std::size_t c = 0; c < N; ++c) sums[c] += t.weights[i] * tap[c];
        }
        for (std::size_t c = 0; c < N; ++c) {
            // Clamping comes before the narrowing cast, because the overshoot from negative
            // weights would otherwise wrap, turning 260 into 4.
            out[x * N + c] = static_cast<std::uint8_t>(std::clamp(std::lround(sums[c]), 0L, 255L));
        }
    }
}

}  // namespace

std::optional<cos::Bytes> resample_image(std::span<const std::uint8_t> samples,
                                         std::uint64_t components, std::uint32_t width,
                                         std::uint32_t height, std::uint32_t new_width,
                                         std::uint32_t new_height) {
    const std::size_t n = components == 1 ? 1 : 3;
    if (width == 0 || height == 0 || new_width == 0 || new_height == 0) return std::nullopt;
    const std::uint64_t in_bytes = std::uint64_t{width} * height * n;
    const std::uint64_t out_bytes = std::uint64_t{new_width} * new_height * n;
    if (samples.size() < in_bytes || out_bytes > kMaxResampledBytes) return std::nullopt;
    // At an unchanged size a copy is enough: the filter would give each pixel weight 1 and its
    // neighbours 0.
    if (width == new_width && height == new_height) {
        return cos::Bytes(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(in_bytes));
    }
    const std::size_t in_row = std::size_t{width} * n;
    const std::size_t out_row = std::size_t{new_width} * n;
    const std::vector<Taps> rows = axis_taps(height, new_height);
    const std::vector<Taps> columns = axis_taps(width, new_width);
    cos::Bytes result(out_bytes);
    // Each destination row is finished before the next: the vertical pass
    // needs one row of floats rather than the whole intermediate picture.
    std::vector<float> vertical(in_row);
    for (std::uint32_t y = 0; y < new_height; ++y) {
        // The buffer is reused for every row and accumulate_row adds to it, so the previous row
        // has to be cleared first.
        std::ranges::fill(vertical, 0.0f);
        const Taps& t = rows[y];
        for (std::size_t i = 0; i < t.weights.size(); ++i) {
            accumulate_row(samples.data() + (t.first + i) * in_row, t.weights[i], vertical.data(),
                           in_row);
        }
        std::uint8_t* out = result.data() + y * out_row;
        // The component count is chosen here, once per row, so that the inner loops run with a
        // compile-time constant.
        if (n == 1) {
            horizontal_row<1>(vertical.data(), columns, out);
        } else {
            horizontal_row<3>(vertical.data(), columns, out);
        }
    }
    return result;
}

}  // namespace ts::optimize
