/*
 * Turns a stored step name into its index in the engine's name table and keeps an argument text
 * just for the kinds that take one.
 */
#include "ui/settings/action_steps.hpp"

namespace ts::ui {

bool action_step_takes_argument(std::uint8_t kind) {
    return kind < kActionStepKinds.size() &&
           engine::action_step_takes_text(static_cast<engine::ActionStepKind>(kind));
}

std::optional<ActionStep> parse_action_step(std::string_view kind, const JsonValue* argument) {
    for (std::size_t index = 0; index < kActionStepKinds.size(); ++index) {
        if (kActionStepKinds[index] != kind) continue;
        const auto step_kind = static_cast<std::uint8_t>(index);
        if (!action_step_takes_argument(step_kind)) return ActionStep{step_kind, {}};
        // A missing argument and one that is not a string both end as null, so the step is
        // refused.
        const std::string* text = argument ? argument->as_string() : nullptr;
        if (!text) return std::nullopt;
        return ActionStep{step_kind, *text};
    }
    return std::nullopt;
}

}  // namespace ts::ui
