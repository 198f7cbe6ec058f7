#pragma once
// Which source paragraph each part of a region's edited text belongs to, so
// that unchanged words keep their paragraph's style and typed characters
// take the style of the text around them.
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "edit/text_regions.hpp"

namespace ts::edit {

struct AttributedRange {
    std::size_t start = 0;  // byte offsets of the new text, end exclusive
    std::size_t end = 0;
    std::size_t paragraph = 0;
    friend bool operator==(const AttributedRange&, const AttributedRange&) = default;
};

// Consecutive ranges covering the new text; neighbours differ in paragraph.
std::vector<AttributedRange> attribute_edited_text(const TextRegion& region,
                                                   std::string_view new_text);

struct CharRange {
    std::size_t start = 0;
    std::size_t end = 0;
    friend bool operator==(const CharRange&, const CharRange&) = default;
};

// Words with the white space after them; leading white space is a token of
// its own.
std::vector<CharRange> split_words(std::span<const char32_t> chars);

// Appends one owner per new character of a changed span starting at old
// character `offset`: a common prefix and suffix keep their old owners, the
// rest takes the owner of the character before the change.
void owners_for_changed_span(std::span<const std::size_t> old_owners, std::size_t offset,
                             std::span<const char32_t> old_span, std::span<const char32_t> new_span,
                             std::vector<std::size_t>& owners);

}  // namespace ts::edit
