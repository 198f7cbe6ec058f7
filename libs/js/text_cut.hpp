#pragma once
// Character-counted cuts of script texts (UTF-8; a character is a Unicode
// scalar value, and a cut always ends on a character boundary).
#include <cstddef>
#include <string>
#include <string_view>

namespace ts::js {

inline constexpr std::size_t kMaxValueChars = 65536;
inline constexpr std::size_t kMaxMessageChars = 4096;

struct CutText {
    std::string text;
    bool cut = false;
};

// The first max_chars characters of text.
CutText cut_chars(std::string_view text, std::size_t max_chars);
// The first 65,536 characters; no mark is added.
CutText cut_text(std::string_view text);
// The first 4,096 characters followed by "…"; shorter texts are kept.
std::string cut_message_text(std::string_view text);
// The text without Unicode white space at either end.
std::string_view trim_unicode(std::string_view text);
// The number of characters of a UTF-8 text.
std::size_t char_count(std::string_view text);

}  // namespace ts::js
