/*
 * Replaces the text of a paragraph by splicing new text operations into the page's content where
 * its first operation stood. The live edit reads the paragraphs, gathers the operations of the
 * target and of its overprinted copies for removal, and then writes the new text in the
 * paragraph's own font, in fallback fonts or in a standard font, in that order of preference.
 * Refusals are returned before the splice is stored. The formatted edit only reads the paragraphs
 * here and leaves the rest to rewrite_paragraph.
 */
#include "edit/live_paragraph_edit.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "base/white_space.hpp"
#include "edit/fallback_fonts.hpp"
#include "edit/operand_geometry.hpp"
#include "edit/paragraph_rewrite.hpp"
#include "edit/script_order.hpp"
#include "edit/source_font.hpp"
#include "edit/text_edit_page.hpp"
#include "fonts/font_loader.hpp"
#include "fonts/win_ansi.hpp"

namespace ts::edit {
namespace {

// Negative extents count as 0, which overlap_area relies on: rectangles that don't meet give an
// intersection with its edges reversed, and two negative sides would otherwise multiply to a
// positive area.
double area(const cos::Rect& r) { return std::max(r.x1 - r.x0, 0.0) * std::max(r.y1 - r.y0, 0.0); }

double overlap_area(const cos::Rect& a, const cos::Rect& b) {
    const cos::Rect both{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1),
                         std::min(a.y1, b.y1)};
    return area(both);
}

// The text's x axis taken through the text matrix and then the page matrix. The translations are
// left out, since a direction doesn't depend on position.
TextPoint raw_direction(const Paragraph& p) {
    const cos::Matrix& t = p.text_matrix;
    const cos::Matrix& m = p.ctm;
    return {t.a * m.a + t.b * m.c, t.a * m.b + t.b * m.d};
}

TextPoint unit_direction(const Paragraph& p) {
    const TextPoint d = raw_direction(p);
    const double length = std::hypot(d.x, d.y);
    // A collapsed or non-finite matrix has no direction to normalise, so the text is taken as
    // horizontal instead of dividing by almost zero.
    if (!std::isfinite(length) || length <= 1e-9) return {1, 0};
    return {d.x / length, d.y / length};
}

bool invisible(const Paragraph& p) { return p.style.render_mode == 3; }

// Cheap text tests come first, then box overlap, direction, size and distance between baselines; a
// copy must pass all of them. The comparisons are written as negated conditions so that a NaN
// fails them and the paragraph is kept.
bool duplicates(const Paragraph& copy, const Paragraph& target) {
    // When exactly one of the two is invisible, the texts may differ, because a recognised text
    // layer can misread the image or text it lies over.
    const bool same_text =
        base::trim_white_space(copy.text) == base::trim_white_space(target.text) ||
        invisible(copy) != invisible(target);
    if (!same_text) return false;
    const double smaller = std::min(area(copy.bounds), area(target.bounds));
    if (!(smaller > 0) || !(overlap_area(copy.bounds, target.bounds) > smaller / 2)) return false;
    const TextPoint u = unit_direction(copy);
    const TextPoint v = unit_direction(target);
    if (!(std::fabs(u.x - v.x) < 0.001 && std::fabs(u.y - v.y) < 0.001)) return false;
    const double small_size = std::min(copy.font_size, target.font_size);
    // The smaller size must be at least 0.8 of the larger: 14 against 20 fails, since 0.8 * 20 =
    // 16.
    if (!(0.8 * std::max(copy.font_size, target.font_size) <= small_size)) return false;
    const TextPoint d = raw_direction(target);
    double angle = std::atan2(d.y, d.x);
    double cosine = std::cos(angle), sine = std::sin(angle);
    if (!std::isfinite(angle)) cosine = 1, sine = 0;
    const double dx = copy.start.x - target.start.x;
    const double dy = copy.start.y - target.start.y;
    // The offset between the starts, measured at right angles to the target's direction; for
    // horizontal text it is just dy. At size 20 it must stay below 6. A shift along the line isn't
    // limited here, only through the box overlap above.
    const double across = -dx * sine + dy * cosine;
    return std::isfinite(across) && std::fabs(across) < 0.3 * std::max(small_size, 1.0);
}

std::string line_breaks_as_spaces(std::string_view text) {
    std::string out(text);
    // Each character is replaced by itself, so "\r\n" becomes two spaces and the length stays the
    // same.
    std::ranges::replace(out, '\r', ' ');
    std::ranges::replace(out, '\n', ' ');
    return out;
}

// The quote operators also move to the next line and may set spacing: that
// part of them stays when their text is replaced.
void keep_quote_effects(const content::Operation& first, std::vector<content::Operation>& out) {
    // A missing or non-numeric operand becomes 0, so a malformed quote operator still gives valid
    // Tw and Tc operations.
    auto operand_or_zero = [&](std::size_t i) {
        return i < first.operands.size() && first.operands[i].as_number()
                   ? cos::clone_object(first.operands[i])
                   : cos::Object::integer(0);
    };
    // The operator takes word spacing first and character spacing second. Both are set before the
    // T*, as the operator itself does before showing its string.
    if (first.op == "\"") {
        out.push_back(content::new_operation("Tw", {operand_or_zero(0)}));
        out.push_back(content::new_operation("Tc", {operand_or_zero(1)}));
    }
    if (first.op == "\"" || first.op == "'") out.push_back(content::new_operation("T*", {}));
}

cos::Object string_operand(std::string_view bytes) { return cos::Object::string(bytes); }

}  // namespace

std::unordered_set<std::size_t> duplicate_paragraph_ops(std::span<const Paragraph> paragraphs,
                                                        std::span<const Paragraph> targets) {
    std::unordered_set<std::size_t> ops;
    // Added before any comparison, so the targets' own operations are in the result even when the
    // budget runs out.
    for (const Paragraph& t : targets) ops.insert(t.ops.begin(), t.ops.end());
    std::size_t comparisons = 0;
    for (const Paragraph& copy : paragraphs) {
        for (const Paragraph& t : targets) {
            // A hostile page of very many paragraphs edited as one region
            // would take quadratic time: past the budget, copies stay.
            if (++comparisons > kMaxDuplicateComparisons) return ops;
            if (duplicates(copy, t)) {
                ops.insert(copy.ops.begin(), copy.ops.end());
                break;
            }
        }
    }
    return ops;
}

std::optional<double> last_font_size_before(std::span<const content::Operation> operations,
                                            std::size_t index) {
    // The index itself is excluded, and one past the end is cut to the end, so the whole list is
    // searched.
    for (std::size_t i = std::min(index, operations.size()); i-- > 0;) {
        if (operations[i].op != "Tf") continue;
        // The nearest Tf decides even when it is malformed. Searching further back would return a
        // size that a later Tf had already replaced.
        if (operations[i].operands.size() < 2) return std::nullopt;
        return operations[i].operands[1].as_number();
    }
    return std::nullopt;
}

EditResult<void> apply_live_paragraph_edit(cos::Document& document, std::size_t page,
                                           std::size_t paragraph, std::string_view text) {
    const std::string typed = line_breaks_as_spaces(text);
    auto paragraphs = read_paragraphs(document, page);
    if (!paragraphs) return std::unexpected(paragraphs.error());
    if (paragraph >= paragraphs->size()) {
        return edit_failure(fmt::format("page {} has no line {}", page + 1, paragraph + 1));
    }
    const Paragraph target = (*paragraphs)[paragraph];
    if (!target.all_mapped) return std::unexpected(unmapped_text_error());
    std::unordered_set<std::size_t> remove =
        duplicate_paragraph_ops(*paragraphs, std::span(&target, 1));
    remove.insert(target.ops.begin(), target.ops.end());
    if (auto clipped = check_clip_text(*paragraphs, remove); !clipped) return clipped;
    auto page_text = read_text_edit_page(document, page);
    if (!page_text) return std::unexpected(page_text.error());
    TextEditPage& edited = *page_text;
    // The operation indices come from read_paragraphs while the operations come from a separate
    // read of the page, so the index is checked before it is used.
    if (target.ops.empty() || target.ops.front() >= edited.operations.size()) {
        return edit_failure("the page's content changed");
    }
    const std::size_t first = target.ops.front();

    // Stays empty when the font resource is missing or doesn't resolve to a dictionary; the text
    // is then written in a substitute font.
    std::optional<fonts::PdfFont> source;
    if (const cos::Object* entry = cos::dict_get(edited.fonts, target.font_resource)) {
        if (auto dict = font_entry_dict(document, *entry)) {
            source = fonts::load_pdf_font_for_writing(document, *dict);
        }
    }
    const std::string plain = display_order(typed);
    // Fonts with legacy Indic encoding hold glyphs in visual order, so the vowel signs are
    // reordered for them. The substitute fonts get the text without that step, which is why plain
    // and source_text are kept apart.
    const bool legacy = target.legacy_indic || (source && source->legacy_indic);
    const std::string source_text = display_order(legacy ? matras_to_visual_order(typed) : typed);
    const bool use_source = source && font_can_show_words(*source, source_text);

    std::vector<content::Operation> ops;
    // Must come before the text operations: the line move and spacing of a replaced quote operator
    // have to take effect before the new text is shown.
    keep_quote_effects(edited.operations[first], ops);
    // Taken from the page's own Tf because it is written back as a Tf operand, also when the
    // original font is restored. The paragraph's size serves only when that operand isn't a usable
    // number.
    const double size = last_font_size_before(edited.operations, first).value_or(target.font_size);
    bool fonts_changed = false;
    auto switch_font = [&](std::string_view name) {
        ops.push_back(content::new_operation("Tf", {cos::Object::name(name), number_object(size)}));
    };
    // One font must show the whole text; it isn't split between the original and a substitute. No
    // font switch is added here, as the paragraph's font is already selected at the splice.
    if (use_source) {
        const TextSpacing spacing{
            target.style.font_name ? target.style.font_size : target.font_size,
            space_advance(document, edited.fonts, *source), target.style.char_spacing,
            target.style.word_spacing};
        auto shown = source_font_text_ops(*source, source_text, spacing);
        if (!shown) return std::unexpected(shown.error());
        std::ranges::move(*shown, std::back_inserter(ops));
    } else if (has_non_win_ansi_char(typed)) {
        auto set = build_fallback_font_set(document, edited.fonts, typed);
        if (!set) return std::unexpected(set.error());
        auto runs = encode_with_fallback_fonts(*set, plain);
        if (!runs) {
            return edit_failure(
                fmt::format("\"{}\" can't be shown by the {} fallback", typed, set->family));
        }
        // Runs can use different fonts, so each one selects its own before its codes are shown.
        for (const FallbackRun& run : *runs) {
            switch_font(run.font_name);
            ops.push_back(content::new_operation("Tj", {string_operand(run.codes)}));
        }
        // Text after the splice may rely on the font selected earlier, so it is selected again.
        // The standard font branch does the same.
        switch_font(target.font_resource);
        fonts_changed = true;
    } else {
        const std::string encoded = fonts::encode_win_ansi(plain);
        // Checked before anything is written, so a character missing from WinAnsi refuses the edit
        // instead of being lost.
        if (win_ansi_loses_char(plain)) {
            return edit_failure(
                fmt::format("\"{}\" has characters neither {} nor Helvetica can show", typed,
                            target.font_name));
        }
        const std::string_view standard =
            standard_font_name(standard_family_of(target.font_name), target.bold, target.italic);
        // The resource name depends only on the standard font, so later edits in the same face use
        // the same entry of the font dictionary.
        const std::string resource = standard_font_resource(standard);
        switch_font(resource);
        ops.push_back(content::new_operation("Tj", {string_operand(encoded)}));
        switch_font(target.font_resource);
        cos::dict_set(edited.fonts, resource, standard_font_dict(standard));
        fonts_changed = true;
    }
    return store_text_edit(document, page, edited, ContentSplice{first, ops, remove}, true,
                           fonts_changed);
}

EditResult<std::optional<std::string>> edit_paragraph_text(cos::Document& document,
                                                           std::size_t page, std::size_t region,
                                                           std::string_view text,
                                                           const TextFormat& format) {
    // The text goes on with its line breaks, unlike in the live edit, where they become spaces.
    auto paragraphs = read_paragraphs(document, page);
    if (!paragraphs) return std::unexpected(paragraphs.error());
    return rewrite_paragraph(document, page, *paragraphs, region, std::string(text), format);
}

}  // namespace ts::edit
