#pragma once
// Where a line of mixed Latin and East Asian text may break, and which
// characters the fonts of an added text box can draw.
#include <optional>
#include <string_view>

namespace ts::edit {

// A break is allowed next to a wide (CJK) character, except before closing
// and after opening punctuation; never between two narrow characters.
bool can_break_between(char32_t previous, char32_t next);

// A letter of the Arabic blocks (U+061C, the Arabic letter mark, is none).
bool is_arabic_letter(char32_t c);
// True when the UTF-8 text holds an Arabic letter.
bool has_arabic_letters(std::string_view text);

// The first character of the text (line feeds excepted) that neither the
// standard fonts (WinAnsi), the Arabic fallback nor the built-in Thai face
// can draw; tabs are drawable.
std::optional<char32_t> first_undrawable_added_text_char(std::string_view text);

}  // namespace ts::edit
