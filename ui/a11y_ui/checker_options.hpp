#pragma once
// The Accessibility Checker Options dialog: the titled sections (shared with
// the Recognize Text options), the report option, the page range, the rules
// by category, and the dialog body with its footer. Every choice is written
// straight into the choices record.
#include <cstdint>
#include <functional>
#include <set>
#include <string_view>

#include "ui/a11y_ui/checker_state.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

// A semibold heading of 13 points above a frame in the palette's hover grey
// (corners of 6, an inner margin of 10) that takes the available width and
// holds what `body` draws, then 8 points of space; the height used.
float a11y_titled_section(const ThemePalette& palette, std::string_view title,
                          const std::function<void()>& body);

void create_report_option(bool& checker_create_report);

// "All pages in document" / "Pages from" [from] "to" [to]; the fields are
// greyed while all pages are chosen and keep their values.
void checker_page_range_row(bool& checker_all_pages, std::uint64_t& checker_from_page,
                            std::uint64_t& checker_to_page, std::uint64_t page_count);

// The category chooser, the rules of that category and Select All / Clear
// All, which change only the rules of the category shown.
void show_checker_rule_options(std::set<std::uint8_t>& checker_rules,
                               std::uint8_t& checker_category);

// Brings the range within 1 <= from <= to <= max(page count, 1), 0 counting as 1.
void clamp_page_range(std::uint64_t& from, std::uint64_t& to, std::uint64_t page_count);

// The dialog's contents for the active document's page count (0 without
// one): both buttons close; true in the frame "Start Checking" is clicked.
bool accessibility_options_body(CheckerChoices& choices, std::uint64_t page_count,
                                DialogFrame& frame, const ThemePalette& palette);

}  // namespace ts::ui
