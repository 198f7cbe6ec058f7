#pragma once
// Trimming text: ASCII white space off typed and stored texts, and cutting
// text to a number of characters, for the author name, the typed signature
// and the text fields that hold at most a number of characters.
#include <cstddef>
#include <string>
#include <string_view>

struct ImGuiInputTextCallbackData;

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

// The edit callback of a text field that holds at most a number of
// characters (ImGuiInputTextFlags_CallbackEdit, a pointer to the limit as a
// std::size_t for user data). It cuts the text once the frame's input is in,
// so a paste or several characters in one frame cannot pass the limit.
int cut_to_character_limit(ImGuiInputTextCallbackData* data);

}  // namespace ts::ui
