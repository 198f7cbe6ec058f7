#include "optimize/resample.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ts::optimize {
namespace {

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

std::vector<Taps> axis_taps(std::uint32_t source, std::uint32_t destination) {
    const double ratio = static_cast<double>(source) / destination;
    const double stretch = std::max(ratio, 1.0);
    const double support = 2 * stretch;
    const auto last = static_cast<double>(source - 1);
    std::vector<Taps> taps(destination);
    for (std::uint32_t k = 0; k < destination; ++k) {
        const double c = (k + 0.5) * ratio;
        const double first = std::clamp(std::floor(c - support), 0.0, last);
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

}  // namespace

std::optional<cos::Bytes> resample_image(std::span<const std::uint8_t> samples,
                                         std::uint64_t components, std::uint32_t width,
                                         std::uint32_t height, std::uint32_t new_width,
                                         std::uint32_t new_height) {
    const std::size_t n = components == 1 ? 1 : 3;
    if (width == 0 || height == 0 || new_width == 0 || new_height == 0) return std::nullopt;
    const std::uint64_t in_bytes = std::uint64_t{width} * height * n;
    const std::uint64_t out_bytes = std::uint64_t{new_width} * new_height * n;
    const std::uint64_t between = std::uint64_t{width} * new_height * n;
    if (samples.size() < in_bytes || out_bytes > kMaxResampledBytes ||
        between > kMaxResampledBytes / sizeof(float)) {
        return std::nullopt;
    }
    if (width == new_width && height == new_height) {
        return cos::Bytes(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(in_bytes));
    }
    const std::size_t in_row = std::size_t{width} * n;
    const std::vector<Taps> rows = axis_taps(height, new_height);
    std::vector<float> vertical(between, 0.0f);
    for (std::uint32_t y = 0; y < new_height; ++y) {
        float* out = vertical.data() + y * in_row;
        const Taps& t = rows[y];
        for (std::size_t i = 0; i < t.weights.size(); ++i) {
            const std::uint8_t* in = samples.data() + (t.first + i) * in_row;
            const float w = t.weights[i];
            for (std::size_t x = 0; x < in_row; ++x) out[x] += w * in[x];
        }
    }
    const std::vector<Taps> columns = axis_taps(width, new_width);
    cos::Bytes result(out_bytes);
    for (std::uint32_t y = 0; y < new_height; ++y) {
        const float* in = vertical.data() + y * in_row;
        std::uint8_t* out = result.data() + std::size_t{y} * new_width * n;
        for (std::uint32_t x = 0; x < new_width; ++x) {
            const Taps& t = columns[x];
            for (std::size_t c = 0; c < n; ++c) {
                float sum = 0;
                for (std::size_t i = 0; i < t.weights.size(); ++i) {
                    sum += t.weights[i] * in[(t.first + i) * n + c];
                }
                out[x * n + c] = static_cast<std::uint8_t>(std::clamp(std::lround(sum), 0L, 255L));
            }
        }
    }
    return result;
}

}  // namespace ts::optimize
