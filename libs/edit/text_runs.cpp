/*
 * Walks the operations of a content stream, follows the PDF text and graphics state, and turns
 * show operators into positioned text runs. Each operation passes through one switch that updates
 * the state or hands strings to show, which decodes codes, infers spaces from gaps, computes boxes
 * and moves the text matrix. Marked content brackets the runs: its opening records how many runs
 * exist, and its end may fold the newer ones into one that carries the ActualText. Operations must
 * come in stream order, since a run depends on the state before it. At the end, rows of one-glyph
 * runs get a typical letter gap.
 */
#include "edit/text_runs.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "content/operands.hpp"
#include "cos/saturating.hpp"
#include "edit/script_order.hpp"
#include "fonts/char_codes.hpp"
#include "fonts/font_loader.hpp"
#include "fonts/tounicode.hpp"

namespace ts::edit {
namespace {

using content::Operation;
using cos::Matrix;

// An operator of at most three bytes as one number (an operator never holds
// a zero byte, so each has its own): the interpreter switches on it, where
// a chain of string compares called out for each test.
constexpr std::uint32_t op_code(std::string_view op) {
    std::uint32_t code = 0;
    // The cast keeps bytes above 0x7F from sign-extending over the earlier ones. Tf becomes
    // 0x5466.
    for (const char c : op) code = code << 8 | static_cast<unsigned char>(c);
    return code;
}

// /ActualText longer than this is not read.
constexpr std::size_t kMaxActualText = 4'000'000;

// An open marked-content sequence. run_count is the size of runs_ at its opening, and so also the
// index of the first run shown inside it.
struct Span {
    SharedBytes text;  // null: the span merges nothing
    std::size_t op_index = 0;
    std::size_t run_count = 0;
};

// The match is exact and case-sensitive; with other tags, such as Span, begin_marked carries the
// enclosing block on.
bool is_structure_tag(std::string_view tag) {
    static constexpr std::string_view tags[] = {"P",  "H",  "H1", "H2", "H3", "H4",
                                                "H5", "H6", "LI", "TD", "TH"};
    return std::find(std::begin(tags), std::end(tags), tag) != std::end(tags);
}

double number_or(const cos::Object* object, double fallback) {
    if (!object) return fallback;
    return object->as_number().value_or(fallback);
}

// Missing and empty text both count as not white, so an unmapped glyph can still get a word box.
bool is_white_space_text(const std::optional<std::string>& text) {
    if (!text || text->empty()) return false;
    for (char32_t c : base::code_points(*text)) {
        if (!base::is_white_space(c)) return false;
    }
    return true;
}

// A one-byte code 32 is a space even when the font maps it to nothing or to something else; a
// two-byte code 32 counts only if its text is white.
bool is_white_space_code(const fonts::CharCode& code, const std::optional<std::string>& text) {
    return (code.length == 1 && code.code == 32) || is_white_space_text(text);
}

// The Latin ligatures as their letters: an edit writes letters back, and a
// replacement font need not have the ligature.
std::string_view ligature_letters(char32_t c) {
    switch (c) {
        case 0xFB00:
            return "ff";
        case 0xFB01:
            return "fi";
        case 0xFB02:
            return "fl";
        case 0xFB03:
            return "ffi";
        case 0xFB04:
            return "ffl";
        // U+FB05 holds a long s, which becomes a plain s here.
        case 0xFB05:
        case 0xFB06:
            return "st";
        default:
            return {};
    }
}

// Returns nullopt for an unmapped code, which show records by clearing fully_mapped.
std::optional<std::string> char_text(const fonts::PdfFont& font, std::uint32_t code) {
    std::optional<std::string> text = fonts::tounicode_lookup(font.to_unicode, code);
    // Ligatures take three UTF-8 bytes from U+EF AC 80 on: most texts have none.
    if (!text || text->find('\xEF') == std::string::npos) return text;
    std::string letters;
    for (const char32_t c : base::code_points(*text)) {
        const std::string_view expanded = ligature_letters(c);
        // The lead byte EF starts all of U+F000 to U+FFFF, so characters that are not ligatures
        // get here too and are kept.
        if (expanded.empty()) {
            base::append_utf8(letters, c);
        } else {
            letters += expanded;
        }
    }
    return letters;
}

// Points are row vectors, as in PDF, with the translation e, f added last.
TextPoint apply(const Matrix& m, double x, double y) {
    return {m.a * x + m.c * y + m.e, m.b * x + m.d * y + m.f};
}
// Leaves out the translation, since directions and lengths must not depend on the origin.
TextPoint run_apply_linear(const Matrix& m, double x, double y) {
    return {m.a * x + m.c * y, m.b * x + m.d * y};
}
TextPoint add(TextPoint p, TextPoint v, double k) { return {p.x + v.x * k, p.y + v.y * k}; }

// Falls back to (1, 0) for a zero, tiny or non-finite axis, so a collapsed matrix causes no
// division by zero.
TextPoint run_unit_direction(TextPoint x) {
    const double length = std::hypot(x.x, x.y);
    if (std::isfinite(length) && length > 1e-9) return {x.x / length, x.y / length};
    return {1, 0};
}
// Gives the distance along the unit direction u, then the distance across it, positive to the
// left. For upward text, u = (0, 1), the point (3, 5) becomes (5, -3).
TextPoint line_coordinates(TextPoint p, TextPoint u) {
    return {p.x * u.x + p.y * u.y, p.y * u.x - p.x * u.y};
}

// A NaN loses to a number, so one run with broken geometry does not spoil a merged box; NaN comes
// back only when both are NaN.
double nan_min(double a, double b) {
    if (std::isnan(a)) return b;
    if (std::isnan(b)) return a;
    return std::min(a, b);
}
double nan_max(double a, double b) {
    if (std::isnan(a)) return b;
    if (std::isnan(b)) return a;
    return std::max(a, b);
}

using cos::saturating_add;

// Reads one sequence of operations. It borrows what it gets by reference or pointer, so those
// objects must outlive it. The runs and spans are its own, while state_ and cache_ belong to the
// caller and are changed in place.
class Interpreter {
  public:
    Interpreter(const cos::Document& document, const cos::Dictionary& fonts, FontCache& cache,
                TextInterpreterState& state, std::vector<XObjectCall>* calls,
                const cos::Dictionary* properties, std::vector<ContentTextRun>* shown)
        : document_(document),
          fonts_(fonts),
          cache_(cache),
          state_(state),
          calls_(calls),
          properties_(properties),
          shown_(shown),
          object_state_(state.current) {}

    // Good for one use, because the runs are moved out at the end. Gap marking waits until all
    // operations are read, since it compares neighbours and the end of a span can still merge
    // them.
    std::vector<ContentTextRun> run(std::span<const Operation> operations) {
        for (std::size_t i = 0; i < operations.size(); ++i) visit(operations[i], i);
        mark_single_glyph_sequences(runs_);
        // These copies were taken before any merging, so their neighbours can differ from those in
        // runs_.
        if (shown_) mark_single_glyph_sequences(*shown_);
        return std::move(runs_);
    }

  private:
    TextGraphicsState& gs() { return state_.current; }

    void visit(const Operation& operation, std::size_t index) {
        const std::string_view op = operation.op;
        if (op.size() > 3) return;  // no operator followed here is longer
        const std::uint32_t code = op_code(op);
        const auto& operands = operation.operands;
        const cos::Object* first = operands.empty() ? nullptr : &operands.front();
        switch (code) {
            case op_code("BT"): {
                ++text_objects_;
                bt_index_ = index;
                // Only the two matrices start afresh; font, spacing and the rest carry over from
                // before BT. This snapshot goes into the runs of the text object as object_state.
                object_state_ = gs();
                tm_ = tlm_ = Matrix{};
                break;
            }
            case op_code("Tc"): {
                gs().char_spacing = number_or(first, 0);
                break;
            }
            case op_code("Tw"): {
                gs().word_spacing = number_or(first, 0);
                break;
            }
            case op_code("TL"): {
                gs().leading = number_or(first, 0);
                break;
            }
            case op_code("Ts"): {
                gs().rise = number_or(first, 0);
                break;
            }
            case op_code("Tz"): {
                // The operand is a percentage: 80 becomes 0.8. A missing or non-numeric one means
                // 1.
                gs().horizontal_scale = first && first->as_number() ? *first->as_number() / 100 : 1;
                break;
            }
            case op_code("Tr"): {
                const std::optional<std::int64_t> mode =
                    first ? cos::object_to_int(*first) : std::nullopt;
                // PDF modes run from 0 to 7, so -1 marks an operand that is missing or not an
                // integer.
                gs().render_mode = mode.value_or(-1);
                break;
            }
            case op_code("Tf"): {
                // Size and font are taken separately, so a bad operand leaves the old value of
                // just that one.
                if (operands.size() >= 2 && operands[1].as_number())
                    gs().font_size = *operands[1].as_number();
                if (first && first->as_name()) select_font(first->as_name()->bytes);
                break;
            }
            case op_code("Td"):
            case op_code("TD"): {
                if (operands.size() < 2) return;
                const auto tx = operands[operands.size() - 2].as_number();
                const auto ty = operands.back().as_number();
                if (!tx || !ty) return;
                // 0 -14 TD sets the leading to 14, so a later T* moves down by 14 again.
                if (code == op_code("TD")) gs().leading = -*ty;
                move_line(*tx, *ty);
                break;
            }
            case op_code("Tm"): {
                // Replaces both matrices instead of adding to them; an unreadable matrix leaves
                // the position as it was.
                if (auto m = content::trailing_operands_matrix(operands)) tm_ = tlm_ = *m;
                break;
            }
            case op_code("T*"): {
                next_line();
                break;
            }
            case op_code("'"): {
                // The move must come first, because show starts from tm_.
                next_line();
                show(operation, index, false);
                break;
            }
            case op_code("\""): {
                // Word spacing comes first, then character spacing, and both stay set afterwards.
                // They must be in place before show, which uses them in the advance.
                if (first && first->as_number()) gs().word_spacing = *first->as_number();
                if (operands.size() >= 2 && operands[1].as_number())
                    gs().char_spacing = *operands[1].as_number();
                next_line();
                show(operation, index, false);
                break;
            }
            case op_code("Tj"): {
                show(operation, index, false);
                break;
            }
            case op_code("TJ"): {
                show(operation, index, true);
                break;
            }
            case op_code("cm"): {
                if (auto m = content::trailing_operands_matrix(operands)) {
                    // The new matrix goes on the left: a point passes through it first, then
                    // through the old CTM.
                    gs().ctm = content::multiply_matrix(*m, gs().ctm);
                }
                break;
            }
            case op_code("q"): {
                // Saves past the cap are only counted, so that their Q operators do not pop an
                // older state. At the cap, two more q and two Q leave the stack untouched.
                if (state_.saved.size() >= kMaxSavedStates) {
                    ++state_.ignored_saves;
                } else {
                    state_.saved.push_back(gs());
                }
                break;
            }
            case op_code("Q"): {
                // Ignored saves are the innermost ones, so they are used up first. A Q with
                // nothing saved changes nothing.
                if (state_.ignored_saves > 0) {
                    --state_.ignored_saves;
                } else if (!state_.saved.empty()) {
                    gs() = std::move(state_.saved.back());
                    state_.saved.pop_back();
                }
                break;
            }
            case op_code("g"):
            case op_code("k"):
            case op_code("rg"):
            case op_code("cs"): {
                // These operators set the fill colour or its space outright, so earlier operations
                // are dropped. The list is shared and constant, which lets saved states and runs
                // point to it without copying it.
                gs().fill_colour_ops = std::make_shared<const std::vector<Operation>>(1, operation);
                break;
            }
            case op_code("sc"):
            case op_code("scn"): {
                // Colour components need their colour space, so cs is kept and the previous sc or
                // scn is dropped: cs, scn, scn leaves the cs and the last scn.
                std::vector<Operation> ops;
                if (gs().fill_colour_ops) {
                    for (const Operation& kept : *gs().fill_colour_ops) {
                        if (kept.op == "cs") ops.push_back(kept);
                    }
                }
                ops.push_back(operation);
                gs().fill_colour_ops =
                    std::make_shared<const std::vector<Operation>>(std::move(ops));
                break;
            }
            case op_code("Do"): {
                // The XObject is not entered here; the caller gets its name, the operation index
                // and the state at the call.
                if (calls_ && first && first->as_name()) {
                    calls_->push_back({first->as_name()->bytes, index, gs()});
                }
                break;
            }
            case op_code("BMC"):
            case op_code("BDC"): {
                begin_marked(operands, index);
                break;
            }
            case op_code("EMC"): {
                end_marked(index);
                break;
            }
        }
    }

    // The offset is measured in the line's own axes: under a 12-fold scale, 1 0 Td moves e by 12.
    // Resetting tm_ to the line matrix drops the advance of text already shown on the old line.
    void move_line(double tx, double ty) {
        tlm_.e += tx * tlm_.a + ty * tlm_.c;
        tlm_.f += tx * tlm_.b + ty * tlm_.d;
        tm_ = tlm_;
    }
    // Has the same effect as move_line(0, -leading).
    void next_line() {
        tlm_.e -= gs().leading * tlm_.c;
        tlm_.f -= gs().leading * tlm_.d;
        tm_ = tlm_;
    }

    void select_font(const std::string& name) {
        auto found = cache_.entries.find(name);
        // The name alone is the key, so one cache must go with one font dictionary; a cached name
        // is not looked up in fonts_ again.
        if (found == cache_.entries.end()) {
            FontCacheEntry entry;
            const cos::Object* value = cos::dict_get(fonts_, name);
            std::optional<cos::Dictionary> dict =
                value ? cos::resolve_dict(document_, *value) : std::nullopt;
            // A name that is absent or does not resolve gets the Helvetica fallback, so its text
            // still yields runs.
            fonts::PdfFont font =
                dict ? fonts::load_pdf_font(document_, *dict) : fonts::fallback_helvetica_font();
            if (dict && cos::dict_get_name(*dict, "Subtype") == "Type3") {
                const auto own = cos::dict_get_name(*dict, "Name");
                // Just these two names on a Type3 font set the marker, which then holds the base
                // font name.
                if (own == "TSHebrew" || own == "TSJapanese") {
                    entry.fallback_marker = std::make_shared<const std::string>(font.base_font);
                }
            }
            entry.font = std::make_shared<const fonts::PdfFont>(std::move(font));
            found = cache_.entries.emplace(name, std::move(entry)).first;
        }
        if (!gs().font_name || *gs().font_name != name) {
            gs().font_name = std::make_shared<const std::string>(name);
        }
        gs().font = found->second.font;
        gs().fallback_marker = found->second.fallback_marker;
        base_fonts_.try_emplace(found->second.font.get(),
                                std::make_shared<const std::string>(found->second.font->base_font));
    }

    // Works in two stages: the loop measures in text space, with x as the pen offset from tm_, and
    // the second half maps those numbers through the text matrix and the CTM. Without a selected
    // font nothing is shown and tm_ stays put.
    void show(const Operation& operation, std::size_t index, bool array) {
        if (!gs().font_name || !gs().font) return;
        std::span<const cos::Object> items;
        if (array) {
            if (!operation.operands.empty() && operation.operands.front().as_array()) {
                const cos::Array& elements = *operation.operands.front().as_array();
                items = std::span<const cos::Object>(elements);
            }
        } else if (!operation.operands.empty()) {
            // The string is the last operand, which also suits the double-quote operator, where
            // two spacings precede it.
            items = std::span<const cos::Object>(&operation.operands.back(), 1);
        }
        const fonts::PdfFont& font = *gs().font;
        const double size = gs().font_size;
        const double th = gs().horizontal_scale;
        // The usual letter gap of this array is subtracted below, so that evenly spaced-out
        // letters do not read as separate words.
        const double gap = array ? tj_gap(items, font, size, th) : 0;
        const double threshold = 0.2 * std::fabs(size * th);

        ContentTextRun run;
        double x = 0;
        bool continues_word = false;
        bool shows_bytes = false;
        std::vector<std::pair<double, double>> intervals;
        for (const cos::Object& item : items) {
            if (auto n = item.as_number()) {
                // Positive numbers move the pen back, negative ones forward. At size 10 and scale
                // 1, -300 gives d = 3, which beats the threshold of 2 and adds a space; with a
                // usual gap of 1.5, only 1.5 is left and no space is added.
                const double d = -*n / 1000 * size * th;
                if (d - gap > threshold && (run.text.empty() || run.text.back() != ' '))
                    run.text += ' ';
                // A jump back past the threshold also ends the word box, but adds no space to the
                // text.
                if (d - gap > threshold || d < -threshold) continues_word = false;
                x += d;
                continue;
            }
            const cos::PdfString* string = item.as_string();
            if (!string) continue;
            shows_bytes = shows_bytes || !string->bytes.empty();
            for (const fonts::CharCode& code : fonts::split_codes(font, string->bytes)) {
                const double w = fonts::char_width(font, code.code);
                const bool space_code = code.length == 1 && code.code == 32;
                const std::optional<std::string> text = char_text(font, code.code);
                if (text) {
                    run.text += *text;
                } else {
                    run.fully_mapped = false;
                }
                if (!is_white_space_code(code, text)) {
                    // The box covers the glyph width alone, and spacing goes into the pen advance
                    // below. With w = 0.5, size 10, scale 1 and character spacing 1, the box is 5
                    // wide and the next glyph starts at 6.
                    const double x1 = x + w * size * th;
                    if (continues_word && !intervals.empty()) {
                        // Both sides need updating, because a small move back or a negative size
                        // can put this glyph's edge to the left of the box so far.
                        intervals.back().first = std::min(intervals.back().first, x);
                        intervals.back().second = std::max(intervals.back().second, x1);
                    } else {
                        intervals.emplace_back(x, x1);
                    }
                    continues_word = true;
                } else {
                    continues_word = false;
                }
                // PDF applies word spacing to the single-byte code 32 only, and scales both
                // spacings horizontally along with the glyph width.
                x += (w * size + gs().char_spacing + (space_code ? gs().word_spacing : 0)) * th;
                run.glyph_count = saturating_add(run.glyph_count, 1);
            }
        }
        // The run needs the matrix from before the advance, while the next show operator needs the
        // one after it. tm_ moves even when no bytes are shown, as an array of mere numbers still
        // shifts what follows.
        const Matrix tm_before = tm_;
        tm_.e += x * tm_.a;
        tm_.f += x * tm_.b;
        if (!shows_bytes) return;

        const Matrix& ctm = gs().ctm;
        // axis_x and axis_y are one text unit along and up after the CTM, with scale, rotation and
        // skew included.
        const TextPoint axis_x = run_apply_linear(ctm, tm_before.a, tm_before.b);
        const TextPoint axis_y = run_apply_linear(ctm, tm_before.c, tm_before.d);
        const TextPoint origin = apply(ctm, tm_before.e, tm_before.f);
        const TextPoint after = apply(ctm, tm_.e, tm_.f);
        const double rise = gs().rise;
        // Rise shifts the glyphs and not the pen, so it enters the box and the end points but
        // leaves tm_ alone.
        const double ascent = font.ascent * size + rise;
        const double descent = font.descent * size + rise;
        run.start = add(origin, axis_y, rise);
        run.end = add(after, axis_y, rise);
        const TextPoint corners[4] = {add(origin, axis_y, ascent), add(origin, axis_y, descent),
                                      add(add(origin, axis_x, x), axis_y, ascent),
                                      add(add(origin, axis_x, x), axis_y, descent)};
        // The line box is measured along and across the writing direction, so rotation does not
        // inflate it as it does the upright bbox.
        const TextPoint u = run_unit_direction(axis_x);
        run.bbox_min = run.bbox_max = corners[0];
        run.line_min = run.line_max = line_coordinates(corners[0], u);
        for (const TextPoint& corner : corners) {
            run.bbox_min = {std::min(run.bbox_min.x, corner.x), std::min(run.bbox_min.y, corner.y)};
            run.bbox_max = {std::max(run.bbox_max.x, corner.x), std::max(run.bbox_max.y, corner.y)};
            const TextPoint line = line_coordinates(corner, u);
            run.line_min = {std::min(run.line_min.x, line.x), std::min(run.line_min.y, line.y)};
            run.line_max = {std::max(run.line_max.x, line.x), std::max(run.line_max.y, line.y)};
        }
        for (const auto& [x0, x1] : intervals) {
            // Starts inside out, so that the first corner sets all four sides. The result is
            // upright even when the text is rotated.
            cos::Rect box{
                std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
                -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
            for (double along : {x0, x1}) {
                for (double level : {ascent, descent}) {
                    const TextPoint p = add(add(origin, axis_x, along), axis_y, level);
                    box = {std::min(box.x0, p.x), std::min(box.y0, p.y), std::max(box.x1, p.x),
                           std::max(box.y1, p.y)};
                }
            }
            run.word_boxes.push_back(box);
        }
        const double y_length = std::hypot(axis_y.x, axis_y.y);
        // Size 1 under a 12-fold matrix gives 12. A zero, negative or NaN product falls back to
        // the raw Tf size.
        run.font_size = y_length * size > 0 ? y_length * size : size;
        run.advance = x;
        run.text_matrix = tm_before;
        run.line_matrix = tlm_;
        // Outside a structure block, the run's block keeps its default.
        if (!state_.blocks.empty() && state_.blocks.back().structure_block) {
            run.block = state_.blocks.back().op_index;
        }
        run.text_object = bt_index_;
        run.text_object_ordinal = text_objects_;
        run.state = gs();
        run.object_state = object_state_;
        run.font_name = gs().font_name;
        run.base_font = base_fonts_.at(gs().font.get());
        run.fallback_marker = gs().fallback_marker;
        run.op_index = index;
        run.bold = font.bold;
        run.italic = font.italic;
        run.visual_order_indic = font.legacy_indic;
        // Copied before end_marked can merge it, so shown_ keeps each show operator's run apart.
        if (shown_) shown_->push_back(run);
        runs_.push_back(std::move(run));
    }

    static double tj_gap(std::span<const cos::Object> items, const fonts::PdfFont& font,
                         double size, double th) {
        // Collects the displacement between neighbouring non-white codes, with 0 for codes that
        // touch inside one string. At size 10 and scale 1, gaps of 2, 2, 2, 5, 2, 2 give 2, while
        // 0, 0, 3, 0, 0, 3 give 0.
        std::vector<double> gaps;
        double acc = 0;
        bool previous = false;
        for (const cos::Object& item : items) {
            if (auto n = item.as_number()) {
                // Several numbers can stand in a row, so they add up until a code is met.
                acc += -*n / 1000 * size * th;
                continue;
            }
            const cos::PdfString* string = item.as_string();
            if (!string) continue;
            for (const fonts::CharCode& code : fonts::split_codes(font, string->bytes)) {
                const bool white = is_white_space_code(code, char_text(font, code.code));
                if (!white && previous) gaps.push_back(acc);
                previous = !white;
                acc = 0;
            }
        }
        return typical_gap(gaps, 0.5 * size * std::fabs(th));
    }

    void begin_marked(const std::vector<cos::Object>& operands, std::size_t index) {
        if (state_.blocks.size() >= kMaxOpenBlocks) return;
        const cos::Object* tag = operands.empty() ? nullptr : &operands.front();
        // A structure tag opens a block at this operation. Another tag copies the enclosing entry,
        // so text in a Span within a P still belongs to the P.
        if (tag && tag->as_name() && is_structure_tag(tag->as_name()->bytes)) {
            state_.blocks.push_back({true, index});
        } else if (!state_.blocks.empty()) {
            state_.blocks.push_back(state_.blocks.back());
        } else {
            state_.blocks.push_back({false, index});
        }
        // The span is pushed even when it has no text to substitute, because the matching EMC pops
        // one in any case.
        Span span{nullptr, index, runs_.size()};
        if (properties_ && operands.size() >= 2) span.text = actual_text(operands[1]);
        spans_.push_back(std::move(span));
    }

    // A named property dictionary is decoded once per reading; every span's
    // text is charged to one budget, so many spans naming one long text
    // cannot hold more than the budget between them.
    SharedBytes actual_text(const cos::Object& property) {
        SharedBytes text;
        if (const cos::Name* name = property.as_name()) {
            auto found = named_texts_.find(name->bytes);
            if (found == named_texts_.end()) {
                const cos::Object* value = cos::dict_get(*properties_, name->bytes);
                std::optional<cos::Dictionary> dict =
                    value ? cos::resolve_dict(document_, *value) : std::nullopt;
                // Null is remembered too, so a name without usable text is resolved just once.
                found = named_texts_.emplace(name->bytes, dict ? text_of(*dict) : nullptr).first;
            }
            text = found->second;
        } else if (const cos::Dictionary* dict = property.as_dict()) {
            text = text_of(*dict);
        } else if (const cos::Stream* stream = property.as_stream()) {
            text = text_of(stream->dict);
        }
        if (!text) return nullptr;
        // The first text that does not fit uses up the rest of the budget, so a shorter one that
        // comes later is refused as well, unless it is empty.
        if (text->size() > kActualTextBudget - std::min(actual_text_spent_, kActualTextBudget)) {
            actual_text_spent_ = kActualTextBudget;
            return nullptr;
        }
        actual_text_spent_ += text->size();
        return text;
    }

    static SharedBytes text_of(const cos::Dictionary& dict) {
        const cos::Object* value = cos::dict_get(dict, "ActualText");
        const cos::PdfString* string = value ? value->as_string() : nullptr;
        // The limit applies to the raw bytes, so an oversized string is turned away before it is
        // decoded.
        if (!string || string->bytes.size() > kMaxActualText) return nullptr;
        return std::make_shared<const std::string>(cos::decode_text_string(string->bytes));
    }

    void end_marked(std::size_t index) {
        if (!state_.blocks.empty()) state_.blocks.pop_back();
        if (spans_.empty()) return;
        Span span = std::move(spans_.back());
        spans_.pop_back();
        // With no text to substitute, or no run shown inside, the runs stay as they are. Otherwise
        // the first run inside absorbs the others and keeps its own font, state and matrix.
        if (!span.text || runs_.size() <= span.run_count) return;
        ContentTextRun& merged = runs_[span.run_count];
        for (std::size_t i = span.run_count + 1; i < runs_.size(); ++i) {
            ContentTextRun& other = runs_[i];
            // A run already merged by an inner span brings its own list along, so no operator
            // index is lost.
            merged.merged_ops.push_back(other.op_index);
            merged.merged_ops.insert(merged.merged_ops.end(), other.merged_ops.begin(),
                                     other.merged_ops.end());
            merged.glyph_count = saturating_add(merged.glyph_count, other.glyph_count);
            merged.word_boxes.insert(merged.word_boxes.end(), other.word_boxes.begin(),
                                     other.word_boxes.end());
            merged.bbox_min = {nan_min(merged.bbox_min.x, other.bbox_min.x),
                               nan_min(merged.bbox_min.y, other.bbox_min.y)};
            merged.bbox_max = {nan_max(merged.bbox_max.x, other.bbox_max.x),
                               nan_max(merged.bbox_max.y, other.bbox_max.y)};
            merged.line_min = {nan_min(merged.line_min.x, other.line_min.x),
                               nan_min(merged.line_min.y, other.line_min.y)};
            merged.line_max = {nan_max(merged.line_max.x, other.line_max.x),
                               nan_max(merged.line_max.y, other.line_max.y)};
        }
        // The opening and closing operators count as part of the merged run too. The shrinking
        // that follows leaves the reference valid, as the element lies before the cut.
        merged.merged_ops.push_back(span.op_index);
        merged.merged_ops.push_back(index);
        runs_.resize(span.run_count + 1);
        // Replaces what the glyphs decoded to, along with the ActualText of any inner span.
        merged.text = *span.text;
        merged.rtl_actual_text = has_rtl_char(merged.text);
        merged.has_actual_text = true;
        merged.start = {merged.bbox_min.x, merged.start.y};
        merged.end = {merged.bbox_max.x, merged.start.y};
        const Matrix& tm = merged.text_matrix;
        const Matrix& ctm = merged.state.ctm;
        // Turns the box width back into text units by dividing by the horizontal scale: width 60
        // at scale 2 gives 30. The floor of 1e-6 avoids a division by zero when the text axis has
        // no horizontal part.
        merged.advance = (merged.bbox_max.x - merged.bbox_min.x) /
                         std::max(std::fabs(tm.a * ctm.a + tm.b * ctm.c), 1e-6);
    }

    // Tells whether s carries on a line that is shown one glyph at a time. Spacing and scale must
    // match exactly, while font size and direction have a small tolerance for rounding.
    static bool continues_sequence(const ContentTextRun& r, const ContentTextRun& s) {
        if (r.glyph_count != 1 || s.glyph_count != 1) return false;
        if (!r.font_name || !s.font_name || *r.font_name != *s.font_name) return false;
        if (r.block != s.block) return false;
        if (std::fabs(r.font_size - s.font_size) > 0.01) return false;
        if (r.state.char_spacing != s.state.char_spacing ||
            r.state.horizontal_scale != s.state.horizontal_scale) {
            return false;
        }
        const TextPoint ur =
            run_unit_direction(run_apply_linear(r.state.ctm, r.text_matrix.a, r.text_matrix.b));
        const TextPoint us =
            run_unit_direction(run_apply_linear(s.state.ctm, s.text_matrix.a, s.text_matrix.b));
        if (std::fabs(ur.x - us.x) > 0.001 || std::fabs(ur.y - us.y) > 0.001) return false;
        const double ft = std::max(r.font_size, 1.0);
        // Distance from the end of r to the start of s along the line. At size 10 it must lie
        // between -10 and 15, and the two baselines must be less than 3 apart.
        const double gap =
            (s.start.x * us.x + s.start.y * us.y) - (r.end.x * ur.x + r.end.y * ur.y);
        // The test is negated as a whole so that a NaN gap fails it too.
        if (!(gap > -ft && gap < 1.5 * ft)) return false;
        const double across_r = line_coordinates(r.start, ur).y;
        const double across_s = line_coordinates(s.start, us).y;
        return std::fabs(across_r - across_s) < 0.3 * ft;
    }

    static bool blank(std::string_view text) { return base::trim_white_space(text).empty(); }

    // Splits the runs into the longest stretches of linked one-glyph runs. In a stretch of two or
    // more, each run after the first gets the typical gap of the whole stretch.
    static void mark_single_glyph_sequences(std::vector<ContentTextRun>& runs) {
        std::size_t first = 0;
        while (first < runs.size()) {
            std::size_t last = first;
            while (last + 1 < runs.size() && continues_sequence(runs[last], runs[last + 1])) ++last;
            if (last > first) {
                std::vector<double> gaps;
                for (std::size_t i = first; i < last; ++i) {
                    const ContentTextRun& r = runs[i];
                    const ContentTextRun& s = runs[i + 1];
                    // A gap next to a blank glyph says nothing about the distance between letters,
                    // so it is left out of the estimate.
                    if (blank(r.text) || blank(s.text)) continue;
                    const TextPoint ur =
                        run_unit_direction(run_apply_linear(r.state.ctm, r.text_matrix.a, r.text_matrix.b));
                    const TextPoint us =
                        run_unit_direction(run_apply_linear(s.state.ctm, s.text_matrix.a, s.text_matrix.b));
                    gaps.push_back((s.start.x * us.x + s.start.y * us.y) -
                                   (r.end.x * ur.x + r.end.y * ur.y));
                }
                const ContentTextRun& head = runs[first];
                // Four letters at size 10 and scale 1 with gaps 1, 1 and 4 give 1, which is within
                // the limit of 5. With fewer than three usable gaps the result is 0.
                const double v = typical_gap(
                    gaps, 0.5 * std::fabs(head.state.horizontal_scale) * head.font_size);
                for (std::size_t i = first + 1; i <= last; ++i) runs[i].preceding_gap = v;
            }
            first = last + 1;
        }
    }

    const cos::Document& document_;
    const cos::Dictionary& fonts_;
    FontCache& cache_;
    TextInterpreterState& state_;
    std::vector<XObjectCall>* calls_;
    const cos::Dictionary* properties_;
    std::vector<ContentTextRun>* shown_;
    // The state at the latest BT or, before the first one, at construction.
    TextGraphicsState object_state_;
    // Showing text moves tm_ alone; line moves and Tm set both, so tlm_ keeps the start of the
    // line.
    Matrix tm_, tlm_;
    std::size_t bt_index_ = 0;
    // The first BT makes this 1, so ordinal 0 marks text shown before any BT in this reading.
    std::uint64_t text_objects_ = 0;
    // Innermost sequence last. Unlike the blocks in state_, these live for one reading only, since
    // run_count is an index into runs_.
    std::vector<Span> spans_;
    std::map<std::string, SharedBytes> named_texts_;
    std::map<const fonts::PdfFont*, SharedBytes> base_fonts_;
    std::size_t actual_text_spent_ = 0;
    std::vector<ContentTextRun> runs_;
};

}  // namespace

// Returns the runs in the order shown and updates cache and state in place; saves and blocks still
// open at the end stay in state. Null xobject_calls or shown_runs turns that output off, and with
// null properties no ActualText is read, not even from an inline dictionary.
std::vector<ContentTextRun> interpret_text_runs(const cos::Document& document,
                                                std::span<const content::Operation> operations,
                                                const cos::Dictionary& fonts, FontCache& cache,
                                                TextInterpreterState& state,
                                                std::vector<XObjectCall>* xobject_calls,
                                                const cos::Dictionary* properties,
                                                std::vector<ContentTextRun>* shown_runs) {
    return Interpreter(document, fonts, cache, state, xobject_calls, properties, shown_runs)
        .run(operations);
}

}  // namespace ts::edit
