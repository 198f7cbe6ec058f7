/*
 * Does colour arithmetic in float, rounds each channel back to a byte, and turns premultiplied
 * colours into ImGui's straight ones.
 */
#include "ui/toolkit/color.hpp"

#include <algorithm>
#include <cmath>

namespace ts::ui {

namespace {

std::uint8_t channel(float value) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

Color32 scale(Color32 c, float f) {
    return {channel(c.r * f), channel(c.g * f), channel(c.b * f), channel(c.a * f)};
}

Color32 mix(Color32 a, Color32 b, float t) {
    const auto m = [t](std::uint8_t x, std::uint8_t y) { return channel(x * (1 - t) + y * t); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

ImU32 to_imgui(Color32 c) {
    // Zero alpha would divide by zero below.
    if (c.a == 0) return 0;
    const auto straight = [&](std::uint8_t v) {
        // Red 64 at alpha 128 becomes 128; min() caps a channel larger than its alpha.
        return static_cast<ImU32>(std::min(255L, std::lround(v * 255.0f / c.a)));
    };
    return IM_COL32(straight(c.r), straight(c.g), straight(c.b), c.a);
}

}  // namespace ts::ui
