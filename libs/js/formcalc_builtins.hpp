#pragma once
// The FormCalc built-in library, one name table per group of functions.
// call_builtin (formcalc_eval.hpp) finds a name in these tables; each entry
// reads the argument expressions it needs through the evaluator's helpers.
#include <span>
#include <string_view>

#include "js/formcalc_eval.hpp"
#include "js/formcalc_lexer.hpp"

namespace ts::js {

using BuiltinArgs = std::span<const FormCalcExprPtr>;
// name: as written in the script, for the messages that repeat it.
using BuiltinFn = FcOutcome<FormCalcValue> (*)(FormCalcEvaluator& ev, std::string_view name,
                                               BuiltinArgs args);

struct BuiltinEntry {
    std::string_view key;  // lower case
    BuiltinFn fn;
};

std::span<const BuiltinEntry> arithmetic_builtins();
std::span<const BuiltinEntry> date_builtins();
std::span<const BuiltinEntry> text_builtins();
std::span<const BuiltinEntry> logical_builtins();

// The built-in texts' size limit (the evaluator's limit on every text result).
inline constexpr std::size_t kMaxBuiltText = kMaxFormCalcString;

}  // namespace ts::js
