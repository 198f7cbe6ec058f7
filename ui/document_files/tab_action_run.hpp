#pragma once
// Carrying out the tab action a tab row chose: closing a document's tab
// (through the save prompt), reopening the last closed tab, revealing a
// document's file in the file manager.
#include "ui/chrome/chrome_state.hpp"
#include "ui/chrome/tab_button.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

// `chrome` holds the file manager's runs that revealing starts.
void run_tab_action(const AreaScope& scope, Chrome& chrome, const TabAction& action);

}  // namespace ts::ui
