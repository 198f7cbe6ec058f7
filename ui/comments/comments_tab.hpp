#pragma once
// The Comments tab of the side panel for the active document: its header
// buttons and the panel, with the panel's requests carried out.
namespace ts::ui {

struct App;

// Draws the tab into the current window; nothing without an active tab.
void show_comments_tab(App& app);

}  // namespace ts::ui
