#pragma once
// Trimming text: ASCII white space off typed and stored texts, and cutting
// text to a number of characters, for the author name and the typed
// signature.
#include <cstddef>
#include <string>
#include <string_view>

namespace ts::ui {

inline bool is_ascii_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

inline std::string_view trim_space(std::string_view text) {
    while (!text.empty() && is_ascii_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_ascii_space(text.back())) text.remove_suffix(1);
    return text;
}

// The first `count` Unicode scalar values of UTF-8 text.
std::string_view first_characters(std::string_view text, std::size_t count);

}  // namespace ts::ui
