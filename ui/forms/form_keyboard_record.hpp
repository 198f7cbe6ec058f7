#pragma once
// What form filling keeps for one tab between frames: the widget the
// keyboard stands on and the list of choices that is open.
#include <optional>

#include "ui/canvas/tab_state.hpp"
#include "ui/forms/field_stop.hpp"

namespace ts::ui {

// The form widget the keyboard stands on (Tab, Space), and the combo box
// whose list of choices is open.
struct FormKeyboardRecord {
    std::optional<FieldStop> field_focus;
    std::optional<FieldStop> open_choices;
};

}  // namespace ts::ui
