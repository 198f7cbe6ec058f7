#pragma once
// The bridge through which custom field scripts would run. The form library
// never runs a script itself: it calls the runner the caller hands in and
// acts on the outcome, whose field changes it writes afterwards.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "forms/field_model.hpp"

namespace ts::forms {

enum class FieldScriptEvent : std::uint8_t {
    Keystroke = 0,
    Validate = 1,
    Calculate = 2,
    Format = 3
};

enum class FlagEdit : std::uint8_t { Clear = 0, Set = 1, Unchanged = 2 };

// Field display values of a change.
inline constexpr std::uint32_t kDisplayVisible = 0;
inline constexpr std::uint32_t kDisplayHidden = 1;
inline constexpr std::uint32_t kDisplayNoPrint = 2;
inline constexpr std::uint32_t kDisplayNoView = 3;

// One change a script run made to a field, named by its full name.
struct FieldChange {
    std::string name;
    std::optional<std::vector<std::string>> value{};  // absent: the value stays
    std::optional<std::uint32_t> display{};           // absent: the visibility stays
    FlagEdit read_only = FlagEdit::Unchanged;
    FlagEdit required = FlagEdit::Unchanged;
    friend bool operator==(const FieldChange&, const FieldChange&) = default;
};

struct ScriptOutcome {
    std::string value;  // the event's value after the script
    std::vector<FieldChange> changes;
    std::optional<std::string> message;  // the script's own refusal text
    bool accepted = true;
};

// One call runs one script: the event, the script text, the field it
// belongs to, the field's value text for the event and the current fields.
using FieldScriptRunner = std::function<ScriptOutcome(
    FieldScriptEvent event, std::string_view script, const FormField& field, std::string_view value,
    std::span<const FormField> fields)>;

// Runs nothing: the value comes back unchanged and accepted.
const FieldScriptRunner& pass_through_runner();

}  // namespace ts::forms
