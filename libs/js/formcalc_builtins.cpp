/*
 * Finds a built-in by its lower-cased name in the group tables and hands it the argument
 * expressions unevaluated, so each function decides which of them to run.
 */
#include "js/formcalc_builtins.hpp"

#include <fmt/format.h>

#include <array>

#include "js/formcalc_lexer.hpp"

namespace ts::js {

namespace {

// Names are 2 to 12 characters long; anything else is unknown without a look.
constexpr std::size_t kShortestName = 2;
// The length of localdatefmt; a longer key added to a table is never found unless this grows too.
constexpr std::size_t kLongestName = 12;

// The first match wins, so a key present in two groups would resolve to the earlier group.
BuiltinFn find_builtin(std::string_view lower) {
    const std::array groups = {arithmetic_builtins(), date_builtins(), text_builtins(),
                               logical_builtins()};
    for (const auto group : groups) {
        for (const BuiltinEntry& entry : group) {
            if (entry.key.size() == lower.size() && entry.key == lower) return entry.fn;
        }
    }
    return nullptr;
}

}  // namespace

FcOutcome<FormCalcValue> call_builtin(FormCalcEvaluator& ev, std::string_view name,
                                      std::span<const FormCalcExprPtr> args) {
    if (name.size() >= kShortestName && name.size() <= kLongestName) {
        if (const BuiltinFn fn = find_builtin(ascii_lower(name))) return fn(ev, name, args);
    }
    return std::unexpected(fmt::format("unknown function {}", name));
}

}  // namespace ts::js
