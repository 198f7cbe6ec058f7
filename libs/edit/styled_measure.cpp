/*
 * Computes the width of styled text by cutting it into segments that share a paragraph and a font
 * resource. A segment holding a character that needs shaping is measured from the glyph advance of
 * an embedded face, found through a cache of font programs; other segments go to the plain
 * character widths. A failure in one segment fails the whole measurement, and the line walk stops
 * there. Two independent helpers compare old and new text line by line and turn a text style back
 * into PDF operators.
 */
#include "edit/styled_measure.hpp"

#include <algorithm>

#include "base/utf8.hpp"
#include "edit/operand_geometry.hpp"
#include "edit/source_font.hpp"
#include "fonts/editing_font.hpp"
#include "fonts/font_asset.hpp"
#include "fonts/font_loader.hpp"

namespace ts::edit {
namespace {

constexpr std::string_view kNoFontResource = "the shaped text has no font resource";
constexpr std::string_view kNeedsCompleteFace =
    "complex text needs the complete source TrueType/OpenType face; load that font before "
    "editing";

// Both ends of each range are inclusive. A decomposed e with U+0301 matches, while the precomposed
// U+00E9 does not and is measured plain.
bool shaping_char(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0590 && c <= 0x0FFF) ||
           (c >= 0x1780 && c <= 0x17FF) || (c >= 0x200C && c <= 0x200F) ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// Every setting comes from the first character's paragraph, so the segment must not cross
// paragraphs. Overrides are looked up in the order style range, format, paragraph style. Size and
// spacing overrides are in page units and are divided by the vertical scale here, because the
// final product multiplies by it again: spacing 1 at scale 2 becomes 0.5 and ends as 1.
double shaped_width(const MeasureContext& context, const StyledChar& first,
                    std::span<const StyledChar> segment, const ShapedText& shaped) {
    const CharWidthContext& widths = *context.widths;
    const Paragraph& p = paragraph_at(widths, first.paragraph);
    const TextStyleRange* range = range_of(widths, first.paragraph);
    const TextFormat* format = widths.format;
    // The floor keeps the divisions below finite when the scale is zero or negative.
    const double s = std::max(p.vertical_scale, 1e-6);

    std::optional<double> horizontal = range ? range->horizontal_scale : std::nullopt;
    if (!horizontal && format) horizontal = format->horizontal_scale;
    // Overrides are percentages and the paragraph's own value is a factor: 50 gives 0.5, 5 is
    // raised to 0.1 and 2000 is cut to 10. The paragraph's value is used unclamped.
    const double th =
        horizontal ? std::clamp(*horizontal / 100, 0.1, 10.0) : p.style.horizontal_scale;
    std::optional<double> spacing = range ? range->char_spacing : std::nullopt;
    if (!spacing && format) spacing = format->char_spacing;
    const double tc = spacing ? *spacing / s : p.style.char_spacing;

    std::optional<double> size;
    if (context.size_of_paragraph) {
        if (auto it = context.size_of_paragraph->find(first.paragraph);
            it != context.size_of_paragraph->end()) {
            // The stored value may itself be empty, in which case the default size applies as if
            // the paragraph had no entry.
            size = it->second;
        }
    }
    if (!size) size = context.default_size;
    const double tfs = std::max(size.value_or(p.font_size), 0.1) / s;
    // Character spacing is counted per input character, not per glyph, so a letter and its
    // combining mark count twice even if they shape to one glyph.
    const auto n = static_cast<double>(segment.size());
    const auto spaces = static_cast<double>(
        std::ranges::count_if(segment, [](const StyledChar& c) { return c.c == U' '; }));
    return th * (tc * n + shaped.advance * tfs + p.style.word_spacing * spaces) * p.vertical_scale;
}

}  // namespace

// The cache key is the resource name alone, so one cache must serve one page font dictionary. The
// returned pointer stays valid while further names are added, since map nodes do not move.
SourceFaceCache::Candidates* SourceFaceCache::candidates(const cos::Document& document,
                                                         const cos::Dictionary& page_fonts,
                                                         std::string_view resource_name) {
    auto found = by_name_.find(resource_name);
    if (found == by_name_.end()) {
        // Stays empty when the name has no usable font, and is stored all the same, so a repeated
        // miss costs only the map lookup.
        std::optional<Candidates> entry;
        const cos::Object* value = cos::dict_get(page_fonts, resource_name);
        std::optional<cos::Dictionary> dict =
            value ? font_entry_dict(document, *value) : std::nullopt;
        if (dict) {
            entry.emplace();
            entry->base_name = fonts::pdf_font_base_name(document, *dict);
            const std::string key = fonts::normalize_font_name(entry->base_name);
            // The named font goes first, so its own face is tried before those of fonts that
            // merely share its normalized base name.
            std::vector<cos::Dictionary> dicts{*dict};
            for (const cos::DictEntry& other : page_fonts.entries) {
                if (other.key == resource_name) continue;
                std::optional<cos::Dictionary> other_dict = font_entry_dict(document, other.value);
                if (!other_dict) continue;
                if (fonts::normalize_font_name(fonts::pdf_font_base_name(document, *other_dict)) ==
                    key) {
                    dicts.push_back(std::move(*other_dict));
                }
            }
            for (const cos::Dictionary& candidate : dicts) {
                // Fonts without a loadable program are dropped, so the face list can be empty
                // although the name was found; the caller reports these two cases with different
                // errors.
                if (auto program = fonts::load_embedded_font_for_editing(document, candidate)) {
                    entry->faces.push_back(
                        {std::make_shared<const std::vector<std::uint8_t>>(std::move(*program)),
                         nullptr});
                }
            }
        }
        found = by_name_.emplace(std::string(resource_name), std::move(entry)).first;
    }
    return found->second ? &*found->second : nullptr;
}

bool needs_source_shaping(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (shaping_char(base::next_code_point(text, pos))) return true;
    }
    return false;
}

// An empty optional means plain measurement will do, which is not a failure. The text is tested
// first, so simple text succeeds even when the resource name is unknown, and never touches the
// cache.
EditResult<std::optional<ShapedText>> shape_with_source_face(const cos::Document& document,
                                                             const cos::Dictionary& page_fonts,
                                                             std::string_view resource_name,
                                                             std::string_view text,
                                                             SourceFaceCache& faces) {
    if (!needs_source_shaping(text)) return std::optional<ShapedText>{};
    SourceFaceCache::Candidates* candidates = faces.candidates(document, page_fonts, resource_name);
    if (!candidates) return edit_failure(std::string(kNoFontResource));
    for (SourceFaceCache::Face& face : candidates->faces) {
        // Coverage is tested before the shaper is built, so a face lacking some character costs no
        // shaper. A face that fails to shape is passed over too, and the next one is tried.
        if (!fonts::font_covers_text(*face.program, text)) continue;
        if (!face.shaper) face.shaper = std::make_unique<fonts::RowShaper>(*face.program);
        auto row = face.shaper->shape(text);
        if (!row) continue;
        // The program is shared with the cache and can outlive it. The base name is that of the
        // requested font, even when a sibling's face did the shaping.
        return std::optional<ShapedText>{
            ShapedText{face.program, std::move(row->glyphs), row->advance, candidates->base_name}};
    }
    return edit_failure(std::string(kNeedsCompleteFace));
}

EditResult<double> measure_styled_width(const MeasureContext& context,
                                        std::span<const StyledChar> chars) {
    double total = 0;
    std::size_t start = 0;
    std::string text;
    while (start < chars.size()) {
        std::size_t end = start + 1;
        // Only neighbours are joined: fonts F1 F1 F2 F1 in one paragraph give three segments.
        while (end < chars.size() && chars[end].paragraph == chars[start].paragraph &&
               chars[end].font_resource == chars[start].font_resource) {
            ++end;
        }
        const std::span<const StyledChar> segment = chars.subspan(start, end - start);
        text.clear();
        for (const StyledChar& c : segment) base::append_utf8(text, c.c);
        auto shaped = shape_with_source_face(*context.document, *context.page_fonts,
                                             segment.front().font_resource, text, *context.faces);
        if (!shaped) return std::unexpected(shaped.error());
        // The first dereference tests the optional inside the successful result: empty selects the
        // plain widths.
        total += *shaped ? shaped_width(context, segment.front(), segment, **shaped)
                         : measure_char_widths(segment, *context.widths);
        start = end;
    }
    return total;
}

// An empty result means either the end or a failure, so callers must look at the error afterwards.
// The error test comes first, which keeps a failed walk from resuming at the next line.
std::optional<double> next_line_width(LineWidthIterator& lines) {
    if (lines.error_ || lines.next_ >= lines.lines_.size()) return std::nullopt;
    auto width = measure_styled_width(*lines.context_, lines.lines_[lines.next_++]);
    if (!width) {
        lines.error_ = width.error();
        return std::nullopt;
    }
    return *width;
}

EditResult<std::vector<double>> line_widths(const MeasureContext& context,
                                            std::span<const std::vector<StyledChar>> lines) {
    LineWidthIterator iterator(context, lines);
    std::vector<double> widths;
    while (auto width = next_line_width(iterator)) widths.push_back(*width);
    if (iterator.error()) return std::unexpected(*iterator.error());
    return widths;
}

// Finds the common prefix and suffix of both texts, then accepts a line only if all its characters
// map to the old line of the same index. With "second line" changed to "second LINE" in the middle
// of three lines, only that line fails. A line that moved to another index is not reported as
// unchanged.
std::vector<bool> unchanged_line_flags(const TextRegion& region, std::string_view new_text,
                                       std::span<const std::pair<std::size_t, std::size_t>> lines) {
    const std::vector<char32_t> old_chars = base::code_points(region.text);
    const std::vector<char32_t> new_chars = base::code_points(new_text);
    const std::size_t shorter = std::min(old_chars.size(), new_chars.size());
    std::size_t prefix = 0;
    while (prefix < shorter && old_chars[prefix] == new_chars[prefix]) ++prefix;
    std::size_t suffix = 0;
    if (prefix < shorter) {
        // The sum keeps a character from counting in both parts. From "xaay" to "xay" the prefix
        // is 2 and the suffix stops at 1; without the limit the single "a" would be matched twice.
        while (prefix + suffix < shorter && old_chars[old_chars.size() - 1 - suffix] ==
                                                new_chars[new_chars.size() - 1 - suffix]) {
            ++suffix;
        }
    }
    const std::size_t changed_end = new_chars.size() - suffix;

    std::vector<std::pair<std::size_t, std::size_t>> old_lines;
    std::size_t line_start = 0;
    // Runs one step past the last character to close the final line, so empty text gives one empty
    // line and "ab\n" gives (0,2) and (3,3).
    for (std::size_t i = 0; i <= old_chars.size(); ++i) {
        if (i == old_chars.size() || old_chars[i] == U'\n') {
            old_lines.emplace_back(line_start, i);
            line_start = i + 1;
        }
    }
    std::vector<bool> flags(lines.size(), false);
    // If the region's line count differs from that of its text, indexes cannot be paired, and
    // every line counts as changed.
    if (old_lines.size() != region.lines.size()) return flags;
    // Signed, as the new text may be longer: from "ab\ncd" to "abX\ncd" the shift is -1, and new
    // index 4 maps to old index 3.
    const auto shift = static_cast<std::ptrdiff_t>(old_chars.size()) -
                       static_cast<std::ptrdiff_t>(new_chars.size());
    for (std::size_t k = 0; k < lines.size() && k < old_lines.size(); ++k) {
        const auto [start, end] = lines[k];
        const auto [old_start, old_end] = old_lines[k];
        if (start >= end || end - start != old_end - old_start) continue;
        bool same = true;
        for (std::size_t f = start; f < end && same; ++f) {
            // Stays -1 for a character inside the changed part, which equals no old position and
            // so fails the line.
            std::ptrdiff_t mapped = -1;
            if (f < prefix)
                mapped = static_cast<std::ptrdiff_t>(f);
            else if (f >= changed_end)
                mapped = static_cast<std::ptrdiff_t>(f) + shift;
            same = mapped == static_cast<std::ptrdiff_t>(old_start + (f - start));
        }
        flags[k] = same;
    }
    return flags;
}

std::vector<content::Operation> text_state_operations(const TextStyle& style) {
    std::vector<content::Operation> ops;
    if (style.font_name) {
        ops.push_back(content::new_operation(
            "Tf", {cos::Object::name(*style.font_name), number_object(style.font_size)}));
    }
    // These five are written whatever their value, so they replace any state left by earlier
    // operators. Tz takes a percentage, so a factor of 0.9 becomes 90.
    ops.push_back(content::new_operation("Tc", {number_object(style.char_spacing)}));
    ops.push_back(content::new_operation("Tw", {number_object(style.word_spacing)}));
    ops.push_back(content::new_operation("Tz", {number_object(style.horizontal_scale * 100)}));
    ops.push_back(content::new_operation("TL", {number_object(style.leading)}));
    ops.push_back(content::new_operation("Ts", {number_object(style.rise)}));
    if (style.fill_colour_ops) {
        for (const content::Operation& op : *style.fill_colour_ops) {
            ops.push_back(content::new_operation(op.op, op.operands));
        }
    }
    return ops;
}

}  // namespace ts::edit
