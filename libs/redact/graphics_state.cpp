// The operators that change what later drawing is measured with.
#include <cctype>
#include <cmath>
#include <limits>
#include <memory>

#include "content/operands.hpp"
#include "fonts/font_loader.hpp"
#include "redact/interpreter.hpp"

namespace ts::redact::detail {
namespace {

using content::Operation;

// A missing operand and one that is not a number give the same empty result.
std::optional<double> number_at(const Operation& op, std::size_t index) {
    return index < op.operands.size() ? op.operands[index].as_number() : std::nullopt;
}

double first_number_or(const Operation& op, double fallback) {
    return number_at(op, 0).value_or(fallback);
}

// Operands that are missing or no number count as mode 0, as does NaN. A real loses its fraction,
// so 2.9 gives 2.
std::int64_t render_mode_of(const Operation& op) {
    if (op.operands.empty()) return 0;
    if (const std::int64_t* i = op.operands[0].as_int()) return *i;
    const double* r = op.operands[0].as_real();
    if (r == nullptr || std::isnan(*r)) return 0;
    // As a double this literal rounds up to 2^63, one past the largest int64. Reals at or beyond
    // it are clamped first, because casting them would be undefined behaviour.
    constexpr double top = 9223372036854775807.0;
    if (*r >= top) return std::numeric_limits<std::int64_t>::max();
    if (*r <= -top) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(std::trunc(*r));
}

// The move is multiplied in before the line matrix, so it counts in text units: under a matrix
// that doubles, a tx of 10 shifts the line by 20. Starting again from the line matrix also gives a
// known position, which is why the lost flag is cleared.
void move_line(Interpreter& in, double tx, double ty) {
    in.line_matrix = content::multiply_matrix(cos::Matrix{1, 0, 0, 1, tx, ty}, in.line_matrix);
    in.text_matrix = in.line_matrix;
    in.text_position_lost = false;
}

// Reads the last two operands and ignores extra ones before them. The leading is set only once
// both are known to be numbers, so a malformed TD changes neither leading nor position.
void move_to_next_line(Interpreter& in, const Operation& op, bool set_leading) {
    const std::size_t n = op.operands.size();
    if (n < 2) return;
    const std::optional<double> tx = op.operands[n - 2].as_number();
    const std::optional<double> ty = op.operands[n - 1].as_number();
    if (!tx || !ty) return;
    if (set_leading) in.state.leading = -*ty;
    move_line(in, *tx, *ty);
}

// Vertical writing: a Type0 font with an Identity-V style CMap name or a
// CMap stream of writing mode 1.
bool is_vertical_font(const cos::Document& document, const cos::Dictionary& font) {
    if (dict_get_name(font, "Subtype") != "Type0") return false;
    const cos::Object* encoding = dict_get(font, "Encoding");
    if (encoding == nullptr) return false;
    const cos::SharedObject value = cos::resolve_object(document, *encoding);
    // For a CMap stream its /WMode alone decides; the name test below is for encodings given by
    // name.
    if (const cos::Stream* cmap = value->as_stream()) return dict_get_int(cmap->dict, "WMode") == 1;
    const cos::Name* name = value->as_name();
    return name != nullptr && name->bytes.size() >= 2 && name->bytes.ends_with("-V");
}

void select_font(Interpreter& in, const Operation& op) {
    if (op.operands.empty()) return;
    // The size is taken even if the first operand is no name, and without a numeric size the
    // earlier one stays.
    if (const std::optional<double> size = number_at(op, 1); op.operands.size() >= 2 && size) {
        in.state.font_size = *size;
    }
    const cos::Name* name = op.operands[0].as_name();
    if (name == nullptr) return;
    in.state.font_name = name->bytes;
    std::optional<cos::Dictionary> dict;
    if (const cos::Object* entry = dict_get(in.fonts, name->bytes)) {
        dict = cos::resolve_dict(in.document, *entry);
    }
    // Worked out at each Tf because the cache below holds the font only.
    in.state.vertical = dict && is_vertical_font(in.document, *dict);
    // The first use of a name fills its slot, with the default font if the resources lack it;
    // later uses share that pointer without loading again.
    auto [slot, inserted] = in.context.font_cache.try_emplace(name->bytes);
    if (inserted) {
        slot->second =
            dict ? std::make_shared<const fonts::PdfFont>(fonts::load_pdf_font(in.document, *dict))
                 : in.default_font;
    }
    in.state.font = slot->second;
}

// A name as the last operand of "scn"/"SCN" is a pattern; every other
// colour operator leaves its side without one.
void choose_colour(GraphicsState& s, const Operation& op) {
    // The case of the first letter tells the sides apart: SCN, CS, RG, G and K stroke, their
    // lower-case forms fill.
    const bool stroke = std::isupper(static_cast<unsigned char>(op.op.front())) != 0;
    std::shared_ptr<const Operation>& side = stroke ? s.stroke_pattern : s.fill_pattern;
    const bool pattern = (op.op == "scn" || op.op == "SCN") && !op.operands.empty() &&
                         op.operands.back().as_name() != nullptr;
    side = pattern ? std::make_shared<const Operation>(content::new_operation(op.op, op.operands))
                   : nullptr;
}

}  // namespace

void next_line(Interpreter& in) { move_line(in, 0, -in.state.leading); }

// Runs before the text operators are shown, so ' and " have already moved to the next line when
// their glyphs are measured. Malformed matrices are ignored, while Tc, Tw, TL, Ts and Tz fall back
// to their defaults.
void apply_state_operator(Interpreter& in, const Operation& op) {
    const std::string& o = op.op;
    GraphicsState& s = in.state;
    if (o == "q") {
        // The text and line matrices live in the interpreter, not in the saved state, so Q does
        // not bring them back.
        in.saved.push_back(s);
    } else if (o == "Q") {
        if (!in.saved.empty()) {
            s = std::move(in.saved.back());
            in.saved.pop_back();
        }
    } else if (o == "cm") {
        if (const auto m = content::trailing_operands_matrix(op.operands)) {
            // The new matrix applies first and the old one after it: a shift by 10 under a
            // doubling matrix moves drawing by 20.
            s.ctm = content::multiply_matrix(*m, s.ctm);
        }
    } else if (o == "BT") {
        in.text_matrix = in.line_matrix = cos::Matrix{};
        in.text_position_lost = false;
    } else if (o == "Td" || o == "TD") {
        move_to_next_line(in, op, o == "TD");
    } else if (o == "T*") {
        next_line(in);
    } else if (o == "Tm") {
        if (const auto m = content::trailing_operands_matrix(op.operands)) {
            in.text_matrix = in.line_matrix = *m;
            in.text_position_lost = false;
        }
    } else if (o == "Tc") {
        s.char_spacing = first_number_or(op, 0);
    } else if (o == "Tw") {
        s.word_spacing = first_number_or(op, 0);
    } else if (o == "TL") {
        s.leading = first_number_or(op, 0);
    } else if (o == "Ts") {
        s.rise = first_number_or(op, 0);
    } else if (o == "Tz") {
        s.horizontal_scaling = first_number_or(op, 100) / 100.0;
    } else if (o == "Tr") {
        s.render_mode = render_mode_of(op);
    } else if (o == "Tf") {
        select_font(in, op);
    } else if (o == "scn" || o == "SCN" || o == "cs" || o == "CS" || o == "sc" || o == "SC" ||
               o == "g" || o == "G" || o == "rg" || o == "RG" || o == "k" || o == "K") {
        choose_colour(s, op);
    } else if (o == "'") {
        next_line(in);
    } else if (o == "\"") {
        // Unlike Tw and Tc, a spacing operand that is no number leaves the earlier value in force.
        if (const auto tw = number_at(op, 0)) s.word_spacing = *tw;
        if (const auto tc = number_at(op, 1)) s.char_spacing = *tc;
        next_line(in);
    }
}

}  // namespace ts::redact::detail
