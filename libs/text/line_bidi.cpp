/*
 * Takes a line's glyphs in left-to-right page order and gives them back in reading order. A line
 * of right-to-left letters and spaces alone is just reversed; any other becomes a list of items,
 * glyphs and gaps alike, each with a direction class. Passes over that list rewrite the classes,
 * numbers before neutrals, until no neutral is left. The classes then give levels, runs of which
 * are reversed, and the gaps fold back into flags on the glyphs.
 */
#include "text/line_bidi.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "text/text_chars.hpp"

namespace ts::text {

namespace {

enum class BidiClass { L, R, N, Neutral };

// A gap gets an entry of its own so that it can take a direction and move with its neighbours.
struct Item {
    std::optional<std::size_t> glyph;  // none: a space between glyphs
    BidiClass cls = BidiClass::Neutral;
};

bool is_ascii_digit(char32_t c) { return c >= '0' && c <= '9'; }
bool is_ascii_letter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The first test that any character passes decides, so a glyph "a1" is N, not L. Punctuation and
// blanks pass none and stay Neutral.
BidiClass class_of(std::string_view text) {
    if (is_one_rtl_letter(text)) return BidiClass::R;
    if (any_char(text, [](char32_t c) {
            // Digits and other numeric characters of right-to-left scripts are held back here, so
            // that they reach the number test below.
            return is_plain_rtl_letter(c) ||
                   (is_rtl_char(c) && !is_ascii_digit(c) && !is_numeric_char(c));
        }))
        return BidiClass::R;
    if (any_char(text,
                 [](char32_t c) { return is_ascii_digit(c) || (c > 0xB1 && is_numeric_char(c)); }))
        return BidiClass::N;
    if (any_char(text, [](char32_t c) {
            return is_ascii_letter(c) || (c > 0xA9 && is_alphabetic_char(c));
        }))
        return BidiClass::L;
    return BidiClass::Neutral;
}

bool is_number_separator(std::string_view text) {
    if (text.size() == 1) {
        const char c = text[0];
        return c == '+' || c == ',' || c == '-' || c == '.' || c == '/' || c == ':';
    }
    return text == "\u066B" || text == "\u066C";
}

bool is_number_terminator(std::string_view text) {
    // Without this an empty text, which is what a gap has, would pass: it holds no character to
    // fail the test.
    if (text.empty()) return false;
    return !any_char(text, [](char32_t c) {
        const bool terminator = c == '#' || c == '$' || c == '%' || (c >= 0xA2 && c <= 0xA5) ||
                                c == 0xB0 || c == 0x066A || c == 0x2030 ||
                                (c >= 0x20A0 && c <= 0x20CF);
        return !terminator;
    });
}

bool is_strong_or_number_r(BidiClass c) { return c == BidiClass::R || c == BidiClass::N; }

}  // namespace

// A glyph follows a space where the glyph now before it had one before it
// on the page.
void turn_line_round(std::vector<OrderedGlyph>& line) {
    // Example: A, B, C with a space before B becomes C, B, A with the space before A. The flags
    // shift from the back, since each reads the one before it, which must still be unshifted.
    std::ranges::reverse(line);
    // A space flag stands for the gap before its glyph: turned round, that
    // gap comes after it, before the next glyph.
    for (std::size_t k = line.size(); k-- > 1;) line[k].space_before = line[k - 1].space_before;
    if (!line.empty()) line.front().space_before = false;
}

std::vector<OrderedGlyph> reorder_bidi_line(std::span<const LineGlyph> glyphs,
                                            const std::vector<OrderedGlyph>& visual) {
    // Right-to-left letters and spaces alone, as on nearly every line of a
    // Hebrew or Arabic page: the spaces resolve to right-to-left too, and the
    // whole line turns round.
    if (!visual.empty() && std::ranges::all_of(visual, [&](const OrderedGlyph& g) {
            const std::string_view text = glyphs[g.index].text;
            return is_one_rtl_letter(text) || text == " ";
        })) {
        std::vector<OrderedGlyph> line = visual;
        turn_line_round(line);
        return line;
    }
    std::vector<Item> items;
    items.reserve(visual.size() * 2);
    for (const OrderedGlyph& g : visual) {
        if (g.space_before) items.push_back({std::nullopt, BidiClass::Neutral});
        items.push_back({g.index, class_of(glyphs[g.index].text)});
    }
    const auto text_of = [&](const Item& item) -> std::string_view {
        return item.glyph ? glyphs[*item.glyph].text : std::string_view{};
    };
    // Only letters vote on the line's direction, and a tie goes to left-to-right.
    std::size_t strong_r = 0, strong_l = 0;
    for (const Item& item : items) {
        strong_r += item.cls == BidiClass::R;
        strong_l += item.cls == BidiClass::L;
    }
    const bool rtl_line = strong_r > strong_l;
    const BidiClass line_dir = rtl_line ? BidiClass::R : BidiClass::L;
    const std::size_t n = items.size();

    // Separators inside numbers, then currency and percent signs beside them
    // (the neighbours' classes are tested first, being at hand).
    for (std::size_t i = 1; i + 1 < n; ++i) {
        if (items[i - 1].cls == BidiClass::N && items[i + 1].cls == BidiClass::N &&
            is_number_separator(text_of(items[i])))
            items[i].cls = BidiClass::N;
    }
    // Going forward lets a sign just marked as N carry the next one: in "5%%" both join the
    // number. The backward pass below does the same for signs in front, as in "$$5".
    for (std::size_t i = 1; i < n; ++i) {
        if (items[i].cls == BidiClass::Neutral && items[i - 1].cls == BidiClass::N &&
            is_number_terminator(text_of(items[i])))
            items[i].cls = BidiClass::N;
    }
    for (std::size_t i = n; i-- > 1;) {
        if (items[i - 1].cls == BidiClass::Neutral && items[i].cls == BidiClass::N &&
            is_number_terminator(text_of(items[i - 1])))
            items[i - 1].cls = BidiClass::N;
    }
    // Numbers after left-to-right text are part of it.
    BidiClass last_strong = line_dir;
    // Must come after the separators and signs have joined their numbers, so that a number changes
    // class as a whole.
    for (Item& item : items) {
        if (item.cls == BidiClass::N && last_strong == BidiClass::L) item.cls = BidiClass::L;
        if (item.cls == BidiClass::L || item.cls == BidiClass::R) last_strong = item.cls;
    }
    // Runs of neutrals take the direction around them.
    for (std::size_t start = 0; start < n;) {
        if (items[start].cls != BidiClass::Neutral) {
            ++start;
            continue;
        }
        std::size_t end = start;
        while (end < n && items[end].cls == BidiClass::Neutral) ++end;
        // Earlier runs are resolved already, so this is never Neutral; the line's ends count as
        // the line's own direction.
        const BidiClass before = start > 0 ? items[start - 1].cls : line_dir;
        const BidiClass after = end < n ? items[end].cls : line_dir;
        BidiClass resolved = line_dir;
        // Numbers side with right-to-left here; a run between opposite directions keeps the
        // line's.
        if (is_strong_or_number_r(before) && is_strong_or_number_r(after))
            resolved = BidiClass::R;
        else if (before == BidiClass::L && after == BidiClass::L)
            resolved = BidiClass::L;
        for (std::size_t i = start; i < end; ++i) items[i].cls = resolved;
        start = end;
    }

    std::vector<int> levels(n);
    int max_level = 0;
    for (std::size_t i = 0; i < n; ++i) {
        switch (items[i].cls) {
            case BidiClass::R:
                levels[i] = 1;
                break;
            case BidiClass::N:
                levels[i] = 2;
                break;
            default:
                levels[i] = rtl_line ? 2 : 0;
                break;
        }
        max_level = std::max(max_level, levels[i]);
    }
    // Numbers are reversed twice and so keep their digit order: 1, 2, gap, B, A with levels 2 2 1
    // 1 1 becomes 2, 1, gap, B, A and then A, B, gap, 1, 2.
    for (int level = max_level; level >= 1; --level) {
        for (std::size_t start = 0; start < n;) {
            if (levels[start] < level) {
                ++start;
                continue;
            }
            std::size_t end = start;
            while (end < n && levels[end] >= level) ++end;
            std::reverse(items.begin() + static_cast<std::ptrdiff_t>(start),
                         items.begin() + static_cast<std::ptrdiff_t>(end));
            std::reverse(levels.begin() + static_cast<std::ptrdiff_t>(start),
                         levels.begin() + static_cast<std::ptrdiff_t>(end));
            start = end;
        }
    }

    std::vector<OrderedGlyph> out;
    out.reserve(visual.size());
    bool after_space = false;
    for (const Item& item : items) {
        if (!item.glyph) {
            after_space = true;
            continue;
        }
        // Gaps in a row make one flag, and a gap that now leads or ends the line is dropped.
        out.push_back({*item.glyph, after_space && !out.empty()});
        after_space = false;
    }
    return out;
}

}  // namespace ts::text
