/*
 * Compares and hashes render requests for use as table keys. Both read the same fields and take
 * the scale by its bits, so equal requests hash alike under one seed.
 */
#include "render/render_request.hpp"

#include <bit>

namespace ts::render {

bool operator==(const RenderRequest& a, const RenderRequest& b) {
    return a.page == b.page && a.tag == b.tag && a.target == b.target &&
           std::bit_cast<std::uint32_t>(a.scale) == std::bit_cast<std::uint32_t>(b.scale) &&
           a.want_text == b.want_text && a.renderer_flag == b.renderer_flag;
}

namespace {

// SplitMix64 finaliser: cheap and well mixed, enough for table keys.
std::uint64_t mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

}  // namespace

std::size_t hash_render_request(const RenderRequest& r, std::uint64_t seed) {
    std::uint64_t h = mix(seed);
    const auto add = [&h](std::uint64_t v) { h = mix(h ^ v); };
    add(r.page);
    add(r.tag);
    // The index keeps a whole page (0) apart from a region (1), even an all-zero one.
    add(r.target.index());
    add(std::bit_cast<std::uint32_t>(r.scale));
    // Packs both flags into two bits: text alone gives 1, the renderer flag alone 2, both 3.
    add((r.want_text ? 1u : 0u) | (r.renderer_flag ? 2u : 0u));
    if (const auto* region = std::get_if<PageRegion>(&r.target)) {
        add((std::uint64_t{region->x} << 32) | region->y);
        add((std::uint64_t{region->width} << 32) | region->height);
    }
    return static_cast<std::size_t>(h);
}

}  // namespace ts::render
