#pragma once
// The pages an entry's page-range text takes: the count and first page the
// view asks for every frame (cached in the entry), and the full list.
#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "ui/combine_ui/combine_state.hpp"

namespace ts::ui {

// Blank text: every page. Errors: the parser's text, or "No pages selected".
PageSelection page_selection(CombineEntry& entry);
// 0-based, in the text's order with repeats kept.
std::expected<std::vector<std::uint64_t>, std::string> taken_page_list(const CombineEntry& entry);

}  // namespace ts::ui
