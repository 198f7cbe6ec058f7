// Raster bytes, sizes and corner values as a damaged page or a wild drag
// gives them: corner detection, straightening and cleaning must never
// crash, corners found lie near the raster, a straightened picture holds
// exactly its size and stays under its pixel cap, and a cleaned one holds
// one or three samples a pixel.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "engine/camera_clean.hpp"
#include "engine/camera_edges.hpp"
#include "engine/camera_straighten.hpp"

namespace {

struct CameraReader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    std::uint8_t byte() { return at < size ? data[at++] : 0; }
    double number() {
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits = (bits << 8) | byte();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        // Half the inputs as plain coordinates, so that real shapes occur.
        return (bits & 1) ? value : static_cast<double>(bits % 400) - 100.0;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CameraReader in{data, size};
    const std::uint32_t width = 1 + in.byte() % 96, height = 1 + in.byte() % 96;
    const bool short_by_one = in.byte() & 1;
    ts::geom::PageCorners corners;
    for (auto& p : corners) p = {in.number(), in.number()};
    const auto mode = static_cast<ts::engine::CleanupMode>(in.byte() % 4);
    const std::uint8_t strength = in.byte();
    std::size_t bytes = std::size_t{width} * height * 4 - (short_by_one ? 1 : 0);
    std::vector<std::uint8_t> rgba(bytes);
    for (std::size_t i = 0; i < bytes; ++i) rgba[i] = in.byte();

    if (const auto found = ts::engine::detect_page_corners(rgba, width, height)) {
        for (const auto& p : *found) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) std::abort();
            if (p.x < -0.1 * width - 8 || p.x > 1.1 * width + 8 || p.y < -0.1 * height - 8 ||
                p.y > 1.1 * height + 8)
                std::abort();
        }
    }
    const auto straight = ts::engine::straighten_page(rgba, width, height, corners);
    if (!straight) return 0;
    if (straight->rgb.size() != std::size_t{straight->width} * straight->height * 3) std::abort();
    if (static_cast<double>(straight->width) * straight->height >
        ts::engine::kMaxStraightenedPixels * 1.0001 + 4)
        std::abort();
    // Cleaning a picture of 40 megapixels is the benchmark's business.
    if (straight->rgb.size() > 3'000'000) return 0;
    const auto cleaned = ts::engine::clean_straightened_page(straight->rgb, straight->width,
                                                             straight->height, mode, strength);
    if (!cleaned) std::abort();
    const std::size_t pixels = std::size_t{straight->width} * straight->height;
    if (cleaned->samples.size() != pixels * (cleaned->grey ? 1 : 3)) std::abort();
    return 0;
}
