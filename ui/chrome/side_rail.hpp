#pragma once
// The rail beside the document (one button per side panel, the view bar at
// its lower end) and the "Side panels" menu, which choose the same panel.
namespace ts::ui {

struct App;
struct RailFacts;

inline constexpr float kRailSpacing = 4.0f;

// Draws the rail for the active tab that `facts` describes; the command
// the view bar's "Page display" menu chose runs after the bar.
void side_rail(const RailFacts& facts);

// Eleven radio entries, the chosen panel checked; a click chooses its
// panel (again, if it was chosen: the menu never closes a panel).
void side_panels_menu(App& app);

}  // namespace ts::ui
