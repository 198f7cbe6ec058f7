#pragma once
// The page tool named by the "quick" launch option: "select", "hand",
// "measure-area", "stamp-SignHere", "custom-stamp-0", "field-text",
// "fill-check", "highlight", ... and the name of a page tool in that form.
#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

#include "ui/canvas/page_tool.hpp"

namespace ts::ui {

std::expected<PageTool, std::string> parse_quick_tool(std::string_view value,
                                                      std::size_t custom_stamps);

// The tool's name as the option takes it, stamps in lower case
// ("stamp-signhere"); "none" when Read mode has dropped the tool.
std::string quick_tool_name(PageTool tool);

}  // namespace ts::ui
