#pragma once
// The Settings button of the assistant's first row and its popup: switching
// the assistant on for the session, the server's port, the on-device
// confirmation, the model list and choice, and the optional API token.
#include <imgui.h>

#include <string_view>

#include "ui/local_ai/assistant_state.hpp"

namespace ts::ui {

class ShellContext;

inline constexpr const char* kModelComboId = "tessolan-local-ai-model";
inline constexpr const char* kSettingsPopupId = "tessolan-local-ai-settings";

void show_settings_control(bool& settings_open, AssistantState& state, ShellContext& context);

// A check box with the assistant's look; true when the value changed.
bool styled_checkbox(std::string_view label, bool& value);

// Zeros what the toolkit keeps of a text being edited in the field (its
// copies of the text and the undo buffer) and forgets it.
void wipe_text_edit_state(ImGuiID field);

}  // namespace ts::ui
