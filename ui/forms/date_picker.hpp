#pragma once
// The calendar popup under a date form field being typed into: one month
// with its days, paged with "‹" and "›"; a clicked day comes back written
// in the field's date format.
#include <optional>
#include <string>
#include <string_view>

#include "engine/engine.hpp"
#include "ui/forms/calendar.hpp"

namespace ts::ui {

struct DocumentTab;

// The month names "January" to "December".
std::string_view month_name(std::int32_t month);

// The day grid inside the month grid: weekday names in the small text
// style, then the days of the month, today's in bold; a clicked day is
// written into `result`.
void calendar_grid_ui(int weekday_of_first, int days, const CalendarMonth& shown,
                      const std::optional<CalendarDate>& parsed, const CalendarDate& today,
                      std::string_view format, std::optional<std::string>& result);

// Draws the popup below the field (left edge, bottom edge on screen) for
// the tab's open draft; the chosen date text, or none. Without an open
// draft it does nothing.
std::optional<std::string> date_picker(DocumentTab& tab, float field_left, float field_bottom,
                                       std::string_view format, const CalendarDate& today);

}  // namespace ts::ui
