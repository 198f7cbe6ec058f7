/*
 * Replaces a text region by newly laid out text written as one self-contained block of content
 * operations. rewrite_in_place first settles the style and the font, then the width, the line
 * pitch and the line breaks, and last writes the lines and splices the block in where the region's
 * last paragraph stood. The order matters, because the width and the breaks are measured with the
 * font that was chosen. Two units run through the code: page units for widths and moves, and
 * text-space units for sizes and offsets, with the paragraph's vertical scale between them. A
 * result may carry a note for the user, such as a substituted font; an empty one means there is
 * nothing to tell.
 */
#include "edit/inplace_rewrite.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "content/operands.hpp"
#include "edit/cover_operations.hpp"
#include "edit/fallback_fonts.hpp"
#include "edit/line_measure.hpp"
#include "edit/operand_geometry.hpp"
#include "edit/paragraph_rewrite.hpp"
#include "edit/region_helpers.hpp"
#include "edit/script_order.hpp"
#include "edit/source_font.hpp"
#include "edit/styled_measure.hpp"
#include "edit/text_block.hpp"
#include "edit/text_edit_page.hpp"
#include "fonts/char_codes.hpp"
#include "fonts/font_loader.hpp"

namespace ts::edit {
namespace {

using Ops = std::vector<content::Operation>;

// An absent value passes, because the paragraph's present formatting then stays in use.
bool finite_or_absent(const std::optional<double>& value) {
    return !value || std::isfinite(*value);
}

bool colour_finite(const std::optional<Colour>& colour) {
    return !colour || std::ranges::all_of(*colour, [](double c) { return std::isfinite(c); });
}

// The block's font: the region's own, a standard font or the fallback glyph
// fonts, with what measuring and writing need of it.
struct BlockFont {
    // The name under which the block's first font stands in the page's font resources; fallback
    // text may switch to others line by line.
    std::string resource;
    TextEncoder encode;  // absent for the source font, written by its own rules
    LineMeasure measure;
    // True when the operator Tw can widen the spaces. PDF applies Tw only to the single-byte code
    // 32, so with any other encoding justified lines are spread by TJ adjustments instead.
    bool plain_spaces = false;
    std::optional<std::string> note;
    // Tells store_text_edit that the page's font resources have to be written along with the
    // content.
    bool fonts_changed = false;
};

// D: how far the paragraph's baseline may run from its (moved) origin
// before it meets the page box shrunk by 36 on every side.
double distance_to_margin(const Paragraph& p, const cos::Rect& box, double dx, double dy) {
    const TextPoint u = baseline_direction(p);
    const double x = p.start.x + dx, y = p.start.y + dy;
    double d = INFINITY;
    // Divides the distance to the margin on the side the baseline heads for by the direction's
    // component. With the direction 1,0, a box edge at 612 and a start at 100 this is 612 - 36 -
    // 100 = 476. Components near zero are skipped, as that side is never reached. The result is
    // negative for a start that is already past the margin.
    if (std::fabs(u.x) > 1e-6) d = std::min(d, ((u.x > 0 ? box.x1 - 36 : box.x0 + 36) - x) / u.x);
    if (std::fabs(u.y) > 1e-6) d = std::min(d, ((u.y > 0 ? box.y1 - 36 : box.y0 + 36) - y) / u.y);
    return d;
}

// Chooses the width in page units at which lines break. An explicit width comes first, then
// rotated text, then a single upright paragraph, which may grow to the page margin; several
// upright paragraphs keep the width they have. The argument m is the least width allowed, one font
// size, so that a very narrow region still has room. The measure must be filled in before the
// call, since rotated text is measured here.
EditResult<double> wrap_width(const cos::Document& document, const TextEditPage& page,
                              std::span<const Paragraph> paragraphs, const TextRegion& region,
                              const TextFormat& format, const std::string& wrapping,
                              const LineMeasure& measure, double m, double dx, bool rtl) {
    const double x0 = region.bbox.x0, x1 = region.bbox.x1;
    const cos::Rect box = cos::page_crop_box(page.entry.dict, document);
    const bool single = region.paragraphs.size() == 1;
    const Paragraph& first = paragraphs[region.paragraphs.front()];
    double w = 0;
    if (format.width) {
        if (!std::isfinite(*format.width))
            return edit_failure("the paragraph's width must be a number");
        w = clamp_to_page_limit(*format.width, m);
    } else if (!std::ranges::all_of(region.paragraphs,
                                    [&](std::size_t i) { return upright(paragraphs[i]); })) {
        std::vector<cos::Rect> boxes;
        for (std::size_t i : region.paragraphs) boxes.push_back(paragraphs[i].bounds);
        const auto united = runs_bounds(boxes);
        // Without any bounds to unite, the region's own box gives the width.
        w = std::max(united ? united->x1 - united->x0 : x1 - x0, m);
        if (single) {
            const double dy = format.position ? (*format.position)[1] : 0;
            const double d = distance_to_margin(first, box, dx, dy);
            // The width that the longest line would need if only the line feeds of the text broke
            // it.
            const double widest = max_line_width(w, wrapping, [&](std::string_view line) {
                return measure_line_width(measure, line);
            });
            // Rotated text grows no further than its longest line needs. With a present width of
            // 200, a longest line of 300 and 250 up to the margin, the result is 250; were the
            // margin only 150 away, it would stay 200.
            w = std::min(widest, std::min(std::max(d, w), kPageLimit));
        }
    } else if (single && rtl) {
        // Right-to-left text keeps its right edge and grows leftwards, so the room is measured
        // from that edge to the left margin. A right edge at 500 on a page starting at 0 gives
        // 464.
        w = std::max({x1 - x0, m, x1 + dx - (box.x0 + 36)});
    } else if (single) {
        // Left-to-right text grows from its moved left edge to the right margin, here 612 - 36 -
        // 72 = 504 for an edge at 72, but never becomes narrower than it was.
        w = std::max(box.x1 - 36 - (x0 + dx), std::max(x1 - x0, m));
    } else {
        w = std::max(x1 - x0, m);
    }
    // Catches page or region boxes with coordinates that are not finite, which no earlier check
    // has looked at.
    if (!std::isfinite(w)) return edit_failure("the paragraph's width must be a number");
    return w;
}

// Tries three sources in turn: the region's own font, the fallback fonts for text outside WinAnsi,
// and a standard font. Only the kind of font is entered in the measure here; the caller must still
// set size, spacing and scales before measuring with it.
EditResult<BlockFont> block_font(cos::Document& document, TextEditPage& page,
                                 const TextRegion& region, const TextFormat& format,
                                 const TextStyle& style, const fonts::PdfFont* source,
                                 bool use_source, const std::string& flat) {
    BlockFont font;
    const std::optional<StandardFontChoice>& choice = format.standard_font;
    const StandardFamily family = choice ? choice->family : standard_family_of(region.base_font);
    // An explicit wish for bold or not bold beats the chosen standard font, which beats the
    // region's present look. Italic has no wish of its own and follows the choice or the region.
    const bool bold = format.bold ? *format.bold : (choice ? choice->bold : region.bold);
    const bool italic = choice ? choice->italic : region.italic;
    // Four consecutive slots per family, in the order regular, bold, italic, bold italic. A family
    // of value 1 in bold italic gives 4 + 2 + 1 = 7.
    font.measure.standard_font_index =
        static_cast<std::uint8_t>(4 * static_cast<int>(family) + 2 * italic + bold);
    if (use_source) {
        // Relies on the caller having refused a paragraph without a font name.
        font.resource = *style.font_name;
        // A borrowed pointer: the loaded font has to live as long as this BlockFont is measured
        // with.
        font.measure.source_font = source;
        font.measure.use_source_font = true;
        const auto space = visible_space_code(*source);
        font.plain_spaces = space && encodes_as_plain_spaces(*source, *space);
        return font;
    }
    font.fonts_changed = true;
    // The test covers the whole text, so one character outside WinAnsi sends all of it to the
    // fallback fonts, and the block does not mix them with a standard font.
    if (has_non_win_ansi_char(flat)) {
        auto set = build_fallback_font_set(document, page.fonts, flat);
        if (!set) return std::unexpected(set.error());
        if (set->font_names.empty()) return std::unexpected(japanese_fallback_missing_error());
        font.resource = set->font_names.front();
        font.measure.fallback_glyphs = set->advances;
        // The encoder captures a copy of the font set, because it is called long after the local
        // one is gone.
        font.encode = [set =
                           *set](std::string_view text) -> std::optional<std::vector<EncodedRun>> {
            auto runs = encode_with_fallback_fonts(set, text);
            // One character that the fallback fonts can't encode fails the piece as a whole; the
            // caller turns that into an error naming the piece.
            if (!runs) return std::nullopt;
            std::vector<EncodedRun> out;
            for (FallbackRun& run : *runs) out.push_back({run.font_name, std::move(run.codes)});
            return out;
        };
        font.note = substituted_font_note(set->family);
        return font;
    }
    const std::string_view name = standard_font_name(family, bold, italic);
    // Checked before the font is entered in the page's resources, so a refusal adds nothing to
    // them.
    if (win_ansi_loses_char(flat)) {
        return edit_failure(fmt::format("\"{}\" has characters neither {} nor {} can show", flat,
                                        region.base_font, name));
    }
    font.resource = standard_font_resource(name);
    cos::dict_set(page.fonts, font.resource, standard_font_dict(name));
    font.encode = encode_with_standard_font(font.resource);
    font.plain_spaces = true;
    // The user is told of a substitution only when the standard font was not asked for.
    if (!format.standard_font) font.note = substituted_font_note(name);
    return font;
}

// Stroke colour operations drawing in the fill colour.
Ops stroke_colour(const TextStyle& style) {
    Ops out;
    if (!style.fill_colour_ops) return out;
    for (const content::Operation& fill : *style.fill_colour_ops) {
        // Stroke operators are the fill operators in capitals. Whatever is not listed, "scn"
        // included, becomes "SCN", and the operands are carried over as they are.
        std::string name = fill.op == "rg"   ? "RG"
                           : fill.op == "g"  ? "G"
                           : fill.op == "k"  ? "K"
                           : fill.op == "cs" ? "CS"
                           : fill.op == "sc" ? "SC"
                                             : "SCN";
        out.push_back(content::new_operation(name, fill.operands));
    }
    return out;
}

// One underline in text space: x from the first line's start and y from its baseline, so later
// lines have a lower y.
struct Segment {
    double x0 = 0, x1 = 0, y = 0;
};

std::size_t count_spaces(std::string_view line) {
    return static_cast<std::size_t>(std::ranges::count(line, ' '));
}

// Where the new lines start and how wide each may be: every line wraps at
// the block's right edge from its own start, the first at the paragraph's
// start and the others where its second line starts (an indented or a
// hanging first line keeps its indent).
struct LineStarts {
    std::vector<double> widths;  // page units, the last for every further line
    double later_offset = 0;     // text-space units from the first line's start
};

LineStarts line_starts(std::span<const Paragraph> paragraphs, const TextRegion& region,
                       const TextFormat& format, const LinePlacement& placement, double w) {
    // One width for all lines and no indent: the answer whenever the old lines give no usable
    // indent or the layout does not start at the left.
    LineStarts out{{w}, 0};
    const bool left =
        placement.alignment == LineAlignment::Left || placement.alignment == LineAlignment::Justify;
    if (!left || placement.rtl || format.width || region.lines.size() < 2 ||
        !std::ranges::all_of(region.paragraphs,
                             [&](std::size_t i) { return upright(paragraphs[i]); })) {
        return out;
    }
    // A line can consist of several paragraphs, so its start is the leftmost of them. A line
    // without any stays at infinity, which the check below turns into the plain answer.
    const auto start_of = [&](const std::vector<std::size_t>& line) {
        double x = INFINITY;
        for (std::size_t i : line) x = std::min(x, paragraphs[i].start.x);
        return x;
    };
    const double first = start_of(region.lines[0]);
    const double later = start_of(region.lines[1]);
    if (!std::isfinite(first) || !std::isfinite(later)) return out;
    const double right = region.bbox.x0 + w;
    // With the region's left edge at 72 and w = 300 the right edge is 372. A first line at 90 and
    // a second at 72 get 282 and 300, and the later lines start 18 page units to the left of the
    // first.
    out.widths = {std::max(right - first, 0.0), std::max(right - later, 0.0)};
    out.later_offset = (later - first) / placement.text_scale;
    return out;
}

}  // namespace

std::string wrapping_text_of(std::string_view text) {
    std::string out;
    std::size_t start = 0;
    while (true) {
        // The last line has no line feed; find then gives npos, which is cut down to the text's
        // length so that it is handled like the others.
        const std::size_t feed = std::min(text.find('\n', start), text.size());
        bool pending_space = false;
        std::string line;
        for (std::size_t pos = start; pos < feed;) {
            const std::size_t at = pos;
            const char32_t c = base::next_code_point(text, pos);
            if (base::is_white_space(c)) {
                // White space is only remembered here and written before the next visible
                // character. That drops it at both ends of a line and folds a run to one space: "
                // a \t b " becomes "a b".
                pending_space = !line.empty();
                continue;
            }
            if (pending_space) line += ' ';
            pending_space = false;
            line.append(text.substr(at, pos - at));
        }
        out += line;
        // A text that ends in a line feed passes once more with an empty line, so the final line
        // feed is kept.
        if (feed >= text.size()) break;
        out += '\n';
        start = feed + 1;
    }
    return out;
}

EditResult<std::optional<std::string>> rewrite_in_place(
    cos::Document& document, std::size_t page, std::span<const Paragraph> paragraphs,
    const TextRegion& region, std::string_view text, const TextFormat& format,
    const std::unordered_set<std::size_t>& remove) {
    auto read = read_text_edit_page(document, page);
    if (!read) return std::unexpected(read.error());
    TextEditPage& edited = *read;
    // The first paragraph supplies the style and the origin; the last one decides where in the
    // content the block goes.
    const Paragraph& p = paragraphs[region.paragraphs.front()];
    const Paragraph& last = paragraphs[region.paragraphs.back()];
    // Page units per text-space unit. The lower limit keeps the divisions by t below from dividing
    // by zero.
    const double t = std::max(p.vertical_scale, 1e-6);

    const std::string wrapping = wrapping_text_of(text);
    std::string flat = wrapping;
    // The flat text serves the checks of fonts, characters and direction, where a line feed would
    // count as a character to show. Line breaking keeps using the text with its line feeds.
    std::ranges::replace(flat, '\n', ' ');
    // Must come before the font is looked up, as the name is dereferenced from there on.
    if (!p.style.font_name) return edit_failure("the paragraph has no font");

    const auto [dx, dy] = format.position.value_or(std::array<double, 2>{0, 0});
    if (!std::isfinite(dx) || !std::isfinite(dy)) {
        return edit_failure("the paragraph can't be moved that far");
    }
    if (format.width && !std::isfinite(*format.width)) {
        return edit_failure("the paragraph's width must be a number");
    }
    // std::clamp and std::max do not reliably filter out NaN, so numbers that are not finite are
    // refused before they reach the content.
    if (!finite_or_absent(format.font_size) || !finite_or_absent(format.line_spacing) ||
        !finite_or_absent(format.char_spacing) || !finite_or_absent(format.horizontal_scale) ||
        !colour_finite(format.color)) {
        return edit_failure("the paragraph's formatting must use finite numbers");
    }

    TextStyle style = p.style;
    // The wish is in page units, while the style holds text-space units: 2 at a scale of 4 is
    // stored as 0.5.
    if (format.char_spacing) style.char_spacing = *format.char_spacing / t;
    if (format.horizontal_scale) {
        // A percentage becomes a ratio, so 150 gives 1.5, held between 0.1 and 10.
        style.horizontal_scale = std::clamp(*format.horizontal_scale / 100, 0.1, 10.0);
    }
    const double size_before = style.font_size;
    // The lower limit of 0.1 applies to a requested size only; the paragraph's own size is taken
    // as it is.
    const double size = format.font_size ? std::max(*format.font_size / t, 0.1) : style.font_size;

    // Stays empty when the font is missing from the resources or its entry gives no dictionary;
    // the text is then set in a substitute.
    std::optional<fonts::PdfFont> source;
    if (const cos::Object* entry = cos::dict_get(edited.fonts, *style.font_name)) {
        if (auto dict = font_entry_dict(document, *entry)) {
            source = fonts::load_pdf_font_for_writing(document, *dict);
        }
    }
    const bool legacy = p.legacy_indic || (source && source->legacy_indic);
    // The font is asked about the text in the order it will be written in, which for these fonts
    // puts the vowel signs where they are seen.
    const std::string check = legacy ? matras_to_visual_order(flat) : flat;
    // The wish for bold is an optional, so any given value, false included, sets the source font
    // aside, just as a chosen standard font does.
    const bool use_source =
        !format.standard_font && !format.bold && source && font_can_show_words(*source, check);
    const double space =
        source ? space_advance(document, edited.fonts, *source) : kDefaultSpaceAdvance;
    const bool rtl = is_rtl_dominant(flat);

    auto font = block_font(document, edited, region, format, style, source ? &*source : nullptr,
                           use_source, flat);
    if (!font) return std::unexpected(font.error());
    // A reference into the font, filled in before anything is measured. The wrap width, the line
    // breaks and the offsets of aligned lines all read these values.
    LineMeasure& measure = font->measure;
    measure.size = size;
    measure.space_advance = space;
    measure.char_spacing = style.char_spacing;
    measure.word_spacing = style.word_spacing;
    measure.horizontal_scale = style.horizontal_scale;
    measure.text_scale = t;

    auto width = wrap_width(document, edited, paragraphs, region, format, wrapping, measure,
                            size * t, dx, rtl);
    if (!width) return std::unexpected(width.error());
    const double w = *width;

    LinePlacement placement{w, &measure, t, rtl ? LineAlignment::Right : LineAlignment::Left};
    if (format.alignment) placement.alignment = static_cast<LineAlignment>(*format.alignment);
    placement.rtl = rtl;
    if (region.paragraphs.size() == 1 && upright(p) && rtl && !format.width) {
        placement.single_rtl_paragraph = true;
        // The present width of the region, kept beside w, which may have grown to the left for a
        // paragraph like this.
        placement.reference_width = std::max(region.bbox.x1 - region.bbox.x0, 0.0);
    }

    // The block is written under the transform in force where it goes, which
    // a "cm" inside the last paragraph's text object makes differ from the
    // paragraph's own.
    const cos::Matrix block_ctm = text_block_ctm(last, edited.operations, remove);
    double tx = 0, ty = 0;
    const bool moved = dx != 0 || dy != 0;
    if (moved) {
        // A move is a direction and not a point, so only the linear part is inverted. Under a
        // transform that scales by 2, a move of 10 on the page becomes 5 in the block's space.
        const auto inverse =
            invert_matrix({block_ctm.a, block_ctm.b, block_ctm.c, block_ctm.d, 0, 0});
        if (!inverse) return edit_failure("the paragraph is drawn in a space it can't be moved in");
        tx = dx * inverse->a + dy * inverse->c;
        ty = dx * inverse->b + dy * inverse->d;
    }
    cos::Matrix text_matrix = p.text_matrix;
    if (!(p.ctm == block_ctm)) {
        const auto inverse = invert_matrix(block_ctm);
        if (!inverse) return edit_failure("the paragraph has a singular transform");
        // Chosen so that the new text matrix times block_ctm equals the old text matrix times the
        // paragraph's own transform, which keeps the first line where it was on the page.
        text_matrix =
            content::multiply_matrix(content::multiply_matrix(p.text_matrix, p.ctm), *inverse);
    }

    double pitch = 0;
    if (format.line_spacing) {
        // The spacing is a multiple of the font size, held between 0.5 and 5: 1.5 at size 12 gives
        // a pitch of 18.
        pitch = std::clamp(*format.line_spacing, 0.5, 5.0) * size;
    } else if (region.lines.size() >= 2 && !region.lines[0].empty() && !region.lines[1].empty() &&
               size_before != 0) {
        // Takes the distance between the first two old baselines, in text space, and lets it grow
        // with the font size: 14 apart at size 12 becomes 28 at size 24.
        pitch = (baseline_offset(paragraphs[region.lines[0][0]]) -
                 baseline_offset(paragraphs[region.lines[1][0]])) /
                t * size / size_before;
    } else if (style.leading > 0) {
        pitch = style.leading;
    } else {
        pitch = 1.2 * size;
    }

    const LineStarts starts = line_starts(paragraphs, region, format, placement, w);
    std::vector<double> limits = starts.widths;
    // Half a unit of slack keeps a line that just fits from breaking through rounding. The
    // alignment further down uses the widths without it.
    for (double& limit : limits) limit += 0.5;
    const std::vector<std::string> lines = wrap_lines(wrapping, limits, measure);

    Ops block;
    block.push_back(text_op("q"));
    // The cover goes in before the "cm" of the move, so it stays over the old place while the text
    // moves away.
    auto cover = cover_operations(region, paragraphs, format, block_ctm);
    if (!cover) return std::unexpected(cover.error());
    std::ranges::move(*cover, std::back_inserter(block));
    if (moved)
        block.push_back(text_op(
            "cm", {cos::Object::integer(1), cos::Object::integer(0), cos::Object::integer(0),
                   cos::Object::integer(1), number_object(tx), number_object(ty)}));
    block.push_back(text_op("BT"));
    // The block's own copy of the style, which also keeps the fill colour for the underline after
    // ET.
    TextStyle block_style = style;
    block_style.font_name = font->resource;
    block_style.font_size = size;
    if (format.color) {
        const Colour& c = *format.color;
        block_style.fill_colour_ops = std::make_shared<const Ops>(
            Ops{text_op("rg", {number_object(c[0]), number_object(c[1]), number_object(c[2])})});
    }
    std::ranges::move(text_state_operations(block_style), std::back_inserter(block));
    block.push_back(text_op("Tm", matrix_operands(text_matrix)));

    // Remembers the font last selected, so that Tf is written only where the font changes.
    std::string current_font = font->resource;
    double previous_x = 0;
    double previous_tw = 0;
    std::vector<Segment> underline;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::size_t n = count_spaces(line);
        const double line_width = measure_line_width(measure, line);
        // Lines beyond the second share the last width in the list.
        const double available = starts.widths[std::min(i, starts.widths.size() - 1)];
        const double offset = i > 0 ? starts.later_offset : 0;
        double extra = 0;
        double x = offset;
        // The last line of a justified block is not stretched, nor is a line without spaces, where
        // there is nothing to widen.
        if (placement.alignment == LineAlignment::Justify && i + 1 < lines.size() && n > 0) {
            // The gap in page units is turned into word spacing, which PDF scales horizontally as
            // well, hence the second division. A gap of 30 over 5 spaces at scales of 1 adds 6 to
            // each.
            extra = std::max(available - line_width, 0.0) / t / style.horizontal_scale /
                    static_cast<double>(n);
        }
        // Lines that are not stretched take their start from the alignment; a stretched line
        // begins at the plain offset and fills its width.
        if (extra <= 0) {
            extra = 0;
            x = offset + line_start_offset(placement, line);
        }
        if (i > 0 || x != 0) {
            // Td counts from the start of the previous line, not from the first one, so starts at
            // 0, 18 and 18 need steps of 18 and then 0.
            block.push_back(
                text_op("Td", {number_object(x - previous_x), number_object(i > 0 ? -pitch : 0)}));
        }
        previous_x = x;
        const bool adjustments = !font->plain_spaces;
        const double tw = adjustments ? 0 : extra;
        // Tw stays in force across lines, so it is written only when the value changes.
        if (tw != previous_tw) block.push_back(text_op("Tw", {number_object(tw)}));
        previous_tw = tw;
        // Reordered for display only now, after breaking and measuring, which work on the text in
        // reading order.
        const std::string visual = display_order(line);
        std::vector<std::string> pieces;
        // Splits after each space, so "a b c" gives "a ", "b " and "c" and an adjustment can
        // follow every space.
        if (adjustments) {
            std::string piece;
            for (char ch : visual) {
                piece += ch;
                if (ch == ' ') pieces.push_back(std::exchange(piece, {}));
            }
            if (!piece.empty()) pieces.push_back(piece);
        } else {
            pieces.push_back(visual);
        }
        for (const std::string& piece : pieces) {
            if (!font->encode) {
                // An absent encoder means that the source font is in use, so source is set here.
                // Its vowel signs are reordered in the same way as for the check of the font.
                const std::string shown =
                    source->legacy_indic ? matras_to_visual_order(piece) : piece;
                auto ops =
                    source_font_text_ops(*source, shown, {size, space, style.char_spacing, tw});
                if (!ops) return std::unexpected(ops.error());
                std::ranges::move(*ops, std::back_inserter(block));
            } else {
                const auto runs = font->encode(piece);
                if (!runs) return edit_failure(fmt::format("\"{}\" can't be shown", piece));
                for (const EncodedRun& run : *runs) {
                    if (run.font_resource != current_font) {
                        block.push_back(text_op(
                            "Tf", {cos::Object::name(run.font_resource), number_object(size)}));
                        current_font = run.font_resource;
                    }
                    block.push_back(text_op("Tj", {cos::Object::string(run.bytes)}));
                }
            }
            if (adjustments && extra > 0 && piece.ends_with(' ')) {
                // TJ numbers are thousandths of the font size and are subtracted, so a negative
                // one widens the gap: 6 extra at size 12 is written as -500.
                block.push_back(
                    text_op("TJ", {cos::Object(cos::Array{number_object(-extra * 1000 / size)})}));
            }
        }
        // The underline ends after the measured width plus what the spaces were widened by, scaled
        // back as Tz does it. It lies 0.12 of the size below the line's baseline.
        underline.push_back(
            {x, x + line_width / t + static_cast<double>(n) * extra * style.horizontal_scale,
             -0.12 * size - static_cast<double>(i) * pitch});
    }
    block.push_back(text_op("ET"));
    // The lines are drawn after ET, because path operators are not allowed inside a text object.
    // The text matrix is applied by a "cm" of its own, since ending the text object discards it,
    // and the inner q...Q confines it to the strokes.
    if (format.underline.value_or(false)) {
        block.push_back(text_op("q"));
        block.push_back(text_op("cm", matrix_operands(text_matrix)));
        std::ranges::move(stroke_colour(block_style), std::back_inserter(block));
        block.push_back(text_op("w", {number_object(0.06 * size)}));
        for (const Segment& s : underline) {
            block.push_back(text_op("m", {number_object(s.x0), number_object(s.y)}));
            block.push_back(text_op("l", {number_object(s.x1), number_object(s.y)}));
        }
        block.push_back(text_op("S"));
        block.push_back(text_op("Q"));
    }
    block.push_back(text_op("Q"));

    // Takes the finished block, with its final Q, and gives the position where it goes in. It has
    // to run before the splice is put together from both.
    const std::size_t anchor = close_text_block(block, last, edited.operations, remove);
    auto stored = store_text_edit(document, page, edited, ContentSplice{anchor, block, remove},
                                  false, font->fonts_changed);
    if (!stored) return std::unexpected(stored.error());
    // The source font was kept, but it has no visible space character, so the user is told about
    // the word gaps instead of being refused.
    if (!font->note && use_source && flat.find(' ') != std::string::npos &&
        !visible_space_code(*source)) {
        return std::string(kWordGapNote);
    }
    return font->note;
}

}  // namespace ts::edit
