#pragma once
// Submitting a comment text field from the keyboard.
#include <imgui.h>

#include "ui/toolkit/key_events.hpp"

namespace ts::ui {

// When the text field `field` has the keyboard and this frame holds an
// Enter press without Alt and Shift (and, unless plain Enter is allowed,
// with Ctrl or Super), takes that press and every later one and answers
// true; otherwise leaves the events alone.
bool take_submit_key(FrameKeys& keys, ImGuiID field, bool plain_enter_allowed);

}  // namespace ts::ui
