// Text-showing operations: every glyph is placed as a viewer places it, and
// the glyphs under a mark (or hidden) are cut out by character code, their
// advances written back as numbers so that the rest stays where it was.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "content/operands.hpp"
#include "fonts/char_codes.hpp"
#include "redact/interpreter.hpp"
#include "redact/mark_geometry.hpp"

namespace ts::redact::detail {
namespace {

using content::Operation;

// One shown character code. start and end are byte offsets into the string at index `element`, a
// count that includes the numbers of a TJ array.
struct GlyphPlacement {
    std::size_t element = 0;  // index of the shown string
    std::size_t start = 0;
    std::size_t end = 0;
    // The advance before horizontal scaling. A viewer scales TJ numbers itself, so a scaled value
    // here would be scaled twice when written back.
    double tx = 0;
    bool goes = false;
};

struct Point {
    double x = 0, y = 0;
};

Point map_point(const cos::Matrix& m, double x, double y) {
    return {m.a * x + m.c * y + m.e, m.b * x + m.d * y + m.f};
}

// Infinite coordinates become the largest finite ones, so that subtracting two edges cannot give
// infinity minus infinity. NaN bypasses std::clamp, which needs ordered values.
double clamp_finite(double v) {
    constexpr double top = std::numeric_limits<double>::max();
    return std::isnan(v) ? v : std::clamp(v, -top, top);
}

// Takes all four corners, because under a rotation or mirroring the lowest and highest coordinates
// may come from any of them. Width, ascent and descent are fractions of the font size; trm carries
// the size itself.
cos::Rect glyph_box(const cos::Matrix& trm, double w, double ascent, double descent) {
    const Point p[4] = {map_point(trm, 0, descent), map_point(trm, w, descent),
                        map_point(trm, 0, ascent), map_point(trm, w, ascent)};
    cos::Rect box{p[0].x, p[0].y, p[0].x, p[0].y};
    for (const Point& q : p) {
        box.x0 = std::min(box.x0, q.x);
        box.y0 = std::min(box.y0, q.y);
        box.x1 = std::max(box.x1, q.x);
        box.y1 = std::max(box.y1, q.y);
    }
    return {clamp_finite(box.x0), clamp_finite(box.y0), clamp_finite(box.x1), clamp_finite(box.y1)};
}

bool under_a_mark(std::span<const cos::Rect> marks, const cos::Rect& box, Point origin) {
    const double w = box.x1 - box.x0;
    const double h = box.y1 - box.y0;
    // A box this thin, as at font size 0, could hardly exceed an overlap threshold, so its origin
    // decides instead, with the mark's edges counting as inside.
    if (w < 0.01 || h < 0.01) {
        return std::ranges::any_of(marks, [&](const cos::Rect& m) {
            return m.x0 <= origin.x && origin.x <= m.x1 && m.y0 <= origin.y && origin.y <= m.y1;
        });
    }
    // A mark must cover a fifth of the glyph (at most one unit) both ways,
    // so that one grazing a neighbour leaves it.
    const double need_x = std::min(0.2 * w, 1.0);
    const double need_y = std::min(0.2 * h, 1.0);
    // Marks are tested one at a time, so two that each cover too little do not add up. A glyph 4
    // units wide needs more than 0.8 covered, one 10 units wide more than 1. Disjoint boxes give a
    // negative overlap and fail.
    return std::ranges::any_of(marks, [&](const cos::Rect& m) {
        const double ox = std::min(box.x1, m.x1) - std::max(box.x0, m.x0);
        const double oy = std::min(box.y1, m.y1) - std::max(box.y0, m.y0);
        return ox > need_x && oy > need_y;
    });
}

bool hidden_glyph(const GraphicsState& s, const cos::Rect& region, const cos::Rect& box) {
    // Mode 3 paints nothing and mode 7 only adds to the clipping path, so the position does not
    // matter.
    if (s.render_mode == 3 || s.render_mode == 7) return true;
    // A box with no extent either way would fail the strict comparisons below wherever it lay, so
    // it is kept.
    if (box.x1 - box.x0 < 0.01 && box.y1 - box.y0 < 0.01) return false;
    // Partial overlap is enough to count as visible; touching an edge is not.
    const bool overlaps = std::max(box.x0, region.x0) < std::min(box.x1, region.x1) &&
                          std::max(box.y0, region.y0) < std::min(box.y1, region.y1);
    return !overlaps;
}

// The elements shown: a TJ's array items, or the last operand of the others.
std::span<const cos::Object> shown_elements(const Operation& op) {
    // The returned span points into the operation's operands, so the operation must not be moved
    // while it is in use. A TJ without an array shows nothing.
    if (op.op == "TJ") {
        if (op.operands.empty()) return {};
        const cos::Array* array = op.operands[0].as_array();
        return array ? std::span<const cos::Object>(*array) : std::span<const cos::Object>();
    }
    if (op.operands.empty()) return {};
    return std::span<const cos::Object>(&op.operands.back(), 1);
}

bool shows_bytes(std::span<const cos::Object> elements) {
    return std::ranges::any_of(elements, [](const cos::Object& e) {
        const cos::PdfString* s = e.as_string();
        return s != nullptr && !s->bytes.empty();
    });
}

// Adds to a number already at the end, so neighbouring moves become one. Removing both glyphs of
// [(A) -250 (B)] gives -667 - 250 - 667 = -1584.
void append_number(cos::Array& list, double n) {
    if (!list.empty()) {
        if (const std::optional<double> last = list.back().as_number()) {
            list.back() = written_number(*last + n);
            return;
        }
    }
    list.push_back(written_number(n));
}

void append_piece(cos::Array& list, std::string& piece) {
    if (piece.empty()) return;
    list.push_back(cos::Object::string(piece));
    piece.clear();
}

// The new TJ array: kept bytes as literal strings, removed glyphs as their
// advances in thousandths of text space.
cos::Array rebuilt_elements(std::span<const cos::Object> elements,
                            std::span<const GlyphPlacement> placements, double fs) {
    cos::Array list;
    // Runs once over all placements and is not reset per element. This relies on the placements
    // being in the order of the elements and of the codes within them.
    std::size_t next = 0;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (const std::optional<double> n = elements[i].as_number()) {
            if (*n != 0) append_number(list, *n);
            continue;
        }
        const cos::PdfString* s = elements[i].as_string();
        if (s == nullptr) continue;
        std::string piece;
        for (; next < placements.size() && placements[next].element == i; ++next) {
            const GlyphPlacement& g = placements[next];
            if (!g.goes) {
                // Whole codes are copied, so a multi-byte code is never split.
                piece.append(s->bytes, g.start, g.end - g.start);
                continue;
            }
            append_piece(list, piece);
            // Size 0 gets here only when no font name is known; its advances cannot be expressed
            // as TJ numbers.
            if (fs != 0) {
                // TJ numbers are subtracted, hence the sign. A glyph of width 0.222 at size 10
                // with character spacing 1 advances 3.22 and is written as -322.
                const double advance = -g.tx * 1000.0 / fs;
                if (advance != 0) append_number(list, advance);
            }
        }
        append_piece(list, piece);
    }
    return list;
}

// At font size 0 a TJ number moves nothing, yet character and word spacing
// still advance each glyph. The advances of removed glyphs are then moved at
// size 1 between the kept pieces, so that what stays keeps its place.
std::vector<Operation> zero_size_replacement(std::span<const cos::Object> elements,
                                             std::span<const GlyphPlacement> placements,
                                             const std::string& font_name) {
    std::vector<Operation> ops;
    cos::Array list;
    double gap = 0;
    // Writes the kept text gathered so far while the size is still 0, then makes the move at size
    // 1 and restores size 0. At size 1 an advance of 200 is the number -200000.
    const auto flush_gap = [&] {
        if (gap == 0) return;
        if (!list.empty())
            ops.push_back(content::new_operation("TJ", {cos::Object(std::move(list))}));
        // The array may just have been moved from; clearing it makes it usable for the next
        // pieces.
        list.clear();
        ops.push_back(
            content::new_operation("Tf", {cos::Object::name(font_name), written_number(1)}));
        ops.push_back(
            content::new_operation("TJ", {cos::Object(cos::Array{written_number(-gap * 1000)})}));
        ops.push_back(
            content::new_operation("Tf", {cos::Object::name(font_name), written_number(0)}));
        gap = 0;
    };
    std::size_t next = 0;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const cos::PdfString* s = elements[i].as_string();
        if (s == nullptr) continue;  // numbers move nothing at size 0
        std::string piece;
        for (; next < placements.size() && placements[next].element == i; ++next) {
            const GlyphPlacement& g = placements[next];
            if (g.goes) {
                append_piece(list, piece);
                gap += g.tx;
                continue;
            }
            // The gap is written only when a kept glyph follows, so a run of removed glyphs shares
            // one move.
            flush_gap();
            piece.append(s->bytes, g.start, g.end - g.start);
        }
        append_piece(list, piece);
    }
    // A gap at the end still matters, because the next text operation starts where this one leaves
    // off.
    flush_gap();
    // If all glyphs went without any advance, an empty TJ still takes the operation's place.
    if (!list.empty() || ops.empty()) {
        ops.push_back(content::new_operation("TJ", {cos::Object(std::move(list))}));
    }
    return ops;
}

}  // namespace

// Places each glyph, decides whether it goes, then keeps the operation or writes replacements. For
// ' and " the caller must already have moved to the next line and set the spacings, since the
// matrix and state are used here as they stand. The text matrix is advanced along the way for the
// operations that follow.
void show_text(Interpreter& in, Operation operation) {
    RedactionContext& ctx = in.context;
    GraphicsState& s = in.state;
    const std::span<const cos::Object> elements = shown_elements(operation);
    // Set when a vertical font shows any bytes while marks are being applied, whether or not a
    // mark is near the text.
    if (s.vertical && !ctx.count_only && !ctx.hidden_text_region && !ctx.mark_rects.empty() &&
        shows_bytes(elements)) {
        in.result.vertical_text = true;
    }
    // Nothing to test glyphs against (a pass over hidden layers alone): no
    // glyph goes, so the text position is never asked for again.
    if (!ctx.hidden_text_region && ctx.mark_rects.empty() && !in.text_position_lost) {
        return in.keep(std::move(operation));
    }
    const fonts::PdfFont& font = *s.font;
    const double fs = s.font_size;
    const double th = s.horizontal_scaling;
    std::vector<GlyphPlacement> placements;
    std::uint64_t removed = 0;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const cos::Object& element = elements[i];
        if (const std::optional<double> n = element.as_number()) {
            // Numbers move by font size and horizontal scaling alone; character and word spacing
            // do not apply to them.
            const double tx = -*n / 1000.0 * fs * th;
            in.text_matrix =
                content::multiply_matrix(cos::Matrix{1, 0, 0, 1, tx, 0}, in.text_matrix);
            continue;
        }
        const cos::PdfString* string = element.as_string();
        if (string == nullptr) continue;
        std::size_t start = 0;
        for (const fonts::CharCode& code : fonts::split_codes(font, string->bytes)) {
            const double w = fonts::char_width(font, code.code);
            // The order is size, scaling and rise first, then the text matrix, then the page's
            // matrix. The translation of the product is the glyph's origin on the page.
            const cos::Matrix trm = content::multiply_matrix(
                content::multiply_matrix(cos::Matrix{fs * th, 0, 0, fs, 0, s.rise}, in.text_matrix),
                s.ctm);
            const cos::Rect box = glyph_box(trm, w, font.ascent, font.descent);
            // Once the position is lost, each later glyph goes untested. Otherwise a hidden-text
            // region, if set, replaces the test against the marks.
            const bool goes =
                in.text_position_lost ||
                (ctx.hidden_text_region ? hidden_glyph(s, *ctx.hidden_text_region, box)
                                        : under_a_mark(ctx.mark_rects, box, {trm.e, trm.f}));
            // Word spacing belongs to the single-byte code 32 only; a two-byte code with the value
            // 32 does not get it.
            const double tx = w * fs + s.char_spacing +
                              (code.code == 32 && code.length == 1 ? s.word_spacing : 0.0);
            // Without a font name no Tf can be written to make the move at size 1, so what follows
            // would shift. A counting pass changes nothing and so loses nothing.
            if (goes && !ctx.count_only && fs == 0 && s.font_name.empty() && tx * th != 0) {
                in.text_position_lost = true;
            }
            const std::size_t end = start + code.length;
            placements.push_back({i, start, end, tx, goes});
            removed += goes ? 1 : 0;
            start = end;
            // Removed glyphs advance the matrix too, because the numbers written in their place
            // will do the same in a viewer.
            in.text_matrix =
                content::multiply_matrix(cos::Matrix{1, 0, 0, 1, tx * th, 0}, in.text_matrix);
        }
    }
    // Handing back the original operation, not a rebuilt one, is what lets a stream without hits
    // remain as it was.
    if (removed == 0) return in.keep(std::move(operation));
    if (ctx.count_only) {
        in.result.found_count += removed;
        return in.keep(std::move(operation));
    }
    ctx.report.get().glyphs_removed += removed;
    in.changed();
    std::vector<Operation> replacement;
    if (fs == 0 && !s.font_name.empty()) {
        replacement = zero_size_replacement(elements, placements, s.font_name);
    } else {
        replacement.push_back(content::new_operation(
            "TJ", {cos::Object(rebuilt_elements(elements, placements, fs))}));
    }
    // The replacement is a TJ, which neither starts a new line nor sets spacing. The parts of '
    // and " that do so are written out ahead of it, with the spacings kept for later text as well.
    if (operation.op == "'") {
        in.keep(content::new_operation("T*", {}));
    } else if (operation.op == "\"") {
        in.keep(content::new_operation("Tw", {written_number(s.word_spacing)}));
        in.keep(content::new_operation("Tc", {written_number(s.char_spacing)}));
        in.keep(content::new_operation("T*", {}));
    }
    for (Operation& op : replacement) in.keep(std::move(op));
}

}  // namespace ts::redact::detail
