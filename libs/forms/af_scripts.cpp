/*
 * Translates between AF helper calls in script text and the structured format, range and
 * calculation values. Reading locates a call by name, takes its literal arguments and converts
 * them one by one, giving nothing when a required part does not fit. Writing produces calls with
 * the same argument order, so that they can be read back. Calculations have two notations: a list
 * of fields under one operation, and a free expression kept between BVCALC and EVCALC markers,
 * from which the running script is generated.
 */
#include "forms/af_scripts.hpp"

#include <fmt/format.h>

#include <array>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "forms/js_literal.hpp"

namespace ts::forms {

namespace {

using Args = std::vector<JsLiteral>;

// The position in this list is the argument of AFDate_Format: 2 means "mm/dd/yy" and 13 the last
// entry. Reordering or inserting entries would change what existing scripts mean.
constexpr std::array<std::string_view, 14> kDateFormats = {
    "m/d",         "m/d/yy",       "mm/dd/yy",       "mm/yy",       "d-mmm",
    "d-mmm-yy",    "dd-mmm-yy",    "yy-mm-dd",       "mmm-yy",      "mmmm-yy",
    "mmm d, yyyy", "mmmm d, yyyy", "m/d/yy h:MM tt", "m/d/yy HH:MM"};
// Positions 0 to 3 are likewise the argument of AFTime_Format.
constexpr std::array<std::string_view, 4> kTimeFormats = {"HH:MM", "h:MM tt", "HH:MM:ss",
                                                          "h:MM:ss tt"};
// Used in both directions, by calc_op_code for writing and parse_calculate_action for reading, so
// each operation and each code must stay unique.
constexpr std::array<std::pair<CalcOp, std::string_view>, 5> kCalcOps = {{
    {CalcOp::Sum, "SUM"},
    {CalcOp::Product, "PRD"},
    {CalcOp::Average, "AVG"},
    {CalcOp::Minimum, "MIN"},
    {CalcOp::Maximum, "MAX"},
}};

// An argument that is absent and one that has no text form, such as true, look the same to the
// caller.
std::optional<std::string> text_arg(const Args& args, std::size_t index) {
    if (index >= args.size()) return std::nullopt;
    return js_literal_text(args[index]);
}

// A bound of AFRange_Validate: numbers, parsed strings, booleans; no array.
std::optional<double> bound_arg(const JsLiteral& literal) {
    if (std::holds_alternative<std::vector<JsLiteral>>(literal.value)) return std::nullopt;
    return js_literal_number(literal);
}

std::string trimmed(std::string_view text) { return std::string(base::trim_white_space(text)); }

}  // namespace

std::string_view calc_op_code(CalcOp op) {
    for (const auto& [value, code] : kCalcOps) {
        if (value == op) return code;
    }
    return "SUM";
}

// Names are tried in a fixed order, so a number call wins over a percent call even when it stands
// later in the script. Once a name is found its branch decides: AFDate_Format(14) gives nothing,
// and no later name is tried.
std::optional<FieldFormat> parse_af_action(std::string_view script) {
    if (auto args = find_script_call(script, "AFNumber_Format")) {
        FieldFormat::Number number;
        // js_small_integer fits a number into eight bits, so 300 becomes 255 and -1 becomes 0. A
        // missing argument counts as 0.
        number.decimals = js_small_integer(*args, 0);
        number.separator_style = js_small_integer(*args, 1);
        number.negative_style = js_small_integer(*args, 2);
        // The argument at index 3 is passed over on reading, and format_action_script writes a 0
        // in its place.
        number.currency = text_arg(*args, 4).value_or("");
        // Without a sixth argument the currency goes before the number.
        number.currency_before = args->size() <= 5 || js_literal_flag((*args)[5]);
        return FieldFormat{std::move(number)};
    }
    if (auto args = find_script_call(script, "AFPercent_Format")) {
        return FieldFormat{
            FieldFormat::Percent{js_small_integer(*args, 0), js_small_integer(*args, 1)}};
    }
    if (auto args = find_script_call(script, "AFDate_FormatEx")) {
        auto text = text_arg(*args, 0);
        if (!text) return std::nullopt;
        return FieldFormat{FieldFormat::Date{std::move(*text)}};
    }
    if (auto args = find_script_call(script, "AFDate_Format")) {
        const std::uint8_t index = js_small_integer(*args, 0);
        // The index must be checked before the lookup, since operator[] on the array does no
        // check. A call without arguments has index 0 and selects "m/d".
        if (index >= kDateFormats.size()) return std::nullopt;
        return FieldFormat{FieldFormat::Date{std::string(kDateFormats[index])}};
    }
    if (auto args = find_script_call(script, "AFTime_FormatEx")) {
        auto text = text_arg(*args, 0);
        if (!text) return std::nullopt;
        return FieldFormat{FieldFormat::Time{std::move(*text)}};
    }
    if (auto args = find_script_call(script, "AFTime_Format")) {
        const std::uint8_t index = js_small_integer(*args, 0);
        if (index >= kTimeFormats.size()) return std::nullopt;
        return FieldFormat{FieldFormat::Time{std::string(kTimeFormats[index])}};
    }
    if (auto args = find_script_call(script, "AFSpecial_Format")) {
        const std::uint8_t kind = js_small_integer(*args, 0);
        // Larger kinds are pulled down to 3 instead of being refused, unlike the date and time
        // indexes above.
        return FieldFormat{FieldFormat::Special{std::min<std::uint8_t>(kind, 3)}};
    }
    if (auto args = find_script_call(script, "AFSpecial_KeystrokeEx")) {
        auto text = text_arg(*args, 0);
        if (!text) return std::nullopt;
        // A mask is carried by a keystroke call, the one such call recognised here.
        return FieldFormat{FieldFormat::Mask{std::move(*text)}};
    }
    return std::nullopt;
}

std::optional<RangeValidation> parse_range_validate(std::string_view script) {
    auto args = find_script_call(script, "AFRange_Validate");
    if (!args) return std::nullopt;
    RangeValidation range;
    // Arguments come in pairs of a flag and a bound. The bound is looked at only when its flag is
    // set and both are present, so a short call leaves that side open.
    if (args->size() >= 2 && js_literal_flag((*args)[0])) range.min = bound_arg((*args)[1]);
    if (args->size() >= 4 && js_literal_flag((*args)[2])) range.max = bound_arg((*args)[3]);
    // A recognised call without usable bounds returns an empty range, which differs from the empty
    // optional for a script without the call.
    return range;
}

std::optional<FieldCalculation> parse_calculate_action(std::string_view script) {
    const std::size_t begin = script.find("BVCALC");
    const std::size_t end = script.find("EVCALC");
    // Both markers are needed for the notation. With only one of them the script is still searched
    // for AFSimple_Calculate.
    if (begin != std::string_view::npos && end != std::string_view::npos) {
        // 6 is the length of "BVCALC". The end marker may follow at once, as in "BVCALCEVCALC",
        // which gives an empty expression. If it came earlier, the unsigned length computed below
        // would wrap around.
        if (end < begin + 6) return std::nullopt;
        return FieldCalculation{
            FieldCalculation::Simplified{trimmed(script.substr(begin + 6, end - begin - 6))}};
    }
    auto args = find_script_call(script, "AFSimple_Calculate");
    if (!args || args->empty()) return std::nullopt;
    const auto code = js_literal_text((*args)[0]);
    if (!code) return std::nullopt;
    std::optional<CalcOp> op;
    for (const auto& [value, text] : kCalcOps) {
        // The comparison is exact, so "sum" in small letters matches no code and the script is
        // refused.
        if (*code == text) op = value;
    }
    if (!op || args->size() < 2) return std::nullopt;
    FieldCalculation::Simple simple{*op, {}};
    const JsLiteral& list = (*args)[1];
    if (const std::string* names = std::get_if<std::string>(&list.value)) {
        std::size_t start = 0;
        // The bound includes size() so that the text after the last comma is handled too. The last
        // piece sets start to size() + 1, which ends the loop. "a, b,,c " gives a, b and c,
        // because pieces are trimmed and empty ones dropped.
        while (start <= names->size()) {
            std::size_t comma = names->find(',', start);
            if (comma == std::string::npos) comma = names->size();
            std::string piece = trimmed(std::string_view(*names).substr(start, comma - start));
            if (!piece.empty()) simple.fields.push_back(std::move(piece));
            start = comma + 1;
        }
    } else if (const auto* items = std::get_if<std::vector<JsLiteral>>(&list.value)) {
        for (const JsLiteral& item : *items) {
            // Names in an array are taken as they stand: "x " keeps its space and a comma inside a
            // name does not split it. The number 2 becomes the name "2", and items without a text
            // form are skipped.
            if (auto text = js_literal_text(item)) simple.fields.push_back(std::move(*text));
        }
    } else {
        return std::nullopt;
    }
    // The field list may be empty, as for an empty array; only a list of the wrong kind is
    // refused.
    return FieldCalculation{std::move(simple)};
}

std::optional<std::pair<std::string, std::string>> format_action_script(const FieldFormat& format) {
    using Pair = std::optional<std::pair<std::string, std::string>>;
    // One overload exists for each kind of format. std::visit will not compile if a new kind is
    // added without an overload for it, so none can be forgotten.
    struct Writer {
        Pair operator()(const FieldFormat::None&) const { return std::nullopt; }
        Pair operator()(const FieldFormat::Number& n) const {
            // Both scripts share one argument text and so cannot drift apart. fmt writes
            // std::uint8_t as a number and bool as true or false, which are the literals a script
            // needs.
            const std::string args =
                fmt::format("{}, {}, {}, 0, {}, {}", n.decimals, n.separator_style,
                            n.negative_style, quote_js_string(n.currency), n.currency_before);
            return std::pair{fmt::format("AFNumber_Format({});", args),
                             fmt::format("AFNumber_Keystroke({});", args)};
        }
        Pair operator()(const FieldFormat::Percent& p) const {
            return std::pair{
                fmt::format("AFPercent_Format({}, {});", p.decimals, p.separator_style),
                fmt::format("AFPercent_Keystroke({}, {});", p.decimals, p.separator_style)};
        }
        Pair operator()(const FieldFormat::Date& d) const {
            const std::string q = quote_js_string(d.format);
            return std::pair{fmt::format("AFDate_FormatEx({});", q),
                             fmt::format("AFDate_KeystrokeEx({});", q)};
        }
        Pair operator()(const FieldFormat::Time& t) const {
            const std::string q = quote_js_string(t.format);
            return std::pair{fmt::format("AFTime_FormatEx({});", q),
                             fmt::format("AFTime_KeystrokeEx({});", q)};
        }
        Pair operator()(const FieldFormat::Special& s) const {
            return std::pair{fmt::format("AFSpecial_Format({});", s.special),
                             fmt::format("AFSpecial_Keystroke({});", s.special)};
        }
        Pair operator()(const FieldFormat::Mask& m) const {
            // The format script is empty but the pair is present, which keeps a mask distinct from
            // None. The mask is recovered from the second script.
            return std::pair{std::string(),
                             fmt::format("AFSpecial_KeystrokeEx({});", quote_js_string(m.mask))};
        }
    };
    return std::visit(Writer{}, format.value);
}

std::optional<std::string> range_validate_script(const std::optional<RangeValidation>& range) {
    if (!range) return std::nullopt;
    // An absent bound is written as false followed by 0. The 0 only fills the argument position,
    // since parse_range_validate ignores a bound whose flag is false.
    return fmt::format("AFRange_Validate({}, {}, {}, {});", range->min.has_value(),
                       shortest_decimal(range->min.value_or(0.0)), range->max.has_value(),
                       shortest_decimal(range->max.value_or(0.0)));
}

std::optional<std::string> calculate_action_script(const FieldCalculation& calculation) {
    if (const auto* simple = std::get_if<FieldCalculation::Simple>(&calculation.value)) {
        std::string names;
        for (const std::string& name : simple->fields) {
            // A quoted name includes its quote marks, so the text is no longer empty after the
            // first name, whatever that name is.
            if (!names.empty()) names += ", ";
            names += quote_js_string(name);
        }
        return fmt::format("AFSimple_Calculate({}, new Array({}));",
                           quote_js_string(calc_op_code(simple->op)), names);
    }
    if (const auto* notation = std::get_if<FieldCalculation::Simplified>(&calculation.value)) {
        // The expression is written twice: as typed inside a script comment, where
        // parse_calculate_action finds it again, and translated into the assignment that runs.
        return fmt::format("/** BVCALC {} EVCALC **/ event.value = {};", notation->expression,
                           simplified_notation_script(notation->expression));
    }
    // A calculation holding neither notation has no script.
    return std::nullopt;
}

// Copies operators, spaces and numbers unchanged and wraps everything else as a field lookup. The
// syntax is not checked, so unbalanced brackets pass straight through.
std::string simplified_notation_script(std::string_view expression) {
    auto is_operator = [](char32_t c) {
        return c == '+' || c == '-' || c == '*' || c == '/' || c == '(' || c == ')';
    };
    auto is_space = [](char32_t c) { return c == 0x0B || base::is_white_space(c); };
    std::string out;
    std::size_t pos = 0;
    while (pos < expression.size()) {
        // A second position looks ahead, so `pos` still marks the start of the piece when it is
        // copied.
        std::size_t next = pos;
        const char32_t c = base::next_code_point(expression, next);
        if (is_operator(c) || is_space(c)) {
            out.append(expression.substr(pos, next - pos));
            pos = next;
            continue;
        }
        // Only the first character decides between number and name. "a1" is therefore one name,
        // while "2a" gives the number 2 followed by the name "a".
        if ((c >= '0' && c <= '9') || c == '.') {
            // Stepping by single bytes is enough here, because bytes of a multi-byte UTF-8
            // character are never ASCII digits or points.
            while (
                next < expression.size() &&
                ((expression[next] >= '0' && expression[next] <= '9') || expression[next] == '.')) {
                ++next;
            }
            out.append(expression.substr(pos, next - pos));
            pos = next;
            continue;
        }
        std::string name;
        // The first character is known to be neither operator nor space, so at least one character
        // is used up and the outer loop moves on.
        while (pos < expression.size()) {
            std::size_t after = pos;
            const char32_t d = base::next_code_point(expression, after);
            if (is_operator(d) || is_space(d)) break;
            if (d == '\\' && after < expression.size()) {
                std::size_t escaped_end = after;
                base::next_code_point(expression, escaped_end);
                name.append(expression.substr(after, escaped_end - after));
                pos = escaped_end;
                continue;
            }
            name.append(expression.substr(pos, after - pos));
            pos = after;
        }
        // The name is quoted after its escapes are resolved, so the script receives the real field
        // name in its own form of escaping.
        out += fmt::format("AFMakeNumber(this.getField({}).value)", quote_js_string(name));
    }
    return out;
}

}  // namespace ts::forms
