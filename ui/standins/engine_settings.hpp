#pragma once
// Stand-in for the engine's settings services until the Action Wizard steps
// land: action steps are checked against the twelve step kinds only. The
// date pattern and language go through the engine.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.hpp"
#include "ui/settings/json_tree.hpp"
#include "ui/settings/records.hpp"

namespace ts::ui {

// False when the engine refuses the pattern or code (the stored one stays).
bool set_date_format(engine::Engine& engine, std::string_view pattern);
bool find_date_language(engine::Engine& engine, std::string_view code);

inline constexpr std::array<std::string_view, 12> kActionStepKinds = {
    "recognize_text", "reduce_file_size",   "remove_hidden_information",
    "sanitize",       "flatten_comments",   "flatten_fields",
    "add_watermark",  "add_footer",         "add_header",
    "set_title",      "detect_form_fields", "run_javascript"};

// Whether a step kind keeps its argument text.
bool action_step_takes_argument(std::uint8_t kind);

// A step from its kind and argument value (null when absent); the
// argument-taking kinds need a text, the others ignore it.
std::optional<ActionStep> parse_action_step(std::string_view kind, const JsonValue* argument);

}  // namespace ts::ui
