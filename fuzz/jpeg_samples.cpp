// JPEG data of arbitrary bytes: the quality estimate and the bounded sample
// decoder, asked for the sizes the first bytes name, never crash or exceed
// their memory limit, and a decode gives exactly the samples asked for.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "filters/jpeg_decode.hpp"
#include "filters/jpeg_quality.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ts::filters;
    if (size < 3) return 0;
    const std::uint64_t width = 1 + data[0] % 64;
    const std::uint64_t height = 1 + data[1] % 64;
    const std::uint64_t components = std::array<std::uint64_t, 3>{1, 3, 4}[data[2] % 3];
    const std::span<const std::uint8_t> jpeg(data + 3, size - 3);
    if (const auto quality = jpeg_quality_estimate(jpeg);
        quality && (*quality < 1 || *quality > 100))
        std::abort();
    if (const auto samples = decode_jpeg_samples(jpeg, width, height, components);
        samples && samples->size() != width * height * components)
        std::abort();
    return 0;
}
