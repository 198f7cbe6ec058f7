#pragma once
// The stored steps of a saved action: the twelve step kinds by their stored
// names, and which of them keep an argument text.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/action_steps.hpp"
#include "ui/settings/json_tree.hpp"
#include "ui/settings/records.hpp"

namespace ts::ui {

inline constexpr const auto& kActionStepKinds = engine::kActionStepNames;

// Whether a step kind keeps its argument text.
bool action_step_takes_argument(std::uint8_t kind);

// A step from its kind and argument value (null when absent); the
// argument-taking kinds need a text, the others ignore it.
std::optional<ActionStep> parse_action_step(std::string_view kind, const JsonValue* argument);

}  // namespace ts::ui
