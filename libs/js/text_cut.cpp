#include "js/text_cut.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace ts::js {

namespace {

bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The byte offset where character max_chars begins, or npos when the text
// has no more than max_chars characters.
std::size_t offset_of_char(std::string_view text, std::size_t max_chars) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (is_continuation(static_cast<unsigned char>(text[i]))) continue;
        if (chars == max_chars) return i;
        ++chars;
    }
    return std::string_view::npos;
}

}  // namespace

CutText cut_chars(std::string_view text, std::size_t max_chars) {
    const std::size_t end = offset_of_char(text, max_chars);
    if (end == std::string_view::npos) return {std::string(text), false};
    return {std::string(text.substr(0, end)), true};
}

CutText cut_text(std::string_view text) { return cut_chars(text, kMaxValueChars); }

std::string cut_message_text(std::string_view text) {
    CutText cut = cut_chars(text, kMaxMessageChars);
    if (cut.cut) cut.text += "…";
    return cut.text;
}

std::string_view trim_unicode(std::string_view text) {
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t begin = 0;
    while (begin < length) {
        std::int32_t next = begin;
        UChar32 c;
        U8_NEXT(s, next, length, c);
        if (c < 0 || !u_isUWhiteSpace(c)) break;
        begin = next;
    }
    std::int32_t end = length;
    while (end > begin) {
        std::int32_t prev = end;
        UChar32 c;
        U8_PREV(s, begin, prev, c);
        if (c < 0 || !u_isUWhiteSpace(c)) break;
        end = prev;
    }
    return text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
}

std::size_t char_count(std::string_view text) {
    std::size_t chars = 0;
    for (unsigned char c : text) chars += is_continuation(c) ? 0 : 1;
    return chars;
}

}  // namespace ts::js
