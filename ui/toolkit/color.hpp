#pragma once
// 8-bit RGBA with premultiplied alpha, the interface's colour type. ImGui
// blends straight alpha, so colours are converted when handed to it.
#include <imgui.h>

#include <cstdint>

namespace ts::ui {

struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
    bool operator==(const Color32&) const = default;
};

// All four channels times `factor`, each rounded and clamped to 0..255.
Color32 scale(Color32 color, float factor);
// a·(1 − t) + b·t per channel, rounded and clamped.
Color32 mix(Color32 a, Color32 b, float t);

// The opaque colour of a 24-bit 0xRRGGBB value.
constexpr Color32 rgb_color(std::uint32_t rgb) {
    return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
            static_cast<std::uint8_t>(rgb), 255};
}

// The straight-alpha ImGui colour of a premultiplied colour.
ImU32 to_imgui(Color32 color);

}  // namespace ts::ui
