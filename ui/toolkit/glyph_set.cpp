#include "ui/toolkit/glyph_set.hpp"

#include "base/utf8.hpp"

namespace ts::ui {

namespace {

struct Range {
    char32_t first;
    char32_t last;
};

constexpr Range kBaseRanges[] = {
    {0x0020, 0x024F},  // Latin, Latin-1, Latin Extended A and B
    {0x0300, 0x036F},  // combining marks
    {0x0370, 0x03FF},  // Greek
    {0x0400, 0x052F},  // Cyrillic and its supplement
    {0x1E00, 0x1EFF},  // Latin Extended Additional (Vietnamese)
    {0x2000, 0x206F},  // general punctuation (… “ ” ·)
    {0x20A0, 0x20BF},  // currency
    {0x2190, 0x21FF},  // arrows, ⇧
    {0x2300, 0x23FF},  // technical: ⌃ ⌘ ⌥
    {0xFFFD, 0xFFFD},
};

}  // namespace

GlyphSet::GlyphSet() {
    for (const Range& range : kBaseRanges) {
        for (char32_t c = range.first; c <= range.last; ++c) code_points_.insert(c);
    }
}

bool GlyphSet::add_text(std::string_view text) {
    bool added = false;
    for (std::size_t pos = 0; pos < text.size();) {
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            ++pos;  // always present
            continue;
        }
        const char32_t c = base::next_code_point(text, pos);
        if (c <= 0xFFFF) added |= code_points_.insert(c).second;
    }
    return added;
}

std::vector<ImWchar> GlyphSet::ranges() const {
    std::vector<ImWchar> out;
    for (auto it = code_points_.begin(); it != code_points_.end();) {
        const char32_t first = *it;
        char32_t last = first;
        for (++it; it != code_points_.end() && *it == last + 1; ++it) last = *it;
        out.push_back(static_cast<ImWchar>(first));
        out.push_back(static_cast<ImWchar>(last));
    }
    out.push_back(0);
    return out;
}

}  // namespace ts::ui
