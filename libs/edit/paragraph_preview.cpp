/*
 * Serves a live editor in two ways: it blanks one text region of a page in the given document, or
 * it measures how far a planned edit would spread. Blanking swaps each text-showing operator of
 * the region for a bare move of equal advance and stores the rewritten contents. Measuring runs
 * the real rewrite on a clone, reads the page again and joins the bounds of the paragraphs that
 * were not there before. Both find the region by its index in build_text_regions, so an index
 * holds only for the page content it was read from.
 */
#include "edit/paragraph_preview.hpp"

#include <cmath>
#include <map>
#include <tuple>

#include "edit/live_paragraph_edit.hpp"
#include "edit/page_images.hpp"
#include "edit/paragraph_rewrite.hpp"
#include "edit/text_group_move.hpp"
#include "edit/text_regions.hpp"
#include "edit/text_runs.hpp"

namespace ts::edit {
namespace {

// An integer when integral and below 1e15, else a real of four decimals.
cos::Object preview_number(double value) {
    // Below 1e15 a double holds whole numbers exactly, so the cast loses nothing. For example,
    // -5500.0 becomes -5500 and -2833.33333 becomes -2833.3333.
    if (value == std::trunc(value) && std::abs(value) < 1e15) {
        return cos::Object::integer(static_cast<std::int64_t>(value));
    }
    return cos::Object::real(std::round(value * 1e4) / 1e4);
}

// Keeps the side effects of the operator it replaces, since later text depends on them. The quote
// operators also start a new line, and the double quote first sets word and character spacing: 2
// 0.5 (Hi) " becomes 2 Tw, 0.5 Tc, T* and [e] TJ. A missing operand counts as 0.
std::vector<content::Operation> hidden_operation(const content::Operation& operation, double e) {
    std::vector<content::Operation> out;
    const auto operand = [&](std::size_t i) {
        return i < operation.operands.size() ? operation.operands[i] : cos::Object::integer(0);
    };
    if (operation.op == "\"") {
        out.push_back(content::new_operation("Tw", {operand(0)}));
        out.push_back(content::new_operation("Tc", {operand(1)}));
    }
    if (operation.op == "'" || operation.op == "\"")
        out.push_back(content::new_operation("T*", {}));
    out.push_back(content::new_operation("TJ", {cos::Object(cos::Array{preview_number(e)})}));
    return out;
}

using ParagraphKey = std::tuple<std::string, std::string, double, double, double, double, double,
                                double, double, double>;

// Numbers are compared exactly, so a paragraph that moved even slightly gets another key and
// counts as changed.
ParagraphKey key_of(const Paragraph& p) {
    return {p.text,      p.font_resource, p.bounds.x0, p.bounds.y0, p.bounds.x1,
            p.bounds.y1, p.font_size,     p.fill[0],   p.fill[1],   p.fill[2]};
}

void join_area(std::optional<cos::Rect>& area, const cos::Rect& box) {
    if (!area) {
        area = box;
        return;
    }
    // A NaN on either side gives way to the other value. The explicit test covers a; for b,
    // std::min and std::max return a because comparisons with NaN are false.
    const auto low = [](double a, double b) { return std::isnan(a) ? b : std::min(a, b); };
    const auto high = [](double a, double b) { return std::isnan(a) ? b : std::max(a, b); };
    area = cos::Rect{low(area->x0, box.x0), low(area->y0, box.y0), high(area->x1, box.x1),
                     high(area->y1, box.y1)};
}

}  // namespace

EditResult<void> remove_paragraph_for_preview(cos::Document& document, std::size_t page,
                                              std::size_t region) {
    // One parse serves the paragraphs and the rewrite.
    auto parsed = parse_page(document, page);
    if (!parsed) return std::unexpected(parsed.error());
    // The rewrite follows every run as shown, none merged by an /ActualText
    // span; the paragraphs' reading gives those too.
    std::vector<ContentTextRun> runs;
    const std::vector<Paragraph> paragraphs = paragraphs_of_operations(
        document, parsed->entry.dict, parsed->joined.stream_ends, parsed->operations, &runs);
    const std::vector<TextRegion> regions = build_text_regions(paragraphs, true);
    if (region >= regions.size()) return edit_failure("the paragraph no longer exists");
    std::vector<Paragraph> targets;
    for (const std::size_t p : regions[region].paragraphs) {
        if (p < paragraphs.size()) targets.push_back(paragraphs[p]);
    }
    // Being a set, it holds an operator once even if it belongs to a target and is also reported
    // as a duplicate.
    std::unordered_set<std::size_t> hidden = duplicate_paragraph_ops(paragraphs, targets);
    for (const Paragraph& target : targets) hidden.insert(target.ops.begin(), target.ops.end());

    std::map<std::size_t, std::vector<content::Operation>> replacements;
    for (const ContentTextRun& run : runs) {
        if (!hidden.contains(run.op_index) || run.op_index >= parsed->operations.size()) continue;
        // Modes 4 to 7 add the glyphs to the clipping path. Taking them out would change how later
        // content is clipped.
        if (run.state.render_mode >= 4) {
            return edit_failure("text used as a clipping path cannot be previewed for editing");
        }
        const double size = run.state.font_size * run.state.horizontal_scale;
        // TJ moves by -e / 1000 times size and scale, so this solves for e. An advance of 66 at
        // size 12 and scale 1 gives -5500, which moves 66 again. At size 0 no number can produce a
        // move, so only a zero advance is accepted.
        const double e = size != 0 ? -run.advance * 1000 / size : 0;
        if (!std::isfinite(e) || (size == 0 && run.advance != 0)) {
            return edit_failure("the paragraph's text advance cannot be previewed");
        }
        replacements.insert_or_assign(run.op_index,
                                      hidden_operation(parsed->operations[run.op_index], e));
    }
    // The refusals above all return before new contents are written to the document.
    auto buffers = replace_operations(parsed->joined, parsed->operations, std::move(replacements));
    if (!buffers) return std::unexpected(buffers.error());
    cos::Object contents = write_page_contents(document, parsed->parts, *buffers);
    return store_page_contents(document, page, std::move(contents));
}

EditResult<BlockEditExtent> edited_block_extent(const cos::Document& document, std::size_t page,
                                                std::size_t region, const std::string& text,
                                                const TextFormat& format) {
    auto paragraphs = read_paragraphs(document, page);
    if (!paragraphs) return std::unexpected(paragraphs.error());
    const std::vector<TextRegion> regions = build_text_regions(*paragraphs, true);
    if (region >= regions.size()) return edit_failure("text block does not exist");
    const TextRegion& block = regions[region];
    // Unchanged text in the default format needs no clone or rewrite: the block keeps its box and
    // cannot overflow.
    if (text == block.text && text_format_eq(format, TextFormat{})) {
        return BlockEditExtent{block.bbox, block.bbox, false};
    }
    // Counts paragraphs outside the block by key. If two identical ones exist and three turn up
    // after the edit, two are struck off and the third counts as new.
    std::map<ParagraphKey, std::size_t> untouched;
    for (std::size_t i = 0; i < paragraphs->size(); ++i) {
        if (std::ranges::find(block.paragraphs, i) == block.paragraphs.end()) {
            ++untouched[key_of((*paragraphs)[i])];
        }
    }
    cos::Document copy = cos::clone_document(document).document;
    auto rewritten = rewrite_paragraph(copy, page, *paragraphs, region, text, format);
    if (!rewritten) return std::unexpected(rewritten.error());
    auto after = read_paragraphs(copy, page);
    if (!after) return std::unexpected(after.error());
    // The area stays empty when the edit leaves no new or changed paragraph, and then there is no
    // overflow.
    BlockEditExtent extent{std::nullopt, block.bbox, false};
    for (const Paragraph& p : *after) {
        const auto found = untouched.find(key_of(p));
        if (found != untouched.end() && found->second > 0) {
            --found->second;
            continue;
        }
        join_area(extent.area, p.bounds);
    }
    const cos::Rect& old = extent.old_bounds;
    // With an old right edge of 200, a new one of 200.4 is tolerated and 200.6 overflows; each
    // side is tested alone.
    extent.overflows =
        extent.area && (old.x0 - 0.5 > extent.area->x0 || old.y0 - 0.5 > extent.area->y0 ||
                        old.x1 + 0.5 < extent.area->x1 || old.y1 + 0.5 < extent.area->y1);
    return extent;
}

}  // namespace ts::edit
