/*
 * Accepts the rail's facts and draws nothing, whatever they hold.
 */
#include "ui/standins/chrome.hpp"

namespace ts::ui {

void show_tool_rail(const RailFacts&) {}

}  // namespace ts::ui
