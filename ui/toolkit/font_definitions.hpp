#pragma once
// Fonts by name and families as ordered fallback lists of names.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ui/toolkit/font_id.hpp"

namespace ts::ui {

struct FontData {
    // Not owned: embedded data or data shared for the whole process. No
    // bytes means ImGui's built-in font.
    const std::uint8_t* bytes = nullptr;
    std::size_t size = 0;
    int face_index = 0;  // in a font collection
    // Moves the glyphs down by this fraction of the font size (up when
    // negative), to line a fallback face up with the primary one.
    float offset_factor = 0.0f;
};

struct FontDefinitions {
    std::map<std::string, FontData> fonts;
    std::map<FontFamily, std::vector<std::string>> families;
};

}  // namespace ts::ui
