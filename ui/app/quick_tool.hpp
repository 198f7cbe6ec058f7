#pragma once
// The page tool named by the "quick" launch option: "select", "hand",
// "measure-area", "stamp-SignHere", "custom-stamp-0", "field-text",
// "fill-check", "highlight", ...
#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

#include "ui/canvas/page_tool.hpp"

namespace ts::ui {

std::expected<PageTool, std::string> parse_quick_tool(std::string_view value,
                                                      std::size_t custom_stamps);

}  // namespace ts::ui
