// Layout and writing of the shaped rewrite: wrap width, fit factors, line
// breaking, kept lines, placement, and the block of new operations.
#include <algorithm>
#include <cmath>
#include <set>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "content/operands.hpp"
#include "cos/page_tree.hpp"
#include "edit/cover_operations.hpp"
#include "edit/line_breaking.hpp"
#include "edit/live_paragraph_edit.hpp"
#include "edit/operand_geometry.hpp"
#include "edit/paragraph_rewrite.hpp"
#include "edit/region_helpers.hpp"
#include "edit/shaped_rewrite.hpp"
#include "edit/shaped_state.hpp"
#include "edit/source_font.hpp"
#include "edit/text_block.hpp"

namespace ts::edit {
namespace {

using Ops = std::vector<content::Operation>;

// A line feed is not in this set: break_lines deals with it first, as the end of a line and not as
// a place to wrap.
bool breaking_space(char32_t c) {
    return c == U'\t' || c == 0x0B || c == 0x0C || c == U'\r' || c == U' ' ||
           (c >= 128 && base::is_white_space(c));
}

// Starts from the block's own width. A one-line or invisible block may widen to the right until it
// is 36 units short of the crop box edge, and a width in the format replaces either value. The
// result is kept between 1 and kPageLimit.
double wrap_width_of(const ShapedEdit& edit) {
    const TextRegion& region = *edit.region;
    double w = region.bbox.x1 - region.bbox.x0;
    if (region.invisible || region.lines.size() == 1) {
        const double dx = edit.format->position ? (*edit.format->position)[0] : 0;
        const cos::Rect box = cos::page_crop_box(edit.content.entry.dict, *edit.document);
        // With a crop box ending at 612, a block from 72 to 272 and no move, r is 612 - 36 - 72 =
        // 504, so the text may run 504 wide instead of 200. A move to the right by dx takes dx off
        // r, because the moved line must stop at the same edge.
        const double r = box.x1 - 36 - (region.bbox.x0 + dx);
        if (!std::isnan(r)) w = std::max(w, r);
    }
    if (edit.format->width) w = *edit.format->width;
    return std::clamp(w, 1.0, kPageLimit);
}

// Text in a substituted or re-encoded font keeps the width the old text had.
void compute_fit_factors(ShapedEdit& edit, MeasureState& measure) {
    // With one family chosen for the whole edit no factor is stored, and a paragraph without an
    // entry in edit.fit is written without one.
    if (edit.format->font_family) return;
    for (std::size_t i = 0; i < edit.paragraphs.size(); ++i) {
        // The list also holds the styled copies cut_and_style appended. They keep the text and
        // bounds of their source, so a copy set in a standard font is fitted to the width its
        // source took.
        const Paragraph& p = edit.paragraphs[i];
        const auto font = edit.fonts.find(p.font_resource);
        if (font == edit.fonts.end() || !font->second) continue;
        const auto range = edit.range_of_paragraph.find(i);
        // A range that picks its own font is left at that font's natural widths.
        if (range != edit.range_of_paragraph.end() &&
            (range->second.standard_font || range->second.font_family)) {
            continue;
        }
        const double size = p.style.font_name ? p.style.font_size : 1;
        const double space = cached_space_advance(measure.spaces, p.font_resource, *font->second);
        const double natural =
            text_advance(*font->second, p.text,
                         {size, space, p.style.char_spacing, p.style.word_spacing}) *
            p.style.horizontal_scale * advance_scale(p);
        if (natural > 0) {
            // Old text 120 wide that would now measure 100 gets 1.2. A ratio of 5 is cut to 2, so
            // bad bounds cannot stretch the glyphs without limit. A zero or NaN natural width
            // stores nothing.
            edit.fit[i] = std::clamp((p.bounds.x1 - p.bounds.x0) / natural, 0.5, 2.0);
        }
    }
}

// Where line k of the new text starts: where the old line k did (an
// indented first line stays indented), past the old lines at the block's
// left edge; at that edge for every line when the format sets a width or an
// alignment.
double line_start_x(const ShapedEdit& edit, std::size_t k) {
    const TextRegion& region = *edit.region;
    if (edit.format->width || edit.format->alignment || k >= region.lines.size()) {
        return region.bbox.x0;
    }
    // An old line with no usable paragraph index has no box, and then the block's left edge stands
    // in.
    return paragraphs_box(edit.paragraphs, region.lines[k]).value_or(region.bbox).x0;
}

// Each line wraps at the block's right edge from its own start.
double line_limit(const ShapedEdit& edit, std::size_t k) {
    // With a wrap width of 300 and a line starting 20 right of the block's edge, the limit is 300
    // - 20 + 0.5 = 280.5. The half unit absorbs rounding in the measured widths; a start that is
    // not finite counts as no indent.
    const double start = line_start_x(edit, k) - edit.region->bbox.x0;
    return std::max(edit.wrap_width - (std::isfinite(start) ? start : 0), 0.0) + 0.5;
}

// How much narrower a line may be set so that the rest of its text before a
// line feed stays on it instead of spilling onto a line of its own: a word
// a little longer than the one it replaces keeps a justified line whole.
constexpr double kMinSqueeze = 0.96;

// Greedy wrapping over edit.chars: take one token, measure it, and either add it to the open line
// or close the line and start the next with it. The lines, line_ranges and line_squeeze lists grow
// together, one entry a line, so an index into one is valid in the others.
EditResult<void> break_lines(ShapedEdit& edit, MeasureState& measure) {
    const std::vector<StyledChar>& chars = edit.chars;
    std::size_t line_start = 0;
    std::size_t line_end = 0;  // the line is [line_start, line_end)
    double width = 0;
    bool squeezing = false;
    bool squeeze_asked = false;
    auto record = [&](bool trim) {
        std::size_t end = line_end;
        while (trim && end > line_start && base::is_white_space(chars[end - 1].c)) --end;
        // Set to the block's own edge, inside the slack the wrapping allows.
        const double edge = line_limit(edit, edit.lines.size()) - 0.5;
        // The index edit.lines.size() names the line being closed, so the edge must be read before
        // the line is appended below. A squeezed line measuring 306 against an edge of 300 gets
        // 300 / 306, about 0.98; a line that did not need squeezing gets 1.
        edit.line_squeeze.push_back(squeezing && width > edge && edge > 0 ? edge / width : 1.0);
        squeezing = squeeze_asked = false;
        edit.lines.emplace_back(chars.begin() + static_cast<std::ptrdiff_t>(line_start),
                                chars.begin() + static_cast<std::ptrdiff_t>(end));
        // The range excludes trimmed white space, and choose_kept_lines later hands it to
        // unchanged_line_flags to compare with the old lines.
        edit.line_ranges.emplace_back(line_start, end);
    };
    // Whether the text from `i` to the next line feed fits on the line set
    // at most kMinSqueeze narrower. Asked once a line, and only measured
    // when the rest is shorter than the line so far (no more could fit), so
    // that a long text without line feeds stays linear.
    auto rest_fits_squeezed = [&](std::size_t i) -> EditResult<bool> {
        // With 80 characters on the line and i at 80, most is 80 + 10 + 1 = 91, so a line feed
        // further than 11 characters on is refused without measuring. The end of the text counts
        // as a line feed.
        const std::size_t most = i + (line_end - line_start) / 8 + 1;
        std::size_t feed = i;
        while (feed < chars.size() && feed <= most && chars[feed].c != U'\n') ++feed;
        if (feed > most) return false;
        while (feed > i && base::is_white_space(chars[feed - 1].c)) --feed;
        auto rest = measure_styled_width(measure.context, std::span(chars).subspan(i, feed - i));
        if (!rest) return std::unexpected(rest.error());
        // A limit of 300.5 accepts up to 300.5 / 0.96, about 313, for the line and its rest
        // together.
        return width + *rest <= line_limit(edit, edit.lines.size()) / kMinSqueeze;
    };
    std::size_t i = 0;
    while (i < chars.size()) {
        if (chars[i].c == U'\n') {
            // Trailing spaces stay when the line ends at a line feed; only wrapped lines are
            // trimmed. Two line feeds in a row record an empty line, which keeps a blank row in
            // the block.
            record(false);
            line_start = line_end = ++i;
            width = 0;
            continue;
        }
        // A white space character is a token of its own. Other text runs on to the next space,
        // line feed or place where can_break_between allows a break, so "ab cd" gives "ab", " "
        // and "cd".
        std::size_t j = i + 1;
        if (!breaking_space(chars[i].c)) {
            while (j < chars.size() && !breaking_space(chars[j].c) && chars[j].c != U'\n' &&
                   !can_break_between(chars[j - 1].c, chars[j].c)) {
                ++j;
            }
        }
        auto word = measure_styled_width(measure.context, std::span(chars).subspan(i, j - i));
        if (!word) return std::unexpected(word.error());
        // The first token of a line is accepted at any width, otherwise a word wider than the
        // block would leave empty lines. White space may hang over the edge, so a wrapped line
        // does not start with the space it broke at. Once squeezing is agreed, the rest is let in
        // untested.
        bool fits = line_end == line_start || breaking_space(chars[i].c) || squeezing ||
                    width + *word <= line_limit(edit, edit.lines.size());
        if (!fits && !squeeze_asked) {
            // One answer settles the line: yes lets all its remaining tokens in, and no ends the
            // line just below, where record clears both flags for the next one.
            squeeze_asked = true;
            auto squeezed = rest_fits_squeezed(i);
            if (!squeezed) return std::unexpected(squeezed.error());
            fits = squeezing = *squeezed;
        }
        if (fits) {
            width += *word;
        } else {
            record(true);
            line_start = i;
            width = *word;
        }
        line_end = i = j;
    }
    // Text that ends with a line feed adds no empty last line, and empty text gives no lines.
    if (line_end > line_start) record(false);
    return {};
}

// Unchanged lines of an edit without formatting keep their old operations.
void choose_kept_lines(ShapedEdit& edit) {
    const TextRegion& region = *edit.region;
    const std::span<const Paragraph> page(edit.paragraphs);
    // Starts with every line rewritten. Keeping a line leaves its old operations in the page, so a
    // paragraph is either kept whole or rewritten whole, and the sets below sort the region's
    // paragraphs into the two groups.
    edit.kept.assign(edit.lines.size(), false);
    TextFormat plain = clone_text_format(*edit.format);
    // A format that sets nothing but style ranges still counts as plain here; any other setting
    // causes all lines to be rewritten.
    plain.style_ranges.clear();
    if (text_format_eq(plain, TextFormat{})) {
        edit.kept = unchanged_line_flags(region, edit.text, edit.line_ranges);
        edit.kept.resize(edit.lines.size(), false);
    }
    std::set<std::size_t> kept_paragraphs;
    // New line k is paired with old line k, so the loop stops at the shorter of the two lists.
    for (std::size_t k = 0; k < edit.kept.size() && k < region.lines.size(); ++k) {
        if (edit.kept[k]) kept_paragraphs.insert(region.lines[k].begin(), region.lines[k].end());
    }
    std::vector<std::size_t> valid;
    for (std::size_t i : region.paragraphs) {
        if (i < page.size()) valid.push_back(i);
    }
    std::vector<Paragraph> rewritten;
    for (std::size_t i : valid) {
        if (!kept_paragraphs.contains(i)) edit.rewritten.push_back(i);
    }
    for (std::size_t i : edit.rewritten) rewritten.push_back(edit.paragraphs[i]);
    // Keeping lines is used only if something is kept, something is left to rewrite, and none of
    // the rewritten paragraphs comes from a quote operator. In PDF those operators also move to
    // the next line, so taking one out can shift the text shown after it.
    if (!kept_paragraphs.empty() && !edit.rewritten.empty() &&
        !comes_from_quote_op(rewritten, edit.content.operations)) {
        edit.anchor = edit.rewritten.back();
        return;
    }
    // Otherwise the whole region is rewritten. The anchor is its last paragraph with a valid
    // index, the place in the content where the new block goes.
    std::fill(edit.kept.begin(), edit.kept.end(), false);
    edit.rewritten = valid;
    edit.anchor = valid.empty() ? region.paragraphs.front() : valid.back();
}

// A position in the same space as Paragraph::start and the bounds, before the move that the format
// may ask for.
struct Pen {
    double x = 0, y = 0;
};

// The line placement rules of the block.
struct LayoutPlacement {
    // measured_pitch is the baseline distance found in the old lines. It is used while sized is
    // false; when the format sets a font size or line spacing, the pitch is the font size times
    // spacing instead.
    double measured_pitch = 0;
    double spacing = 1.5;
    TextAlignment alignment = TextAlignment::Left;
    bool sized = false;
};

LayoutPlacement placement_of(const ShapedEdit& edit) {
    const TextRegion& region = *edit.region;
    const Paragraph& first = edit.paragraph(region.paragraphs.front());
    LayoutPlacement out;
    out.sized = edit.format->font_size || edit.format->line_spacing;
    // One and a half times the font size serves when no two old lines have different baselines, as
    // in a one-line block.
    out.measured_pitch = 1.5 * first.font_size;
    // Goes from the last pair of lines upward and takes the first pair whose baselines differ.
    // Baselines 700, 686 and 686 skip the equal pair and give 14.
    for (std::size_t k = region.lines.size(); k-- > 1;) {
        const auto& a = region.lines[k - 1];
        const auto& b = region.lines[k];
        if (a.empty() || b.empty()) continue;
        const double ya = edit.paragraph(a.front()).start.y, yb = edit.paragraph(b.front()).start.y;
        if (ya != yb) {
            out.measured_pitch = std::fabs(ya - yb);
            break;
        }
    }
    out.spacing = std::clamp(edit.format->line_spacing.value_or(1.5), 0.5, 5.0);
    if (region.lines.size() >= 2) {
        std::vector<double> lefts;
        bool all_valid = true, centred = true;
        const double middle = (region.bbox.x0 + region.bbox.x1) / 2;
        for (const auto& line : region.lines) {
            const auto box = paragraphs_box(edit.paragraphs, line);
            if (!box) {
                all_valid = false;
                continue;
            }
            lefts.push_back(box->x0);
            if (std::fabs((box->x0 + box->x1) / 2 - middle) > first.font_size) centred = false;
        }
        // Centring is inferred only if each line has a box, its middle lies within one font size
        // of the block's, and the left edges spread over more than half a font size. At size 12,
        // lines from 100 to 300 and from 150 to 250 share the middle 200 and start 50 apart, so
        // they count as centred. Justified lines share a left edge and stay Left.
        if (!lefts.empty() &&
            std::ranges::max(lefts) - std::ranges::min(lefts) > 0.5 * first.font_size &&
            all_valid && centred) {
            out.alignment = TextAlignment::Centre;
        }
    }
    if (edit.format->alignment) out.alignment = *edit.format->alignment;
    return out;
}

// Differences between points must not pick up a translation, so they are converted with the matrix
// reduced to its linear part.
cos::Matrix zero_translation(const cos::Matrix& m) { return {m.a, m.b, m.c, m.d, 0, 0}; }

TextPoint apply_linear(const cos::Matrix& m, double x, double y) {
    return {x * m.a + y * m.c, x * m.b + y * m.d};
}

// Writes one segment at the pen and returns its advance.
class SegmentWriter {
  public:
    // `ctm` is the transform the block is written under.
    SegmentWriter(ShapedEdit& edit, MeasureState& measure, Ops& out, const cos::Matrix& ctm,
                  const cos::Matrix& inverse, const cos::Matrix& linear_inverse)
        : edit_(edit),
          measure_(measure),
          out_(out),
          ctm_(ctm),
          inverse_(inverse),
          linear_inverse_(linear_inverse) {}

    // The key is the line index and the segment's first character in that line, as shape_segments
    // stored it. The style begins as the paragraph's, then the range's values win over the
    // format's. Shaped segments are written glyph by glyph, others as text in their font, and an
    // underline follows either. The segment must not be empty.
    EditResult<double> write(SegmentKey key, std::span<const StyledChar> segment, Pen pen) {
        const std::size_t index = segment.front().paragraph;
        const double squeeze =
            key.first < edit_.line_squeeze.size() ? edit_.line_squeeze[key.first] : 1.0;
        const Paragraph& p = edit_.paragraph(index);
        const std::string& resource = segment.front().font_resource;
        const auto font = edit_.fonts.find(resource);
        if (font == edit_.fonts.end() || !font->second) {
            return std::unexpected(paragraph_font_missing_error());
        }
        std::string text;
        for (const StyledChar& c : segment) base::append_utf8(text, c.c);
        const TextStyleRange* range = nullptr;
        if (auto it = edit_.range_of_paragraph.find(index); it != edit_.range_of_paragraph.end()) {
            range = &it->second;
        }
        const TextFormat& format = *edit_.format;
        TextStyle t = p.style;
        t.font_name = resource;
        const auto [size, scale] = styled_tf_size(edit_.range_of_paragraph, format, p, index);
        t.font_size = size;
        const auto spacing =
            range && range->char_spacing ? range->char_spacing : format.char_spacing;
        // The format gives spacing as seen on the page, while the operator works before the text
        // matrix scales it. At a scale of 2, a spacing of 0.5 is written as 0.25.
        if (spacing) t.char_spacing = *spacing / scale;
        const auto horizontal =
            range && range->horizontal_scale ? range->horizontal_scale : format.horizontal_scale;
        if (horizontal) t.horizontal_scale = std::clamp(*horizontal / 100, 0.1, 10.0);
        const auto shaped = edit_.shaped.find(key);
        if (shaped == edit_.shaped.end()) {
            // The factor was measured with the plain font's widths, so a shaped segment, which
            // brings its own advances, does not take it.
            if (auto fit = edit_.fit.find(index); fit != edit_.fit.end())
                t.horizontal_scale *= fit->second;
        }
        // Horizontal scaling in PDF also applies to character and word spacing, so this one factor
        // narrows everything on the line.
        t.horizontal_scale *= squeeze;
        const auto colour = range && range->color ? range->color : format.color;
        if (colour) {
            t.fill_colour_ops = std::make_shared<const Ops>(
                Ops{text_op("rg", {number_object((*colour)[0]), number_object((*colour)[1]),
                                   number_object((*colour)[2])})});
        }
        // Text matrix times old transform places the text on the page; the inverse then takes out
        // the transform the block is written under, which will be applied again when the page is
        // drawn. The result puts the text where it was, and the shift below moves it to the pen.
        cos::Matrix m =
            content::multiply_matrix(content::multiply_matrix(p.text_matrix, p.ctm), inverse_);
        const TextPoint shift = apply_linear(linear_inverse_, pen.x - p.start.x, pen.y - p.start.y);
        m.e += shift.x;
        m.f += shift.y;

        double advance = 0;
        if (shaped != edit_.shaped.end()) {
            const auto name = edit_.shaped_fonts.find(key);
            if (name == edit_.shaped_fonts.end())
                return std::unexpected(shaped_font_missing_error());
            cos::Dictionary span;
            // The codes written below are only glyph numbers, so the readable text travels in
            // ActualText for search and copying.
            cos::dict_set(span, "ActualText", cos::Object(cos::text_string_object(text)));
            out_.push_back(
                text_op("BDC", {cos::Object::name("Span"), cos::Object(std::move(span))}));
            t.font_name = name->second;
            const double s = size, h = t.horizontal_scale;
            double total = 0;
            std::size_t k = 0;
            for (const fonts::PositionedGlyph& g : shaped->second.glyphs) {
                // Codes run from 1 in the order shape_segments listed the glyphs for embedding,
                // and both orders must stay the same. A code is two bytes, high byte first: glyph
                // 258 is written as 1, 2.
                if (++k > 65535) return std::unexpected(shaped_glyph_limit_error());
                // Each glyph has its own text object and matrix, so the spacing operators cannot
                // move the next one and total adds the spacing by hand. At size 10 and scale 1, a
                // glyph at 0.6 after 0.5 of spacing lands at 6.5.
                const double ox = h * (total + s * g.x), oy = s * g.y;
                cos::Matrix placed = m;
                placed.e += ox * m.a + oy * m.c;
                placed.f += ox * m.b + oy * m.d;
                out_.push_back(text_op("BT"));
                std::ranges::move(text_state_operations(t), std::back_inserter(out_));
                out_.push_back(text_op("Tm", matrix_operands(placed)));
                const char code[2] = {static_cast<char>(k >> 8), static_cast<char>(k & 0xFF)};
                out_.push_back(text_op("Tj", {cos::Object::string(std::string_view(code, 2))}));
                out_.push_back(text_op("ET"));
                const auto cluster = base::code_points(g.text);
                // Spacing is counted per character and not per glyph, so a ligature of two
                // characters moves what follows by twice the character spacing.
                total += t.char_spacing * static_cast<double>(cluster.size()) +
                         t.word_spacing * static_cast<double>(std::ranges::count(cluster, U' '));
            }
            out_.push_back(text_op("EMC"));
            advance = h * (total + s * shaped->second.advance) * p.vertical_scale;
        } else {
            out_.push_back(text_op("BT"));
            std::ranges::move(text_state_operations(t), std::back_inserter(out_));
            out_.push_back(text_op("Tm", matrix_operands(m)));
            const double space = cached_space_advance(measure_.spaces, resource, *font->second);
            auto shown = source_font_text_ops(*font->second, text,
                                              {t.font_size, space, t.char_spacing, t.word_spacing});
            if (!shown) return std::unexpected(shown.error());
            // A note already left by the font choice is not replaced.
            if (!edit_.fallback_name && text.find(' ') != std::string::npos &&
                !visible_space_code(*font->second)) {
                edit_.fallback_name = std::string(kWordGapNote);
            }
            std::ranges::move(*shown, std::back_inserter(out_));
            out_.push_back(text_op("ET"));
            const auto width = edit_.segment_widths.find(key);
            // shape_segments measured the segment without the squeeze, so it is applied here to
            // put the next segment right behind the narrowed text.
            advance = width == edit_.segment_widths.end() ? 0 : width->second * squeeze;
        }
        const auto underline = edit_.underline_of_paragraph.find(index);
        // A paragraph's own setting wins even when it is false, so a range can switch off the
        // format's underline.
        if (underline != edit_.underline_of_paragraph.end() ? underline->second
                                                            : format.underline.value_or(false)) {
            const Colour c = colour.value_or(p.fill);
            out_.push_back(
                text_op("RG", {number_object(c[0]), number_object(c[1]), number_object(c[2])}));
            // This turns the size back into page units. At 12 the line is 0.72 thick and 1.44
            // below the baseline; under a transform that doubles lengths the width is written as
            // 0.36.
            const double z = p.vertical_scale * size;
            const cos::Matrix& a = ctm_;
            out_.push_back(
                text_op("w", {number_object(0.06 * z / std::max(std::hypot(a.c, a.d), 1e-6))}));
            // Taking off the translation first and then applying the linear inverse amounts to the
            // full inverse, so both ends are given under ctm_.
            const TextPoint from =
                apply_linear(linear_inverse_, pen.x - a.e, pen.y - 0.12 * z - a.f);
            const TextPoint to =
                apply_linear(linear_inverse_, pen.x + advance - a.e, pen.y - 0.12 * z - a.f);
            out_.push_back(text_op("m", {number_object(from.x), number_object(from.y)}));
            out_.push_back(text_op("l", {number_object(to.x), number_object(to.y)}));
            out_.push_back(text_op("S"));
        }
        return advance;
    }

  private:
    // These three are borrowed and must outlive the writer, while the matrices are copies.
    // inverse_ converts whole placements and linear_inverse_ converts differences.
    ShapedEdit& edit_;
    MeasureState& measure_;
    Ops& out_;
    cos::Matrix ctm_;
    cos::Matrix inverse_;
    cos::Matrix linear_inverse_;
};

}  // namespace

// The order matters: line limits need wrap_width, the measuring context points at edit.fit, and
// kept lines are found from the ranges break_lines recorded. edit.chars must already be filled.
EditResult<void> lay_out_lines(ShapedEdit& edit, MeasureState& measure) {
    edit.wrap_width = wrap_width_of(edit);
    compute_fit_factors(edit, measure);
    if (auto broken = break_lines(edit, measure); !broken) return broken;
    choose_kept_lines(edit);
    return {};
}

EditResult<void> write_shaped_block(ShapedEdit& edit, MeasureState& measure) {
    const TextRegion& region = *edit.region;
    const TextFormat& format = *edit.format;
    const Paragraph& anchor = edit.paragraph(edit.anchor);
    const Paragraph& first = edit.paragraph(region.paragraphs.front());
    std::vector<Paragraph> rewritten;
    for (std::size_t i : edit.rewritten) rewritten.push_back(edit.paragraph(i));
    const std::span<const Paragraph> page_paragraphs(edit.paragraphs);
    std::unordered_set<std::size_t> remove = duplicate_paragraph_ops(page_paragraphs, rewritten);
    // Only rewritten paragraphs lose their operations; those of kept lines stay in the content.
    for (const Paragraph& p : rewritten) remove.insert(p.ops.begin(), p.ops.end());
    // The transform where the block goes: a "cm" inside the anchor's text
    // object makes it differ from the anchor's own.
    const cos::Matrix ctm = text_block_ctm(anchor, edit.content.operations, remove);
    Ops block;
    block.push_back(text_op("q"));
    // The cover goes in before the "cm" below, so it stays over the old place when the text is
    // moved.
    auto cover = cover_operations(region, edit.paragraphs, format, ctm);
    if (!cover) return std::unexpected(cover.error());
    std::ranges::move(*cover, std::back_inserter(block));
    const auto linear_inverse = invert_matrix(zero_translation(ctm));
    if (!linear_inverse) return std::unexpected(cannot_edit_here_error());
    const auto [dx, dy] = format.position.value_or(std::array<double, 2>{0, 0});
    // The move is given in page units and has to be converted: under a transform that doubles
    // lengths, a move of 10 is written as 5. A transform without an inverse ends the edit before
    // anything is stored.
    const TextPoint offset = apply_linear(*linear_inverse, dx, dy);
    block.push_back(
        text_op("cm", {cos::Object::integer(1), cos::Object::integer(0), cos::Object::integer(0),
                       cos::Object::integer(1), number_object(offset.x), number_object(offset.y)}));
    const auto inverse = invert_matrix(ctm);
    if (!inverse) return std::unexpected(singular_transform_error());

    const LayoutPlacement placement = placement_of(edit);
    SegmentWriter writer(edit, measure, block, ctm, *inverse, *linear_inverse);
    double y = first.start.y;
    for (std::size_t k = 0; k < edit.lines.size(); ++k) {
        const bool has_line = k < region.lines.size() && !region.lines[k].empty();
        const std::optional<std::size_t> lp =
            has_line ? std::optional(region.lines[k].front()) : std::nullopt;
        // Without a new size or spacing, a line takes the baseline of the old line with its index,
        // which keeps uneven gaps. Lines past the old ones step down by the pitch.
        if (!placement.sized && lp && *lp < edit.paragraphs.size())
            y = edit.paragraphs[*lp].start.y;
        const Paragraph& pitch_paragraph = lp ? edit.paragraph(*lp) : first;
        const double pitch =
            placement.sized
                ? format.font_size.value_or(pitch_paragraph.font_size) * placement.spacing
                : placement.measured_pitch;
        // A kept line writes nothing, but the pen still moves down past it.
        if (edit.kept[k]) {
            y -= placement.measured_pitch;
            continue;
        }
        const double start = line_start_x(edit, k);
        double available = edit.wrap_width;
        if (!format.width && !format.alignment) {
            // The space to align in is the old line's own box, matching line_start_x. An old line
            // from 150 to 250 replaced by text 60 wide starts at 150 + (100 - 60) / 2 = 170, so
            // its middle stays at 200. With a width or alignment in the format, the whole wrap
            // width is used.
            const auto box = k < region.lines.size()
                                 ? paragraphs_box(edit.paragraphs, region.lines[k])
                                 : std::optional(region.bbox);
            const cos::Rect b = box.value_or(region.bbox);
            available = b.x1 - b.x0;
        }
        const double width = k < edit.line_widths.size() ? edit.line_widths[k] : 0;
        double x = start;
        if (placement.alignment == TextAlignment::Right) x += available - width;
        if (placement.alignment == TextAlignment::Centre) x += (available - width) / 2;
        const std::span<const StyledChar> line = edit.lines[k];
        for (std::size_t s = 0; s < line.size();) {
            // Segments must be cut by the same rule as in shape_segments, or the keys would not
            // find the stored widths and shaped glyphs.
            std::size_t e = s + 1;
            while (e < line.size() && same_segment(line[s], line[e])) ++e;
            auto advance = writer.write({k, s}, line.subspan(s, e - s), {x, y});
            if (!advance) return std::unexpected(advance.error());
            x += *advance;
            s = e;
        }
        y -= pitch;
    }
    block.push_back(text_op("Q"));
    const std::size_t at = close_text_block(block, anchor, edit.content.operations, remove);
    return store_text_edit(*edit.document, edit.page, edit.content,
                           ContentSplice{at, block, remove}, false, true);
}

}  // namespace ts::edit
