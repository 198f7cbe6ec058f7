#pragma once
// The Field Properties dialog's Actions tab: the rows that make a new
// action for a trigger, and the list of the field's actions, one per
// trigger, with their Delete buttons.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/field_action.hpp"
#include "ui/forms/field_properties_state.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

// "Run a JavaScript" (0) to "Submit a form" (7).
inline constexpr std::uint32_t kFieldActionKinds = 8;

// "Mouse Up", ... "On Blur" (untranslated).
const char* action_trigger_name(forms::WidgetTrigger trigger);
// The kind's name; a kind past the last is shown as the last.
const char* action_kind_name(std::uint32_t kind);

// The action the text makes for the kind, or the message (a literal, to be
// translated) telling the user what is missing: "Enter a URL", "Enter a
// page number" or "Enter the field names".
std::expected<forms::FieldAction, const char*> build_field_action(std::uint32_t kind,
                                                                  std::string_view text);

// The trigger's action becomes `action`; the list stays ordered by trigger,
// the entries of one trigger in their order.
void put_field_action(std::vector<forms::TriggeredAction>& actions, forms::WidgetTrigger trigger,
                      forms::FieldAction action);

// "Select Trigger:", "Select Action:" and "Script:" or "Value:" rows of the
// current two-column grid.
void add_action_grid(forms::WidgetTrigger& trigger, std::uint32_t& kind, std::string& text);
void action_trigger_choices(forms::WidgetTrigger& trigger);
void action_kind_choices(std::uint32_t& kind);

// "No actions", or a row per action; a Delete click removes its entry
// after the rows are drawn.
void field_action_list(std::vector<forms::TriggeredAction>& actions, const ThemePalette& palette);
void field_action_row(forms::WidgetTrigger trigger, const forms::FieldAction& action,
                      std::size_t index, std::optional<std::size_t>& delete_request);
// "Delete" at the end of the row; a click sets the request to its index.
void action_delete_button(std::size_t index, std::optional<std::size_t>& delete_request);

// The whole tab: the add rows, "Add" with its refusal, and the list.
void actions_field_tab(FieldPropertiesState& state, const ThemePalette& palette);

}  // namespace ts::ui
