#pragma once
// Readers of the entries that text boxes and stamps are drawn from.
#include <array>
#include <string_view>

#include "cos/object.hpp"

namespace ts::annot {

struct DefaultAppearance {
    std::array<double, 3> colour{0, 0, 0};
    double size = 12;
};

// The text colour ("g", "rg") and font size ("Tf") of /DA, clamped to 0..1
// and at most 400.
DefaultAppearance read_default_appearance(const cos::Dictionary& annot);

// 0, 90, 180 or 270 from an integral number under the key; anything else 0.
int read_quarter_turn(const cos::Dictionary& annot, std::string_view key);

}  // namespace ts::annot
