#pragma once
// The private /TSUndrawn entry that records, on a comment or widget, the first
// character the standard fonts could not draw, so that readers can warn.
#include <optional>

#include "cos/object.hpp"

namespace ts::fonts {

// Stores the character, or removes the entry when there is none.
void set_undrawn_marker(cos::Dictionary& dict, std::optional<char32_t> c);
std::optional<char32_t> read_undrawn_marker(const cos::Dictionary& dict);

}  // namespace ts::fonts
