/*
 * Turns a page's content streams into paragraphs that remember which operations and which content
 * entry they came from. The entries are decoded one by one, joined, parsed into operations and
 * interpreted as text runs, and the runs are then grouped in content order. A run can join only
 * the last paragraph in the list, so grouping depends on the runs arriving in that order. Text not
 * already in logical order is gathered as displayed and reordered once grouping is done, and blank
 * paragraphs are dropped last.
 */
#include "edit/paragraphs.hpp"

#include <algorithm>
#include <cmath>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "content/content_parser.hpp"
#include "content/joined_content.hpp"
#include "cos/stream.hpp"
#include "edit/page_content_list.hpp"
#include "edit/script_order.hpp"

namespace ts::edit {
namespace {

using cos::Rect;

// A missing or non-numeric operand reads as 0, so callers can ask for a fixed position without
// checking the length first.
double operand(const content::Operation& op, std::size_t i) {
    return i < op.operands.size() ? op.operands[i].as_number().value_or(0) : 0;
}

// The kind is passed apart from the operation so that sc and scn, which don't name a colour space,
// can be read as g, rg or k. An unknown kind gives black.
Rgb rgb_of(const content::Operation& op, std::string_view kind) {
    // NaN is tested first because std::clamp would hand it back unchanged.
    const auto unit = [](double v) { return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0); };
    if (kind == "rg") return {unit(operand(op, 0)), unit(operand(op, 1)), unit(operand(op, 2))};
    if (kind == "g") {
        const double g = unit(operand(op, 0));
        return {g, g, g};
    }
    if (kind == "k") {
        // Black scales what the other inks leave: operands 0.2 0 0 0.5 give k = 0.5 and the colour
        // {0.4, 0.5, 0.5}.
        const double k = 1 - operand(op, 3);
        return {(1 - operand(op, 0)) * k, (1 - operand(op, 1)) * k, (1 - operand(op, 2)) * k};
    }
    return {0, 0, 0};
}

// A NaN coordinate on one side gives way to the other side's value; with plain std::min and
// std::max the result would depend on argument order.
Rect union_rect(const Rect& a, const Rect& b) {
    const auto lo = [](double x, double y) {
        return std::isnan(x) ? y : std::isnan(y) ? x : std::min(x, y);
    };
    const auto hi = [](double x, double y) {
        return std::isnan(x) ? y : std::isnan(y) ? x : std::max(x, y);
    };
    return {lo(a.x0, b.x0), lo(a.y0, b.y0), hi(a.x1, b.x1), hi(a.y1, b.y1)};
}

Rect run_bounds(const ContentTextRun& run) {
    return {run.bbox_min.x, run.bbox_min.y, run.bbox_max.x, run.bbox_max.y};
}
Rect run_cells(const ContentTextRun& run) {
    return {run.line_min.x, run.line_min.y, run.line_max.x, run.line_max.y};
}

// Unit vector of the baseline on the page: the text matrix's first row taken through the linear
// part of the CTM. Translation is left out since it doesn't affect direction. A collapsed or
// non-finite vector falls back to {1, 0}, which avoids dividing by zero.
TextPoint direction_of(const ContentTextRun& run) {
    const cos::Matrix& m = run.state.ctm;
    const double x = run.text_matrix.a * m.a + run.text_matrix.b * m.c;
    const double y = run.text_matrix.a * m.b + run.text_matrix.b * m.d;
    const double length = std::hypot(x, y);
    if (std::isfinite(length) && length > 1e-9) return {x / length, y / length};
    return {1, 0};
}

bool blank(std::string_view text) { return base::trim_white_space(text).empty(); }

// Empty text gives false, so a run without text doesn't count as right-to-left.
bool all_rtl_letters(std::string_view text) {
    if (text.empty()) return false;
    for (char32_t c : base::code_points(text)) {
        if (!is_rtl_char(c)) return false;
    }
    return true;
}

// Compares operators and operands in sequence, not the resulting colour: "0 g" and "0 0 0 rg"
// differ here although fill_rgb gives black for both. A null list equals an empty one.
bool same_ops(const ColourOps& a, const ColourOps& b) {
    static const std::vector<content::Operation> none;
    const auto& x = a ? *a : none;
    const auto& y = b ? *b : none;
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (x[i].op != y[i].op || x[i].operands.size() != y[i].operands.size()) return false;
        for (std::size_t j = 0; j < x[i].operands.size(); ++j) {
            if (!cos::objects_equal(x[i].operands[j], y[i].operands[j])) return false;
        }
    }
    return true;
}

// The tolerance is absolute, and a NaN on either side compares as different.
bool near(double a, double b) { return std::fabs(a - b) < 1e-6; }

// The first run fixes the style, matrices, font, size, fill and start point; append_run leaves
// those alone, so they describe the first run and not the whole paragraph. The run's boxes and
// text are moved out.
Paragraph start_paragraph(ContentTextRun&& run, std::size_t part) {
    Paragraph p;
    p.block = run.block;
    p.glyph_boxes = std::move(run.word_boxes);
    p.font_resource = run.font_name ? base::utf8_lossy(*run.font_name) : std::string();
    p.font_name = run.base_font ? *run.base_font : std::string();
    p.ops.push_back(run.op_index);
    p.ops.insert(p.ops.end(), run.merged_ops.begin(), run.merged_ops.end());
    p.style = text_style_of(run.state);
    p.bt_style = text_style_of(run.object_state);
    p.text_matrix = run.text_matrix;
    p.line_matrix = run.line_matrix;
    p.x_axis = {run.text_matrix.a, run.text_matrix.b};
    p.y_axis = {run.text_matrix.c, run.text_matrix.d};
    const cos::Matrix& m = run.state.ctm;
    // Length of the text matrix's second row after the CTM: a row of {0, 12} under a CTM that
    // doubles both axes gives 24.
    p.vertical_scale = std::hypot(run.text_matrix.c * m.a + run.text_matrix.d * m.c,
                                  run.text_matrix.c * m.b + run.text_matrix.d * m.d);
    p.ctm = m;
    p.bt_ctm = run.object_state.ctm;
    p.start = run.start;
    p.bt_index = run.text_object;
    p.text_object = run.text_object_ordinal;
    if (run.fallback_marker) p.fallback_key = *run.fallback_marker;
    p.bounds = run_bounds(run);
    p.font_size = run.font_size;
    p.fill = fill_rgb(run.state.fill_colour_ops);
    p.cell_bounds = run_cells(run);
    p.along_start = p.cell_bounds.x0;
    p.along_end = p.cell_bounds.x1;
    p.part = part;
    p.bold = run.bold;
    p.italic = run.italic;
    p.all_mapped = run.fully_mapped;
    p.legacy_indic = run.visual_order_indic;
    p.logical_order = run.rtl_actual_text;
    p.actual_text = run.has_actual_text;
    // Render modes 4 to 7 add the glyphs to the clipping path, so later content may depend on this
    // text.
    p.clips = run.state.render_mode > 3;
    p.text = std::move(run.text);
    return p;
}

void append_run(Paragraph& p, ContentTextRun&& run, double gap) {
    const bool starts_with_space = !run.text.empty() && run.text.front() == ' ';
    // A space is added when the gap passes a fifth of the scaled font size: above 2 at size 10 and
    // scale 1. It is skipped when either side already has a space at the join or the paragraph is
    // still empty.
    if (gap > std::fabs(run.state.horizontal_scale) * p.font_size * 0.2 &&
        !(p.text.empty() ? false : p.text.back() == ' ') && !starts_with_space) {
        p.text += ' ';
    }
    p.text += run.text;
    p.glyph_boxes.insert(p.glyph_boxes.end(), run.word_boxes.begin(), run.word_boxes.end());
    p.ops.push_back(run.op_index);
    p.ops.insert(p.ops.end(), run.merged_ops.begin(), run.merged_ops.end());
    p.bounds = union_rect(p.bounds, run_bounds(run));
    p.cell_bounds = union_rect(p.cell_bounds, run_cells(run));
    p.along_start = p.cell_bounds.x0;
    p.along_end = p.cell_bounds.x1;
    // One unmapped run marks the whole paragraph as not fully mapped, while the flags below are
    // set by any one run that has them.
    p.all_mapped = p.all_mapped && run.fully_mapped;
    p.legacy_indic = p.legacy_indic || run.visual_order_indic;
    p.actual_text = p.actual_text || run.has_actual_text;
    p.clips = p.clips || run.state.render_mode > 3;
}

// Equal resource names are enough, and two runs without a font name both give an empty string and
// match. Otherwise both sides need a fallback marker and the markers must be equal.
bool same_font(const Paragraph& p, const ContentTextRun& run) {
    const std::string resource = run.font_name ? base::utf8_lossy(*run.font_name) : std::string();
    if (resource == p.font_resource) return true;
    return p.fallback_key && run.fallback_marker && *p.fallback_key == *run.fallback_marker;
}

}  // namespace

// Gives one part per /Contents element, including those that don't decode, so a part's index is
// also its element's position.
std::vector<ContentPart> read_page_content(const cos::Document& document,
                                           const cos::Dictionary& page) {
    std::vector<ContentPart> parts;
    std::size_t remaining = kPageContentDecodeLimit;
    for (cos::Object& element : page_contents_elements(document, page)) {
        ContentPart part{std::move(element), {}};
        const cos::SharedObject resolved = cos::resolve_object(document, part.object);
        if (const cos::Stream* stream = resolved->as_stream(); stream && remaining > 0) {
            if (auto data = cos::decode_stream(*stream, remaining)) {
                // The min keeps the unsigned budget from wrapping around. Once it reaches 0, later
                // streams are kept without data.
                remaining -= std::min(remaining, data->size());
                part.data = std::move(*data);
            }
        }
        parts.push_back(std::move(part));
    }
    return parts;
}

// Searches backwards so that the last colour set wins, passing over operators that don't set a
// colour value. No operators at all means black.
Rgb fill_rgb(const ColourOps& fill_ops) {
    if (!fill_ops) return {0, 0, 0};
    for (auto it = fill_ops->rbegin(); it != fill_ops->rend(); ++it) {
        const std::string& op = it->op;
        if (op == "rg" || op == "g" || op == "k") return rgb_of(*it, op);
        if (op == "sc" || op == "scn") {
            // The operand count stands in for the colour space. A single operand that isn't a
            // number reads as gray 0, which is black.
            switch (it->operands.size()) {
                case 1:
                    return rgb_of(*it, "g");
                case 3:
                    return rgb_of(*it, "rg");
                case 4:
                    return rgb_of(*it, "k");
                default:
                    return {0, 0, 0};
            }
        }
    }
    return {0, 0, 0};
}

// The text matrix's translation is left out because two runs on a line start at different places,
// while the CTM must match in full. Font, size and weight are left to ParagraphGrouper::add.
bool same_text_style(const Paragraph& p, const ContentTextRun& run) {
    const cos::Matrix& a = p.text_matrix;
    const cos::Matrix& b = run.text_matrix;
    const cos::Matrix& c = p.ctm;
    const cos::Matrix& d = run.state.ctm;
    return p.block == run.block && near(a.a, b.a) && near(a.b, b.b) && near(a.c, b.c) &&
           near(a.d, b.d) && near(c.a, d.a) && near(c.b, d.b) && near(c.c, d.c) && near(c.d, d.d) &&
           near(c.e, d.e) && near(c.f, d.f) && near(p.style.char_spacing, run.state.char_spacing) &&
           near(p.style.word_spacing, run.state.word_spacing) &&
           near(p.style.horizontal_scale, run.state.horizontal_scale) &&
           near(p.style.rise, run.state.rise) &&
           same_ops(p.style.fill_colour_ops, run.state.fill_colour_ops);
}

// Only a reference to the list is kept, so the list must outlive the grouper. Its last element
// must also stay the paragraph of the last added run, since add compares against both.
ParagraphGrouper::ParagraphGrouper(std::vector<Paragraph>& paragraphs, bool page_rules)
    : paragraphs_(paragraphs), page_rules_(page_rules) {}

void ParagraphGrouper::add(ContentTextRun&& run, std::size_t part) {
    // Putting the glyph in display order and clearing the flag lets it join neighbouring
    // display-order runs; paragraphs_of_runs later reorders the combined text.
    if (page_rules_ && run.rtl_actual_text && run.glyph_count == 1 && all_rtl_letters(run.text)) {
        run.text = display_order(run.text);
        run.rtl_actual_text = false;
    }
    const TextPoint u = direction_of(run);
    // Page position split into distance from the baseline direction and distance along it. For
    // upward text, u = {0, 1}, a start of (100, 200) gives across -100 and along 200.
    const double across = run.start.y * u.x - run.start.x * u.y;
    const double along = run.start.x * u.x + run.start.y * u.y;
    bool joins = false;
    if (previous_ && !paragraphs_.empty()) {
        const Paragraph& last = paragraphs_.back();
        const double n = along - previous_->end_along;
        const double unit = previous_->unit;
        const bool same_object = run.text_object_ordinal == previous_->text_object;
        // Inside one text object a change of matrix or spacing doesn't split the paragraph by
        // itself; across objects the full style must match.
        joins = part == previous_->part && last.block == run.block &&
                last.logical_order == run.rtl_actual_text &&
                (same_object || same_text_style(last, run));
        // Blank runs skip these checks, so a space set in another font or colour doesn't break the
        // line in two.
        if (joins && !blank(run.text)) {
            joins = same_font(last, run) && std::fabs(last.font_size - run.font_size) < 0.01 &&
                    last.bold == run.bold && last.italic == run.italic &&
                    fill_rgb(run.state.fill_colour_ops) == last.fill;
        }
        // Overlap of up to one unit is allowed. At font size 10 a gap of 20 joins within a text
        // object (limit 30) but splits between two (limit 15). NaN positions fail the comparisons
        // and split.
        joins = joins && std::fabs(u.x - previous_->u.x) < 0.001 &&
                std::fabs(u.y - previous_->u.y) < 0.001 && n > -unit &&
                std::fabs(across - previous_->across) < 0.3 * unit &&
                n < (same_object ? 3 : 1.5) * unit;
        if (joins && page_rules_ && run.state.render_mode == 3) joins = n < 0.6 * unit;
    }
    // Built before the run is moved from below. The floor of 1 keeps the tolerances usable for
    // tiny or zero font sizes.
    Previous next{u,
                  across,
                  run.end.x * u.x + run.end.y * u.y,
                  run.text_object_ordinal,
                  part,
                  std::max(run.font_size, 1.0)};
    if (joins) {
        // The distance the run reports as preceding_gap doesn't count towards an added space: 4
        // units with 3 reported leave 1, under the threshold of 2 at size 10.
        const double gap = along - previous_->end_along - run.preceding_gap;
        append_run(paragraphs_.back(), std::move(run), gap);
    } else {
        paragraphs_.push_back(start_paragraph(std::move(run), part));
    }
    // Updated on both paths, so the next run is measured from the end of this one and not from the
    // start of the paragraph.
    previous_ = next;
}

std::size_t part_of_operation(std::span<const std::size_t> part_ends,
                              std::span<const content::Operation> operations, std::size_t index) {
    if (index >= operations.size() || part_ends.empty()) return 0;
    const std::size_t offset = operations[index].start;
    // With ends {100, 250}, an offset of 100 already belongs to part 1, and an offset of 260
    // counts 2 and is capped to 1.
    const auto part = static_cast<std::size_t>(
        std::upper_bound(part_ends.begin(), part_ends.end(), offset) - part_ends.begin());
    return std::min(part, part_ends.size() - 1);
}

std::vector<Paragraph> paragraphs_of_runs(std::vector<ContentTextRun> runs,
                                          std::span<const std::size_t> part_ends,
                                          std::span<const content::Operation> operations) {
    std::vector<Paragraph> paragraphs;
    ParagraphGrouper grouper(paragraphs, true);
    for (ContentTextRun& run : runs)
        grouper.add(std::move(run), part_of_operation(part_ends, operations, run.op_index));
    // Reordering waits for the complete text, because runs were appended in display order and
    // reordering them singly would leave the runs themselves out of order. Matras are handled
    // first, and only where no run had /ActualText.
    for (Paragraph& p : paragraphs) {
        if (!p.logical_order) {
            if (p.legacy_indic && !p.actual_text) p.text = matras_to_logical_order(p.text);
            p.text = visual_to_logical(p.text);
        }
    }
    // Blank paragraphs go only after grouping, so that blank runs could still join their
    // neighbours.
    std::erase_if(paragraphs, [](const Paragraph& p) { return blank(p.text); });
    return paragraphs;
}

EditResult<std::vector<Paragraph>> read_paragraphs(const cos::Document& document,
                                                   std::size_t page_index) {
    EditResult<cos::PageEntry> page = page_entry_at(document, page_index);
    if (!page) return std::unexpected(page.error());
    return read_paragraphs(document, *page);
}

EditResult<std::vector<Paragraph>> read_paragraphs(const cos::Document& document,
                                                   const cos::PageEntry& page) {
    std::vector<ContentPart> parts = read_page_content(document, page.dict);
    std::vector<cos::Bytes> pieces;
    pieces.reserve(parts.size());
    // Parts without data still add an empty piece, which keeps piece positions equal to part
    // positions.
    for (ContentPart& part : parts) pieces.push_back(std::move(part.data));
    const content::JoinedContent joined = content::join_with_spaces(pieces);
    pieces.clear();
    const content::ParsedContent parsed = content::parse_content(joined.bytes, joined.stream_ends);
    if (parsed.error) return edit_failure(parsed.error->message());
    return paragraphs_of_operations(document, page.dict, joined.stream_ends, parsed.operations);
}

std::vector<Paragraph> paragraphs_of_operations(const cos::Document& document,
                                                const cos::Dictionary& page,
                                                std::span<const std::size_t> part_ends,
                                                std::span<const content::Operation> operations,
                                                std::vector<ContentTextRun>* shown_runs) {
    // Missing or unresolvable resources leave these empty, and interpretation still goes ahead.
    cos::Dictionary fonts, properties;
    if (const cos::Object* resources = cos::dict_get(page, "Resources")) {
        if (auto dict = cos::resolve_dict(document, *resources)) {
            if (const cos::Object* value = cos::dict_get(*dict, "Font")) {
                fonts = cos::resolve_dict(document, *value).value_or(cos::Dictionary{});
            }
            if (const cos::Object* value = cos::dict_get(*dict, "Properties")) {
                properties = cos::resolve_dict(document, *value).value_or(cos::Dictionary{});
            }
        }
    }
    // The font cache and text state are new for each call, so nothing carries over from one page
    // to the next.
    FontCache cache;
    TextInterpreterState state;
    std::vector<ContentTextRun> runs = interpret_text_runs(document, operations, fonts, cache,
                                                           state, nullptr, &properties, shown_runs);
    return paragraphs_of_runs(std::move(runs), part_ends, operations);
}

EditError unmapped_text_error() {
    return EditError::message(
        "the paragraph has characters whose text the file doesn't give (their font has no "
        "character map), and rewriting it would lose them");
}

}  // namespace ts::edit
