/*
 * Cuts text into paragraphs and finds the base direction of a text, decoding UTF-8 one character
 * at a time. Cutting and trimming both ask is_paragraph_separator, so they agree on what ends a
 * paragraph. Positions are byte offsets into the text passed in.
 */
#include "ui/bidi/paragraphs.hpp"

#include <unicode/uchar.h>

#include "base/utf8.hpp"

namespace ts::ui {

bool is_paragraph_separator(char32_t c) {
    return c == U'\n' || c == U'\r' || (c >= 0x1C && c <= 0x1E) || c == 0x85 || c == 0x2029;
}

// Rules P2 and P3 of the bidirectional algorithm.
std::uint8_t first_strong_level(std::string_view text) {
    int isolates = 0;
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = base::next_code_point(text, at);
        switch (u_charDirection(static_cast<UChar32>(c))) {
            case U_LEFT_TO_RIGHT_ISOLATE:
            case U_RIGHT_TO_LEFT_ISOLATE:
            case U_FIRST_STRONG_ISOLATE:
                ++isolates;
                break;
            case U_POP_DIRECTIONAL_ISOLATE:
                // A pop with no open isolate is ignored. A negative depth would fail the isolates
                // == 0 tests and hide the strong characters that follow.
                if (isolates > 0) --isolates;
                break;
            case U_LEFT_TO_RIGHT:
                if (isolates == 0) return 0;
                break;
            case U_RIGHT_TO_LEFT:
            case U_RIGHT_TO_LEFT_ARABIC:
                if (isolates == 0) return 1;
                break;
            default:
                break;
        }
    }
    return 0;
}

std::vector<std::pair<std::size_t, std::size_t>> bidi_paragraphs(std::string_view text) {
    std::vector<std::pair<std::size_t, std::size_t>> out;
    std::size_t begin = 0;
    for (std::size_t at = 0; at < text.size();) {
        if (is_paragraph_separator(base::next_code_point(text, at))) {
            out.emplace_back(begin, at);
            begin = at;
        }
    }
    // "a\n" gives only {0, 2}, with no empty paragraph behind the separator, while empty text
    // still gives {0, 0}.
    if (begin < text.size() || out.empty()) out.emplace_back(begin, text.size());
    return out;
}

std::size_t paragraph_content_end(std::string_view paragraph) {
    std::size_t end = paragraph.size();
    while (end > 0) {
        // Steps back over continuation bytes to the character's first byte, since U+0085 takes two
        // bytes and U+2029 three.
        std::size_t start = end - 1;
        while (start > 0 && (static_cast<unsigned char>(paragraph[start]) & 0xC0) == 0x80) --start;
        std::size_t at = start;
        if (!is_paragraph_separator(base::next_code_point(paragraph, at))) break;
        end = start;
    }
    return end;
}

}  // namespace ts::ui
