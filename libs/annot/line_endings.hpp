#pragma once
// The ten line-ending styles of lines, polylines and callouts.
#include <cstdint>
#include <string_view>

#include "annot/appearance_writer.hpp"

namespace ts::annot {

enum class LineEnding : std::uint8_t {
    None = 0,
    Square,
    Circle,
    Diamond,
    OpenArrow,
    ClosedArrow,
    Butt,
    ROpenArrow,
    RClosedArrow,
    Slash,
    Unknown,
};

LineEnding parse_line_ending(std::string_view name);

// Draws the ending at `tip` for a line coming from `other`, in the current
// colours; false for an unknown style or a length that is not finite.
bool draw_line_ending(Content& content, std::string_view style, Point tip, Point other,
                      double border_width);

}  // namespace ts::annot
