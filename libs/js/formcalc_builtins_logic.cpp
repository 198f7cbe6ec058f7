// The logical, reference, unit and other built-ins; and the network
// functions, which always fail: form scripts have no network access.
#include <fmt/format.h>

#include <array>
#include <cmath>

#include "js/formcalc_builtins.hpp"
#include "js/formcalc_lexer.hpp"
#include "js/formcalc_parser.hpp"
#include "js/saturate.hpp"
#include "js/text_cut.hpp"

namespace ts::js {

namespace {

using Result = FcOutcome<FormCalcValue>;

FormCalcValue truth(bool value) { return number_value(value ? 1 : 0); }

// The errors that stop a run for its limits; exists lets exactly these through.
bool is_limit_error(std::string_view text) {
    // Matched by exact text. If the wording of a limit error changes where it is raised, it has to
    // change here too, or exists would answer 0 and let the script run on.
    static constexpr std::array<std::string_view, 6> kLimits = {"a string is too long",
                                                                "a list is too long",
                                                                "the script ran too long",
                                                                "the script is nested too deeply",
                                                                "functions are nested too deeply",
                                                                "the script looped too many times"};
    for (const std::string_view limit : kLimits) {
        if (text == limit) return true;
    }
    return false;
}

// A comparison that fails counts as false.
bool compares(const ScriptHost& host, std::string_view op, const FormCalcValue& left,
              const FormCalcValue& right) {
    auto result = binary_op(host, op, left, right);
    return result && to_bool(host, *result);
}

// The index counts from 1 and args[0] is the index itself, so it can be used on args directly:
// choose(2, "a", "b") reads args[2], "b". Only the chosen argument is evaluated. An index below 1
// or past the last choice gives null.
Result fc_choose(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    auto index = value_arg(ev, args, 0);
    if (!index) return index;
    const double x = to_number(ev.host(), *index);
    if (!std::isfinite(x) || x < 1) return null_value();
    const std::uint64_t k = saturating_u64(x);
    if (k >= args.size()) return null_value();
    return value_arg(ev, args, static_cast<std::size_t>(k));
}

// Asks only whether the reference finds nodes, not what they hold. A name that fails to resolve,
// an error elsewhere in a script, gives 0 here.
Result fc_exists(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    if (args.empty()) return truth(false);
    auto nodes = reference_nodes(ev, *args[0]);
    if (!nodes) {
        if (is_limit_error(nodes.error())) return failure(nodes.error());
        return truth(false);
    }
    return truth(!nodes->order.empty());
}

// Text made only of white space counts as no value. Unlike exists, an error in the argument is
// passed on.
Result fc_hasvalue(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    if (args.empty()) return truth(false);
    auto raw = eval_expr(ev, *args[0]);
    if (!raw) return raw;
    auto value = charge_and_detach(ev, std::move(*raw));
    if (!value) return value;
    if (is_null_value(ev.host(), *value)) return truth(false);
    if (const auto* text = std::get_if<std::string>(&value->v)) {
        return truth(!trim_unicode(*text).empty());
    }
    return truth(true);
}

Result fc_oneof(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    auto v = value_arg(ev, args, 0);
    if (!v) return v;
    // subspan(1) is undefined on an empty span, hence the size test.
    auto list = flatten_args(ev, args.size() > 1 ? args.subspan(1) : BuiltinArgs{}, false);
    if (!list) return failure(list.error());
    const std::uint64_t own_cost = value_cost(ev.host(), *v);
    for (const FormCalcValue& item : *list) {
        const std::uint64_t cost = own_cost + value_cost(ev.host(), item);
        // Each comparison is paid for by the size of both values before it is made, so long lists
        // of long texts use up the step budget. The extra 1 is left off at UINT64_MAX, where it
        // would wrap to 0.
        if (auto ok = charge_steps(ev, cost == UINT64_MAX ? cost : cost + 1); !ok)
            return failure(ok.error());
        if (compares(ev.host(), "==", *v, item)) return truth(true);
    }
    return truth(false);
}

// Both bounds are inclusive, so within(5, 5, 10) is 1. All three arguments are evaluated before
// anything is compared, so an error in high is reported even when low already rules the value out.
Result fc_within(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    auto v = value_arg(ev, args, 0);
    if (!v) return v;
    auto low = value_arg(ev, args, 1);
    if (!low) return low;
    auto high = value_arg(ev, args, 2);
    if (!high) return high;
    return truth(compares(ev.host(), ">=", *v, *low) && compares(ev.host(), "<=", *v, *high));
}

Result fc_eval(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    auto text = text_arg(ev, args, 0);
    if (!text) return failure(text.error());
    // Paid before parsing: one step for every full 16 bytes, so 160 bytes cost 10 and a text under
    // 16 bytes costs nothing here.
    if (auto ok = charge_steps(ev, text->size() / 16); !ok) return failure(ok.error());
    auto parsed = parse_formcalc(*text);
    if (!parsed) return failure(parsed.error());
    // Runs on the caller's evaluator, so the text draws on the same step budget as the script
    // around it.
    auto outcome = run_statements(ev, *parsed);
    if (!outcome) return failure(outcome.error());
    // An exit inside the text ends only the text's own run.
    ev.exit_requested = false;
    return std::move(outcome->last);
}

Result fc_ref(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    if (args.empty()) return null_value();
    // Returns the result as evaluated, without the charge_and_detach step that hasvalue applies.
    return eval_expr(ev, *args[0]);
}

// The text after the leading digits, signs and points of a measurement.
std::string_view unit_part(std::string_view measurement) {
    // "2.5in" gives "in", and "12" gives an empty unit. For "10 mm" the space stays in front,
    // which unit_name trims.
    const std::size_t at = measurement.find_first_not_of("0123456789+-.");
    return at == std::string_view::npos ? std::string_view() : measurement.substr(at);
}

// Anything unrecognised, an empty unit included, counts as inches. The returned views point at
// literals, so they outlive the local lower-case copy.
std::string_view unit_name(std::string_view unit) {
    const std::string lower = ascii_lower(trim_unicode(unit));
    const auto is = [&](std::initializer_list<std::string_view> names) {
        for (const std::string_view n : names) {
            if (lower == n) return true;
        }
        return false;
    };
    if (is({"mm", "millimeter", "millimeters"})) return "mm";
    if (is({"cm", "centimeter", "centimeters"})) return "cm";
    if (is({"pt", "point", "points"})) return "pt";
    if (is({"pc", "pica"})) return "pc";
    return "in";
}

Result fc_unittype(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    auto s = text_arg(ev, args, 0);
    if (!s) return failure(s.error());
    return text_value(std::string(unit_name(unit_part(trim_unicode(*s)))));
}

Result fc_unitvalue(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    auto s = text_arg(ev, args, 0);
    if (!s) return failure(s.error());
    auto target = text_arg(ev, args, 1);
    if (!target) return failure(target.error());
    const std::string_view measurement = trim_unicode(*s);
    const double number = numeric_text_value(measurement).value_or(0);
    const std::string_view source = unit_part(measurement);
    // A blank target means the measurement's own unit, so the number comes back without
    // conversion.
    const std::string_view to = trim_unicode(*target).empty() ? source : *target;
    // Goes through inches: the division gives inches and the product gives the target unit. With 1
    // per inch for in and 72 for pt, "2in" becomes 144.
    return number_value(number / unit_per_inch(source) * unit_per_inch(to));
}

// Depends on the step count alone, so a run that reaches the call after the same number of steps
// gets the same 32 hex digits. The product wraps at 128 bits, and because the constant is odd,
// different counts still give different texts.
Result fc_uuid(FormCalcEvaluator& ev, std::string_view, BuiltinArgs) {
    const unsigned __int128 constant =
        (static_cast<unsigned __int128>(0x9e3779b97f4a7c15ULL) << 64) | 0xf39cc0605cedc835ULL;
    const unsigned __int128 value = static_cast<unsigned __int128>(ev.steps) * constant;
    return text_value(fmt::format("{:016x}{:016x}", static_cast<std::uint64_t>(value >> 64),
                                  static_cast<std::uint64_t>(value)));
}

// The arguments are never evaluated, so nothing in them takes effect before the error.
Result fc_network(FormCalcEvaluator&, std::string_view name, BuiltinArgs) {
    return failure(fmt::format("{}: network access is not available to form scripts", name));
}

constexpr BuiltinEntry kLogicalEntries[] = {
    {"choose", fc_choose}, {"exists", fc_exists},     {"hasvalue", fc_hasvalue},
    {"oneof", fc_oneof},   {"within", fc_within},     {"eval", fc_eval},
    {"ref", fc_ref},       {"unittype", fc_unittype}, {"unitvalue", fc_unitvalue},
    {"uuid", fc_uuid},     {"get", fc_network},       {"post", fc_network},
    {"put", fc_network},
};

}  // namespace

std::span<const BuiltinEntry> logical_builtins() { return kLogicalEntries; }

}  // namespace ts::js
