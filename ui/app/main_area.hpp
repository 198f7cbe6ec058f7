#pragma once
// The main area below the bars: the tool rail, Read mode's inspector panel
// and the central panel with its one content.
#include <imgui.h>

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ui/canvas/page_info.hpp"
#include "ui/chrome/side_rail.hpp"
#include "ui/toolkit/color.hpp"

namespace ts::ui {

struct App;
struct CombineScope;
struct HomeElsewhere;
struct ThemePalette;
class PanelLayout;

// None when no tab is active or its document is not in the engine.
std::optional<RailFacts> rail_facts(App& app, const ThemePalette& palette);

enum class MainContent { DockLayout, CombinePanel, HomePage, Comparison, Document, Nothing };

struct MainChoice {
    MainContent content = MainContent::Nothing;
    std::size_t older_tab = 0;  // Comparison
    std::size_t newer_tab = 0;  // Comparison
    std::size_t tab = 0;        // Document
};

// The central panel's content in a normal frame and in full screen.
MainChoice choose_main_content(const App& app);
MainChoice choose_full_screen_content(const App& app);
// Read mode's choice, also what the document area shows in other modes.
MainChoice choose_read_mode_content(const App& app);

// The records the Combine view works on, with its page grid.
CombineScope combine_scope(App& app);

// What the Home page's clicks ask of the app.
HomeElsewhere home_elsewhere(App& app);

void show_main_area(App& app, const ThemePalette& palette, PanelLayout& layout);
void show_main_content(App& app);
void show_full_screen_content(App& app);
void show_read_mode_content(App& app);
// The Home page in its scroll area (margins 36 left and right, 28 top and bottom).
void view_scroll_area(App& app);

}  // namespace ts::ui
