/*
 * Groups paragraphs into text regions in two passes over their given order. The first appends a
 * paragraph to the current line when joins_line accepts it after that line's last paragraph, and
 * otherwise opens a line. The second measures the lines and stacks each on the open region or
 * starts a new one, judged by joins_region from the previous line and from a RegionShape that is
 * reset with every new region. Paragraphs and lines can join just the latest line or region, so
 * input order affects the result. Regions refer to paragraphs by index into the caller's span.
 */
#include "edit/text_regions.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "edit/text_block.hpp"

namespace ts::edit {
namespace {

constexpr std::int64_t kInvisible = 3;

TextPoint axis_image(const Paragraph& p, TextPoint axis) {
    // An axis is a direction, so the linear part of the matrix applies and its translation is left
    // out.
    const cos::Matrix& m = p.ctm;
    return {m.a * axis.x + m.c * axis.y, m.b * axis.x + m.d * axis.y};
}

// Unit vectors are compared, so length does not matter but opposite directions differ. The negated
// tests also catch NaN, and an axis of zero length does not match even itself.
bool same_axis(TextPoint a, TextPoint b) {
    const double la = std::hypot(a.x, a.y);
    const double lb = std::hypot(b.x, b.y);
    if (!(la > 0) || !(lb > 0)) return false;
    return std::fabs(a.x / la - b.x / lb) < 0.001 && std::fabs(a.y / la - b.y / lb) < 0.001;
}

double rotation_of(const Paragraph& p) {
    const TextPoint x = axis_image(p, p.x_axis);
    return std::atan2(x.y, x.x) * (180 / std::numbers::pi);
}

bool region_invisible(const Paragraph& p) { return p.style.render_mode == kInvisible; }

// A fill set by "scn" with a pattern name as its last operand.
bool filled_with_pattern(const Paragraph& p) {
    if (!p.style.fill_colour_ops) return false;
    return std::ranges::any_of(*p.style.fill_colour_ops, [](const content::Operation& op) {
        return (op.op == "scn" || op.op == "SCN") && !op.operands.empty() &&
               op.operands.back().as_name();
    });
}

bool ends_with_white_space(std::string_view text) {
    if (text.empty()) return false;
    // Continuation bytes in UTF-8 have the form 10xxxxxx, so stepping back over them finds the
    // last character's lead byte: for E3 80 80, start goes from 2 to 0.
    std::size_t start = text.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    std::size_t pos = start;
    return base::is_white_space(base::next_code_point(text, pos));
}

bool starts_with_white_space(std::string_view text) {
    if (text.empty()) return false;
    std::size_t pos = 0;
    return base::is_white_space(base::next_code_point(text, pos));
}

// Trims white space other than the ideographic space at either end.
std::string_view trim_line(std::string_view text) {
    const auto trimmable = [](char32_t c) { return c != 0x3000 && base::is_white_space(c); };
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t pos = begin;
        if (!trimmable(base::next_code_point(text, pos))) break;
        begin = pos;
    }
    std::size_t end = text.size();
    while (end > begin) {
        std::size_t start = end - 1;
        while (start > begin && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
        std::size_t pos = start;
        // The decoded character has to finish exactly at end; otherwise the tail is not one whole
        // character and trimming stops there.
        if (!trimmable(base::next_code_point(text, pos)) || pos != end) break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

// NaN stands for an unset coordinate and yields to the other operand, so a union can start from an
// all-NaN box, as extent_of does.
cos::Rect region_union(const cos::Rect& a, const cos::Rect& b) {
    const auto lo = [](double x, double y) {
        return std::isnan(x) ? y : std::isnan(y) ? x : std::min(x, y);
    };
    const auto hi = [](double x, double y) {
        return std::isnan(x) ? y : std::isnan(y) ? x : std::max(x, y);
    };
    return {lo(a.x0, b.x0), lo(a.y0, b.y0), hi(a.x1, b.x1), hi(a.y1, b.y1)};
}

// A run of dots (or rules) leading the eye along a line to a page number,
// as a table of contents sets them.
bool is_leader(const Paragraph& p) {
    // White space is ignored and other characters disqualify the text: ". . . ." has 4 marks and
    // passes, "..." has 3 and does not. An ellipsis character counts once.
    std::size_t marks = 0;
    for (const char32_t c : base::code_points(p.text)) {
        if (c == U'.' || c == U'\u00B7' || c == U'\u2026' || c == U'_' || c == U'\u2024')
            ++marks;
        else if (!base::is_white_space(c))
            return false;
    }
    return marks >= 4;
}

// Per line, whether it lies on the baseline of a leader: a line of a table
// of contents, whose title, leader and number are each a region of their
// own and never join the lines around them.
std::vector<bool> leader_rows(std::span<const Paragraph> paragraphs,
                              const std::vector<std::vector<std::size_t>>& lines) {
    std::vector<std::pair<double, double>> leaders;  // baseline offset, size
    for (const Paragraph& p : paragraphs)
        if (is_leader(p) && upright(p)) leaders.emplace_back(baseline_offset(p), p.font_size);
    std::vector<bool> rows(lines.size(), false);
    if (leaders.empty()) return rows;
    std::ranges::sort(leaders);
    for (std::size_t j = 0; j < lines.size(); ++j) {
        const Paragraph& p = paragraphs[lines[j].front()];
        if (!upright(p)) continue;
        const double offset = baseline_offset(p);
        const double reach = 0.2 * std::max(p.font_size, 1.0);
        // -HUGE_VAL sorts before finite sizes, so the search finds the first leader at or above
        // offset - reach; if that one lies beyond offset + reach, so do the rest. At size 10 and
        // offset 700, leaders from 698 to 702 count.
        const auto near = std::ranges::lower_bound(leaders, std::pair{offset - reach, -HUGE_VAL});
        rows[j] = near != leaders.end() && near->first <= offset + reach;
    }
    return rows;
}

// q is the last paragraph of the open line and p the candidate. The distance tests are phrased so
// that NaN fails them and starts a new line.
bool joins_line(const Paragraph& q, const Paragraph& p, bool mixed_styles) {
    const double smaller = std::min(q.font_size, p.font_size);
    const double larger = std::max(q.font_size, p.font_size);
    const double gap = p.along_start - q.along_end;
    if (mixed_styles) {
        if (region_invisible(p) != region_invisible(q)) return false;
        if (region_invisible(p) && !(gap < 0.6 * larger)) return false;
    } else if (!same_text_style(q, p)) {
        return false;
    }
    if (!same_orientation(q, p)) return false;
    if (!(std::fabs(baseline_offset(q) - baseline_offset(p)) < 0.2 * smaller)) return false;
    // At size 10 the gap may run from -2, a slight overlap, up to but not including 15.
    if (!(gap >= -0.2 * smaller && gap < 1.5 * larger)) return false;
    // Within one text object touching runs are plain continuation, so this needs two objects;
    // white space on either side of the seam also lets them join.
    if (q.text_object != p.text_object && gap <= 0.01 * smaller && same_text_style(q, p) &&
        !ends_with_white_space(q.text) && !starts_with_white_space(p.text)) {
        return false;  // the same text drawn again where the first copy ends
    }
    return true;
}

struct LineExtent {
    cos::Rect box;
    double along_start = 0;
    double along_end = 0;
    std::optional<std::size_t> main;  // the paragraph with the most text
};

LineExtent extent_of(std::span<const Paragraph> paragraphs, const std::vector<std::size_t>& line) {
    LineExtent extent{{NAN, NAN, NAN, NAN}, NAN, NAN, std::nullopt};
    for (std::size_t i : line) {
        if (i >= paragraphs.size()) continue;
        const Paragraph& p = paragraphs[i];
        extent.box = region_union(extent.box, p.bounds);
        extent.along_start = std::isnan(extent.along_start)
                                 ? p.along_start
                                 : std::min(extent.along_start, p.along_start);
        extent.along_end =
            std::isnan(extent.along_end) ? p.along_end : std::max(extent.along_end, p.along_end);
        // Length is in bytes and a tie keeps the earlier paragraph. Later tests take the line's
        // size and weight from this one, so a short bold word does not decide them.
        if (!extent.main || p.text.size() > paragraphs[*extent.main].text.size()) extent.main = i;
    }
    return extent;
}

std::optional<std::size_t> first_present(std::span<const Paragraph> paragraphs,
                                         const std::vector<std::size_t>& line) {
    for (std::size_t i : line) {
        if (i < paragraphs.size()) return i;
    }
    return std::nullopt;
}

// What a region's lines so far tell of the paragraph they make.
struct RegionShape {
    std::size_t lines = 0;
    double right = NAN;           // the farthest line end
    double first_middle = NAN;    // the middle of its first line
    bool centred = true;          // every line's middle near the first one's
    bool all_bold = true;         // every line's main paragraph bold
    std::optional<double> pitch;  // the step between its last two baselines
};

void add_to_shape(RegionShape& shape, std::span<const Paragraph> paragraphs, const LineExtent& line,
                  std::optional<double> step, double tolerance) {
    if (line.main && !paragraphs[*line.main].bold) shape.all_bold = false;
    const double middle = (line.along_start + line.along_end) / 2;
    // Middles are measured against the first line's, not the previous one's, so small shifts from
    // line to line cannot add up unnoticed.
    if (shape.lines == 0) {
        shape.first_middle = middle;
    } else if (!(std::fabs(middle - shape.first_middle) < tolerance)) {
        shape.centred = false;
    }
    shape.right = std::isnan(shape.right) ? line.along_end : std::max(shape.right, line.along_end);
    shape.pitch = step;
    ++shape.lines;
}

// The step between the baselines of the two lines' main paragraphs, which
// a raised first word does not move.
double main_step(std::span<const Paragraph> paragraphs, const LineExtent& last,
                 const LineExtent& line) {
    // Positive when line lies below last in the text's own frame. A missing main paragraph gives
    // NaN, which fails the comparisons made with the result.
    if (!last.main || !line.main) return NAN;
    return baseline_offset(paragraphs[*last.main]) - baseline_offset(paragraphs[*line.main]);
}

// A heading and the paragraph under it differ in size, or the heading is
// bold and the paragraph is not.
bool same_kind_of_text(std::span<const Paragraph> paragraphs, const LineExtent& last,
                       const LineExtent& line, const RegionShape& shape) {
    if (!last.main || !line.main) return true;
    const Paragraph& a = paragraphs[*last.main];
    const Paragraph& b = paragraphs[*line.main];
    const double larger = std::max(a.font_size, b.font_size);
    // Sizes 14 and 10 differ by 4, over the allowed 2.8, while 12 and 10 differ by 2 against 2.4
    // and pass. Weight works one way: a plain line parts from bold lines above it, but a bold line
    // may follow plain ones.
    return std::fabs(a.font_size - b.font_size) <= 0.2 * larger && !(shape.all_bold && !b.bold);
}

// w and s are the first paragraphs of the previous and the new line, last and line the extents of
// those lines. shape must describe the region that ends with last.
bool joins_region(std::span<const Paragraph> paragraphs, const Paragraph& w, const Paragraph& s,
                  const LineExtent& last, const LineExtent& line, const RegionShape& shape,
                  bool mixed_styles) {
    const double smaller = std::min(w.font_size, s.font_size);
    const double larger = std::max(w.font_size, s.font_size);
    const double tol = std::max(larger, 1.0);
    const double u = last.along_start, v = last.along_end, q = line.along_start, r = line.along_end;
    // The second line of a paragraph whose first line is indented starts
    // left of it.
    const bool after_indent = shape.lines == 1 && q < u && u - q <= 6 * tol;
    // One shared edge or middle within a font size is enough. At size 10, 100 to 200 over 160 to
    // 200 passes by the right ends; 115 to 155 misses left, middle and right by 15, 15 and 45.
    const bool aligned = std::fabs(u - q) < tol || std::fabs((u + v - q - r) / 2) < tol ||
                         std::fabs(v - r) < tol || after_indent;
    // With mixed styles an invisible line stacks with nothing. Asking the first paragraph
    // suffices, because joins_line lets a mixed line hold one kind of visibility.
    if (mixed_styles ? (region_invisible(w) || region_invisible(s)) : !same_text_style(w, s))
        return false;
    if (!same_orientation(w, s) || !aligned) return false;
    if (!(smaller >= 0.4 * larger)) return false;
    if (mixed_styles && !same_kind_of_text(paragraphs, last, line, shape)) return false;
    // At size 10 the new baseline must be more than 8 and less than 25 lower. A step of -12, as at
    // the top of a next column, fails.
    const double step = baseline_offset(w) - baseline_offset(s);
    if (!(0.8 * smaller < step && step < 2.5 * larger)) return false;
    // A wider gap than the lines above keep starts a new paragraph.
    if (shape.pitch &&
        !(std::fabs(main_step(paragraphs, last, line) - *shape.pitch) <= 0.25 * smaller)) {
        // At size 10, steps of 12 and then 18 differ by 6, over the 2.5 allowed. A gap narrower by
        // that much parts the lines too.
        return false;
    }
    // So does an indented line under a short one, unless the lines are
    // centred.
    const bool centred = shape.centred && std::fabs((q + r) / 2 - shape.first_middle) < tol;
    const bool indented = q - u > 0.8 * smaller && shape.right - v > tol;
    return centred || !indented;
}

void add_line(TextRegion& region, std::span<const Paragraph> paragraphs,
              const std::vector<std::size_t>& line, const LineExtent& extent) {
    if (!region.lines.empty()) region.text += '\n';
    std::string line_text;
    std::optional<std::size_t> last_in_line;
    for (std::size_t i : line) {
        if (i >= paragraphs.size()) continue;
        const Paragraph& p = paragraphs[i];
        // A gap in the drawing can stand for a space the text lacks. At size 10 the limit is 1.2:
        // a gap of 3 adds a space, a gap of 1 does not.
        if (last_in_line && !ends_with_white_space(line_text) && !starts_with_white_space(p.text) &&
            p.along_start - paragraphs[*last_in_line].along_end > 0.12 * p.font_size) {
            region.text += ' ';
            line_text += ' ';
        }
        // Taken after the line feed and a possible space, so the piece's byte range covers the
        // paragraph's own text alone.
        const std::size_t start = region.text.size();
        region.text += p.text;
        region.pieces.push_back({start, region.text.size(), i, p.bounds});
        line_text += p.text;
        if (!region_invisible(p)) region.invisible = false;
        if (filled_with_pattern(p)) region.pattern_fill = true;
        region.paragraphs.push_back(i);
        last_in_line = i;
    }
    const std::string_view trimmed = trim_line(line_text);
    if (!region.joined_text.empty()) {
        // "exam-" and "ple" become "example"; other line ends become a space. The hyphen is found
        // even before trailing white space, since the joined lines were trimmed.
        if (region.joined_text.back() == '-') {
            region.joined_text.pop_back();
        } else {
            region.joined_text += ' ';
        }
    }
    region.joined_text += trimmed;
    region.bbox = region_union(region.bbox, extent.box);
    region.lines.push_back(line);
}

}  // namespace

// A zero or non-finite axis falls back to (1, 0), which keeps NaN out of baseline_offset and
// treats such text as horizontal.
TextPoint baseline_direction(const Paragraph& p) {
    const TextPoint x = axis_image(p, p.x_axis);
    const double length = std::hypot(x.x, x.y);
    if (std::isfinite(length) && length > 1e-9) return {x.x / length, x.y / length};
    return {1, 0};
}

// Cross product of direction and start: the baseline's signed distance from the origin, unchanged
// when start slides along the baseline. Horizontal text at y = 688 gives 688; text running up the
// page at x = 312 gives -312. Lower lines have smaller offsets in both.
double baseline_offset(const Paragraph& p) {
    const TextPoint d = baseline_direction(p);
    return p.start.y * d.x - p.start.x * d.y;
}

bool same_orientation(const Paragraph& a, const Paragraph& b) {
    return a.block == b.block && same_axis(axis_image(a, a.x_axis), axis_image(b, b.x_axis)) &&
           same_axis(axis_image(a, a.y_axis), axis_image(b, b.y_axis));
}

bool same_text_style(const Paragraph& a, const Paragraph& b) {
    // Equal fallback keys match fonts held under different resource names. Both keys must be set;
    // two unset ones prove nothing.
    const bool same_resource =
        a.font_resource == b.font_resource ||
        (a.fallback_key && b.fallback_key && *a.fallback_key == *b.fallback_key);
    // Colours must be exactly equal, so a NaN component makes a paragraph differ even from itself;
    // rotation and size allow a difference under 0.01.
    return same_resource && a.font_name == b.font_name && a.bold == b.bold &&
           a.italic == b.italic && a.fill[0] == b.fill[0] && a.fill[1] == b.fill[1] &&
           a.fill[2] == b.fill[2] && std::fabs(rotation_of(a) - rotation_of(b)) < 0.01 &&
           std::fabs(a.font_size - b.font_size) < 0.01;
}

std::vector<TextRegion> build_text_regions(std::span<const Paragraph> paragraphs,
                                           bool mixed_styles) {
    std::vector<std::vector<std::size_t>> lines;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        // With mixed styles a leader forms a line alone, however small the gaps to its title and
        // number are.
        const bool beside_leader =
            mixed_styles && i > 0 &&
            (is_leader(paragraphs[lines.back().back()]) || is_leader(paragraphs[i]));
        if (i > 0 && !beside_leader &&
            joins_line(paragraphs[lines.back().back()], paragraphs[i], mixed_styles)) {
            lines.back().push_back(i);
        } else {
            lines.push_back({i});
        }
    }
    std::vector<LineExtent> extents;
    extents.reserve(lines.size());
    for (const std::vector<std::size_t>& line : lines)
        extents.push_back(extent_of(paragraphs, line));
    // A line closer to the line under it than to the one above starts a
    // paragraph, as the space set between paragraphs shows.
    const auto opens_paragraph = [&](std::size_t j, const LineExtent& above) {
        if (j + 1 >= lines.size() || !extents[j].main || !extents[j + 1].main) return false;
        const double size = paragraphs[*extents[j].main].font_size;
        const double next_size = paragraphs[*extents[j + 1].main].font_size;
        // Baselines at 685, 670 and 658 with size 10 leave 15 above the middle line and 12 below.
        // The excess of 3 is over 2.5, so that line opens a paragraph, even where a region pitch
        // of 15 would have accepted it.
        const double below = main_step(paragraphs, extents[j], extents[j + 1]);
        return below > 0.8 * size && below < 2.5 * size &&
               std::fabs(size - next_size) <= 0.2 * std::max(size, next_size) &&
               main_step(paragraphs, above, extents[j]) - below > 0.25 * size;
    };
    const std::vector<bool> on_leader_row =
        mixed_styles ? leader_rows(paragraphs, lines) : std::vector<bool>(lines.size(), false);
    std::vector<TextRegion> regions;
    std::optional<LineExtent> last_extent;
    std::size_t last_first = 0;
    bool last_on_leader_row = false;
    RegionShape shape;
    for (std::size_t j = 0; j < lines.size(); ++j) {
        const std::vector<std::size_t>& line = lines[j];
        const std::optional<std::size_t> first = first_present(paragraphs, line);
        if (!first) continue;
        const LineExtent& extent = extents[j];
        const Paragraph& s = paragraphs[*first];
        std::optional<double> step;
        const bool apart = on_leader_row[j] || std::exchange(last_on_leader_row, on_leader_row[j]);
        // The emptiness tests must come first: joins_region reads *last_extent and last_first,
        // which describe nothing until a line has been placed.
        if (regions.empty() || !last_extent || apart ||
            !joins_region(paragraphs, paragraphs[last_first], s, *last_extent, extent, shape,
                          mixed_styles) ||
            (mixed_styles && opens_paragraph(j, *last_extent))) {
            // Kept values would hold this region to the previous one's pitch and right edge. step
            // stays empty here, so the second line sets the pitch.
            shape = {};
            TextRegion region;
            region.base_font = s.font_name;
            region.size = s.font_size;
            region.colour = s.fill;
            region.rotation = rotation_of(s);
            region.bold = s.bold;
            region.italic = s.italic;
            region.bbox = extent.box;
            // add_line clears this at the first visible paragraph, so it has to start true.
            region.invisible = true;
            regions.push_back(std::move(region));
        } else {
            step = main_step(paragraphs, *last_extent, extent);
        }
        add_to_shape(shape, paragraphs, extent, step, std::max(s.font_size, 1.0));
        add_line(regions.back(), paragraphs, line, extent);
        last_extent = extent;
        last_first = *first;
    }
    return regions;
}

EditResult<std::vector<TextRegion>> read_text_regions(const cos::Document& document,
                                                      std::size_t page) {
    EditResult<cos::PageEntry> entry = page_entry_at(document, page);
    if (!entry) return std::unexpected(entry.error());
    return read_text_regions(document, *entry);
}

EditResult<std::vector<TextRegion>> read_text_regions(const cos::Document& document,
                                                      const cos::PageEntry& page) {
    EditResult<std::vector<Paragraph>> paragraphs = read_paragraphs(document, page);
    if (!paragraphs) return std::unexpected(paragraphs.error());
    // The regions' indices count paragraphs of this local list, which is gone on return; a caller
    // that needs the paragraphs must read them itself.
    return build_text_regions(*paragraphs, true);
}

}  // namespace ts::edit
