#pragma once
// What the tab strip asks of the program: the Open button, the frame's tab
// action and the right-end group of buttons.
#include "ui/chrome/tab_button.hpp"
#include "ui/chrome/tab_strip.hpp"

namespace ts::ui {

struct App;

// Carries out the frame's tab action: closing (through the save prompt),
// reopening the last closed tab, revealing in the file manager.
void run_tab_action(App& app, const TabAction& action);

TabStripCalls tab_strip_calls(App& app, ShellContext& context);

}  // namespace ts::ui
