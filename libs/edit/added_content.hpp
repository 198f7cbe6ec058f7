#pragma once
// What a text box or picture added by the program shows, and the names of
// the twelve standard Latin fonts it is drawn with.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "cos/object.hpp"

namespace ts::edit {

enum class StandardFamily : std::uint8_t { Helvetica = 0, Times = 1, Courier = 2 };

struct AddedText {
    std::string text;
    std::array<double, 4> rect{};  // x0, y0, x1, y1 in display units
    double size = 12;
    std::array<double, 3> color{};
    bool bold = false;
    bool italic = false;
    StandardFamily family = StandardFamily::Helvetica;
    std::uint8_t align = 0;  // 0 left, 1 centred, 2 right, 3 justified
    friend bool operator==(const AddedText&, const AddedText&) = default;
};

struct AddedImage {
    std::array<double, 4> rect{};
    std::array<double, 4> crop{};  // fractions cut at the left, bottom, right and top
    cos::Reference image;
    std::uint8_t quarter_turns = 0;
    bool flip_h = false;
    bool flip_v = false;
    friend bool operator==(const AddedImage&, const AddedImage&) = default;
};

using AddedContent = std::variant<AddedText, AddedImage>;

struct FontStyle {
    StandardFamily family = StandardFamily::Helvetica;
    bool bold = false;
    bool italic = false;
    friend bool operator==(const FontStyle&, const FontStyle&) = default;
};

// "Times-BoldItalic", "Courier-Oblique", "Helvetica" ...
std::string_view standard_font_name(StandardFamily family, bool bold, bool italic);

// Family from the prefix ("Times", "Courier", else Helvetica); bold from
// "Bold"; italic from "Italic" or "Oblique"; case matters.
FontStyle parse_font_style(std::string_view name);

}  // namespace ts::edit
