/*
 * Passes date choices to the engine and turns a step's kind name and argument into a record,
 * refusing unknown names.
 */
#include "ui/standins/engine_settings.hpp"

#include "engine/date_formats.hpp"

namespace ts::ui {

bool set_date_format(engine::Engine& engine, std::string_view pattern) {
    return engine::set_date_format(engine, pattern).has_value();
}

bool find_date_language(engine::Engine& engine, std::string_view code) {
    return engine::find_date_language(engine, code).has_value();
}

// These are positions in kActionStepKinds: watermark, footer, header, title and script, so
// reordering that array means changing them too.
bool action_step_takes_argument(std::uint8_t kind) {
    return kind == 6 || kind == 7 || kind == 8 || kind == 9 || kind == 11;
}

std::optional<ActionStep> parse_action_step(std::string_view kind, const JsonValue* argument) {
    for (std::size_t index = 0; index < kActionStepKinds.size(); ++index) {
        if (kActionStepKinds[index] != kind) continue;
        const auto step_kind = static_cast<std::uint8_t>(index);
        if (!action_step_takes_argument(step_kind)) return ActionStep{step_kind, {}};
        // set_title without a text argument gives none, while sanitize gives step 3 with empty
        // text whatever the argument.
        const std::string* text = argument ? argument->as_string() : nullptr;
        if (!text) return std::nullopt;
        return ActionStep{step_kind, *text};
    }
    return std::nullopt;
}

}  // namespace ts::ui
