#pragma once
// A font is a size in points and a family.
#include <cstdint>

namespace ts::ui {

enum class FontFamily : std::uint8_t { Proportional, Monospace, Medium, SemiBold };

struct FontId {
    float size = 13.0f;
    FontFamily family = FontFamily::Proportional;
    bool operator==(const FontId&) const = default;
};

inline FontId semibold_font(float size) { return {size, FontFamily::SemiBold}; }

}  // namespace ts::ui
