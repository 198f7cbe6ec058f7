#pragma once
// The Action Wizard's list mode: every action (the built-in presets, then
// copies of the user's), the list pane, the chosen action's details, and
// the labels of the step kinds both modes show.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/action_steps.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/font_id.hpp"

namespace ts::ui {

// The English label of a step kind ("Add watermark"); shown translated, and
// untranslated in a run's failure entries.
std::string_view step_label(engine::ActionStepKind kind);

// An independent copy; the text is kept only for the kinds that take one.
engine::ActionPreset clone_action_sequence(const engine::ActionPreset& action);

// The presets in their order, then copies of the saved actions in theirs.
std::vector<engine::ActionPreset> all_action_sequences(
    const std::vector<engine::ActionPreset>& saved);

// The first action of that exact name; null when none.
const engine::ActionPreset* find_action(const std::vector<engine::ActionPreset>& list,
                                        std::string_view name);

// A built-in action's name or description translated, a saved one's as typed.
std::string action_shown_text(const engine::ActionPreset& action, const std::string& text);

// "3. Add footer", then ": " and the text when the kind takes one and it
// is not empty.
std::string action_step_line(std::size_t index, const engine::ActionStep& step);

// The chosen name kept valid: the first action's when it is absent or names
// no action of the list (none for an empty list).
void keep_action_selection(const std::vector<engine::ActionPreset>& list,
                           std::optional<std::string>& selected);

// A wrapped text that the toolkit's log records too, so tests read the
// dialog as the user sees it.
void action_wizard_text(const std::string& text, FontId font, Color32 colour);

// The list on the left (220 points wide) and the details on the right.
void action_wizard_panes(const ThemePalette& palette, const std::vector<engine::ActionPreset>& list,
                         std::optional<std::string>& selected);
void action_list_pane(const ThemePalette& palette, const std::vector<engine::ActionPreset>& list,
                      std::optional<std::string>& selected);
// One selectable row per action; a press chooses it.
void action_list_rows(const std::vector<engine::ActionPreset>& list,
                      std::optional<std::string>& selected);
// The chosen action's name, description and numbered steps; nothing when
// no action of the list is chosen.
void action_details_pane(const std::vector<engine::ActionPreset>& list,
                         const std::optional<std::string>& selected, const ThemePalette& palette);

}  // namespace ts::ui
