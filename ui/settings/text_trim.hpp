#pragma once
// Trimming of Unicode white space and cutting to a number of characters, for
// the author name and the typed signature.
#include <cstddef>
#include <string>
#include <string_view>

namespace ts::ui {

// Removes Unicode white space (White_Space) at both ends of UTF-8 text.
std::string_view trim_unicode_space(std::string_view text);

// The first `count` Unicode scalar values of UTF-8 text.
std::string_view first_characters(std::string_view text, std::size_t count);

}  // namespace ts::ui
