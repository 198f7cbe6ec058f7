#pragma once
// Typed passwords are wiped, not merely dropped: the bytes of a text and of
// the toolkit's editing buffers are overwritten before they are released.
#include <imgui.h>

#include <string>

namespace ts::ui {

// Overwrites every byte the text holds (its whole capacity) and empties it.
void wipe_text(std::string& text);

// Overwrites the toolkit's editing state of the field `id` (its text
// copies and undo records) when that state belongs to it.
void wipe_field_state(ImGuiID id);

}  // namespace ts::ui
