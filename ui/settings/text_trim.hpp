#pragma once
// Cutting text to a number of characters, for
// the author name and the typed signature.
#include <cstddef>
#include <string>
#include <string_view>

namespace ts::ui {

// The first `count` Unicode scalar values of UTF-8 text.
std::string_view first_characters(std::string_view text, std::size_t count);

}  // namespace ts::ui
