#pragma once
// Stand-in for the window chrome until it lands: the tab titles, an empty
// tab strip and an empty tool rail.
#include <cstddef>
#include <optional>
#include <string>

namespace ts::ui {

struct App;
struct RailFacts;
struct ThemePalette;

std::optional<std::string> tab_title(const App& app, std::size_t tab_index);
void show_tab_strip(App& app, float height, const ThemePalette& palette, float button_size);
void show_tool_rail(const RailFacts& facts);

}  // namespace ts::ui
