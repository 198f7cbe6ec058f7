#pragma once
// The Action Wizard's steps and built-in presets, and running one step on
// an open document.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.hpp"
#include "engine/engine_error.hpp"

namespace ts::engine {

enum class ActionStepKind : std::uint8_t {
    RecognizeText = 0,
    ReduceFileSize = 1,
    RemoveHiddenInformation = 2,
    Sanitize = 3,
    FlattenComments = 4,
    FlattenFields = 5,
    AddWatermark = 6,
    AddFooter = 7,
    AddHeader = 8,
    SetTitle = 9,
    DetectFormFields = 10,
    RunJavascript = 11,
};

// The names stored in saved actions, by kind.
inline constexpr std::array<std::string_view, 12> kActionStepNames = {
    "recognize_text", "reduce_file_size",   "remove_hidden_information",
    "sanitize",       "flatten_comments",   "flatten_fields",
    "add_watermark",  "add_footer",         "add_header",
    "set_title",      "detect_form_fields", "run_javascript",
};

struct ActionStep {
    ActionStepKind kind = ActionStepKind::RecognizeText;
    std::string text;  // the payload of the kinds that take one, else empty

    friend bool operator==(const ActionStep&, const ActionStep&) = default;
};

// The name stored in saved actions.
std::string_view action_step_name(ActionStepKind kind);
bool action_step_takes_text(ActionStepKind kind);

// Every kind once, without text, in the picker's order.
std::vector<ActionStep> all_action_steps();

// The kind whose name equals `name` byte for byte; none for any other name.
std::optional<ActionStep> parse_action_step(std::string_view name, std::string_view text);

struct ActionPreset {
    std::string name;
    std::string description;
    std::vector<ActionStep> steps;
    bool built_in = false;

    friend bool operator==(const ActionPreset&, const ActionPreset&) = default;
};

std::vector<ActionPreset> action_presets();

struct ActionOutcome {
    bool replaced = false;
    DocumentId new_id = 0;  // when replaced
    // Why the step's document edit was refused; a run over files fails the
    // file then, rather than writing it as if the step had worked.
    std::optional<std::string> refusal;

    friend bool operator==(const ActionOutcome&, const ActionOutcome&) = default;
};

// Runs the step and appends its log lines. A refused document edit is
// logged and comes back as the outcome's refusal, not as a failure: the
// caller decides. reduce_file_size replaces the document: the caller goes
// on with `new_id`.
std::expected<ActionOutcome, EngineError> run_action_step(Engine& engine, DocumentId id,
                                                          const ActionStep& step,
                                                          std::vector<std::string>& log);

// Opens `bytes` as a new session under the old one's file name and then
// closes the old one; when the open fails the old session stays.
std::expected<DocumentId, EngineError> replace_with_reopened(Engine& engine, DocumentId id,
                                                             cos::SharedBytes bytes);

}  // namespace ts::engine
