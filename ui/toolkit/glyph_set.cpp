#include "ui/toolkit/glyph_set.hpp"

#include "base/utf8.hpp"
#include "ui/toolkit/cluster_table.hpp"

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
        for (char32_t c = range.first; c <= range.last; ++c) code_points_.set(c);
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
        // Shaped clusters have glyphs of their own, not the fonts'.
        if (c < kCodes && !is_cluster_code(c) && !code_points_.test(c)) {
            code_points_.set(c);
            added = true;
        }
    }
    return added;
}

std::vector<ImWchar> GlyphSet::ranges() const {
    std::vector<ImWchar> out;
    for (std::size_t c = 0; c < kCodes;) {
        if (!code_points_.test(c)) {
            ++c;
            continue;
        }
        const std::size_t first = c;
        while (c + 1 < kCodes && code_points_.test(c + 1)) ++c;
        out.push_back(static_cast<ImWchar>(first));
        out.push_back(static_cast<ImWchar>(c));
        ++c;
    }
    out.push_back(0);
    return out;
}

}  // namespace ts::ui
