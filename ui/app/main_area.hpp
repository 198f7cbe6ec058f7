#pragma once
// The main area below the bars: the tool rail, Read mode's inspector panel
// and the central panel with its one content.
#include <imgui.h>

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/canvas/page_info.hpp"
#include "ui/chrome/side_rail.hpp"
#include "ui/docking/dock_frame.hpp"
#include "ui/toolkit/color.hpp"

namespace ts::ui {

struct App;
struct AreaScope;
struct CombineGridState;
struct CombineScope;
struct CombineState;
struct CompareState;
struct DockState;
struct Documents;
struct HomeElsewhere;
struct HomeState;
struct Panels;
struct ThemePalette;
struct Workspace;
class PanelLayout;

// The records the main area draws from besides what an area sees, and the
// parts of the composition drawn inside it.
struct MainAreaParts {
    Panels& panels;  // the comparison shown and the accessibility report
    DockState& docking;
    HomeState& home;
    CombineState& combine;
    const std::shared_ptr<CombineGridState>& combine_grid;
    const bool& palette_open;  // the Combine grid leaves the keys to the palette
    std::function<void(std::size_t tab)> document_view;
    PanelBodyDrawer panel_body;                            // a panel of the docking layout
    std::function<void()> inspector_panel;                 // Read mode's side panel
    std::function<void(std::string_view id)> run_command;  // the Home page's commands
};

// The App's parts for the main area.
MainAreaParts main_area_parts(App& app);

// None when no tab is active or its document is not in the engine.
std::optional<RailFacts> rail_facts(Documents& documents, Workspace& workspace,
                                    const DockState& docking, const Panels& panels,
                                    const ThemePalette& palette);

enum class MainContent { DockLayout, CombinePanel, HomePage, Comparison, Document, Nothing };

struct MainChoice {
    MainContent content = MainContent::Nothing;
    std::size_t older_tab = 0;  // Comparison
    std::size_t newer_tab = 0;  // Comparison
    std::size_t tab = 0;        // Document
};

// The central panel's content in a normal frame and in full screen.
MainChoice choose_main_content(const Documents& documents, const Workspace& workspace,
                               const CompareState& compare);
MainChoice choose_full_screen_content(const Documents& documents, const CompareState& compare);
// Read mode's choice, also what the document area shows in other modes.
MainChoice choose_read_mode_content(const Documents& documents, const CompareState& compare);

// The records the Combine view works on, with its page grid.
CombineScope combine_scope(const AreaScope& scope, const MainAreaParts& parts);

// What the Home page's clicks ask of the program.
HomeElsewhere home_elsewhere(const MainAreaParts& parts);

// The tool rail at the right, when a document is active: the command it
// chose, which the caller runs before the rest of the area is drawn.
std::optional<std::string> show_tool_rail(const AreaScope& scope, const MainAreaParts& parts,
                                          const ThemePalette& palette, PanelLayout& layout);
// Read mode's inspector panel and the central panel, after the rail.
void show_main_area(const AreaScope& scope, const MainAreaParts& parts, const ThemePalette& palette,
                    PanelLayout& layout);
void show_main_content(const AreaScope& scope, const MainAreaParts& parts);
void show_full_screen_content(const AreaScope& scope, const MainAreaParts& parts);
void show_read_mode_content(const AreaScope& scope, const MainAreaParts& parts);
// The Home page in its scroll area (margins 36 left and right, 28 top and bottom).
void view_scroll_area(const AreaScope& scope, const MainAreaParts& parts);

}  // namespace ts::ui
