#pragma once
// Stand-in for the window chrome's tool rail until it lands: an empty rail.
namespace ts::ui {

struct RailFacts;

void show_tool_rail(const RailFacts& facts);

}  // namespace ts::ui
