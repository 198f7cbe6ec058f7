/*
 * Draws the month popup for a tab's open field draft and returns the text of a clicked day. Each
 * frame it parses the draft, settles which month to show, lets the header arrows change it, draws
 * the grid and stores the month back in the draft's picker memory. That memory is what carries
 * paging and the last seen text from one frame to the next.
 */
#include "ui/forms/date_picker.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <array>
#include <string>

#include "forms/af_date.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/toolkit/font_id.hpp"
#include "ui/toolkit/sized_font.hpp"
#include "ui/toolkit/style.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/labels.hpp"

namespace ts::ui {

namespace {

constexpr std::array<std::string_view, 12> kMonths = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> kWeekdays = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};
constexpr float kDayWidth = 26.0f;
constexpr float kBelowField = 2.0f;

// "‹", "{month} {y}", "›".
void month_header(CalendarMonth& month) {
    // Runs before the title is built, so a step back shows in the title at once; the "›" below
    // changes the grid in this frame and the title in the next. The part after ## is only the
    // widget's id.
    if (ImGui::Button("\u2039##previous-month")) month = previous_month(month);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", imgui_label(tr("Previous month")).c_str());
    ImGui::SameLine();
    const std::string title = fill_placeholders(
        tr("{month} {y}"),
        {{"month", std::string(tr(month_name(month.month)))}, {"y", std::to_string(month.year)}});
    ImGui::AlignTextToFramePadding();
    strong_label(title);
    ImGui::SameLine();
    if (ImGui::Button("\u203a##next-month")) month = next_month(month);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", imgui_label(tr("Next month")).c_str());
}

}  // namespace

// Any number outside 1 to 12 gives an empty name instead of reading past the table.
std::string_view month_name(std::int32_t month) {
    return month >= 1 && month <= 12 ? kMonths[static_cast<std::size_t>(month - 1)]
                                     : std::string_view();
}

// Must be called inside an open table of seven columns. `result` is written only on a click, so
// otherwise the caller's value stays.
void calendar_grid_ui(int weekday_of_first, int days, const CalendarMonth& shown,
                      const std::optional<CalendarDate>& parsed, const CalendarDate& today,
                      std::string_view format, std::optional<std::string>& result) {
    {
        const SizedFont small(toolkit_style(ImGui::GetCurrentContext()).text.small);
        for (const std::string_view name : kWeekdays) {
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(imgui_text(tr_ctx("calendar weekday", name)).c_str());
        }
    }
    // Rounded up to whole weeks: a month of 29 days starting on Thursday gives (4 + 29 + 6) / 7 *
    // 7 = 35 cells.
    const int cells = (weekday_of_first + days + 6) / 7 * 7;
    for (int cell = 0; cell < cells; ++cell) {
        ImGui::TableNextColumn();
        const int day = cell - weekday_of_first + 1;
        // Blank cells before the 1st and after the last day have already taken their column, which
        // keeps the days under their weekdays.
        if (day < 1 || day > days) continue;
        const CalendarDate date{shown.year, shown.month, day};
        const std::string label = std::to_string(day);
        ImGui::PushID(day);
        bool picked = false;
        if (date == today) {
            const SizedFont bold(semibold_font(ImGui::GetFontSize()));
            picked = ImGui::Selectable(label.c_str(), parsed && *parsed == date, 0,
                                       ImVec2(kDayWidth, 0));
        } else {
            picked = ImGui::Selectable(label.c_str(), parsed && *parsed == date, 0,
                                       ImVec2(kDayWidth, 0));
        }
        if (picked) {
            result = forms::format_af_date({date.year, static_cast<std::uint32_t>(date.month),
                                            static_cast<std::uint32_t>(date.day), 0, 0, 0},
                                           format);
        }
        if (ImGui::IsItemHovered()) {
            // The month is looked up under its own context, so a language can use another form
            // inside a date than in the header.
            const std::string tip = fill_placeholders(
                tr("{month} {day}, {y}"),
                {{"month", std::string(tr_ctx("calendar date", month_name(shown.month)))},
                 {"day", label},
                 {"y", std::to_string(shown.year)}});
            ImGui::SetTooltip("%s", imgui_text(tip).c_str());
        }
        ImGui::PopID();
    }
}

std::optional<std::string> date_picker(DocumentTab& tab, float field_left, float field_bottom,
                                       std::string_view format, const CalendarDate& today) {
    if (!tab.field_draft) return std::nullopt;
    FieldDraft& draft = *tab.field_draft;
    DatePickerMemory& memory = draft.date_picker;
    std::optional<CalendarDate> parsed;
    // Text that doesn't parse in the field's format leaves no date, and then no day is
    // highlighted.
    if (const auto read = forms::parse_af_date(draft.text, format))
        parsed = CalendarDate{read->year, static_cast<std::int32_t>(read->month),
                              static_cast<std::int32_t>(read->day)};
    // Also true on the first frame, when no text has been seen yet.
    const bool changed = !memory.seen_text || *memory.seen_text != draft.text;
    // A first frame opens on the typed date, or on today without one. Later frames follow the text
    // only when it has just changed to a valid date; otherwise the remembered month stays, so
    // paging away from a typed date isn't undone by the next frame.
    CalendarMonth month{today.year, today.month};
    if (memory.month_set)
        month = parsed && changed ? CalendarMonth{parsed->year, parsed->month}
                                  : CalendarMonth{memory.year, memory.month};
    else if (parsed)
        month = {parsed->year, parsed->month};
    // Stored even when the text is not a date, so the same text doesn't count as a change again.
    if (changed) memory.seen_text = draft.text;

    std::optional<std::string> result;
    const std::string id = "date-picker" + std::to_string(tab.document_id);
    ImGui::SetNextWindowPos(ImVec2(field_left, field_bottom + kBelowField));
    // The popup must not take the focus when it appears, as the user is still typing in the field.
    // Auto-resize lets its height follow the number of weeks.
    constexpr ImGuiWindowFlags kFlags =
        ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
        ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
        ImGuiWindowFlags_NoNav;
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImGui::GetStyleColorVec4(ImGuiCol_PopupBg));
    if (ImGui::Begin(id.c_str(), nullptr, kFlags)) {
        // Without the focus the window isn't raised by itself, so it is brought in front of the
        // page on each drawn frame.
        ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
        month_header(month);
        ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(2.0f, 1.0f));
        const std::string grid = "date-grid" + std::to_string(tab.document_id);
        if (ImGui::BeginTable(grid.c_str(), 7, ImGuiTableFlags_SizingFixedFit)) {
            calendar_grid_ui(first_weekday(month), days_in_month(month), month, parsed, today,
                             format, result);
            ImGui::EndTable();
        }
        // Outside the table's branch, because the push happened whether or not the table opened.
        ImGui::PopStyleVar();
        const ImVec2 min = ImGui::GetWindowPos();
        const ImVec2 size = ImGui::GetWindowSize();
        // Left, top, right and bottom on screen, kept with the draft.
        memory.popup = {min.x, min.y, min.x + size.x, min.y + size.y};
        memory.popup_set = true;
    }
    // Dear ImGui needs End after every Begin, even one that returned false.
    ImGui::End();
    ImGui::PopStyleColor();
    // Saved after the header has run, so that an arrow click survives into the next frame.
    memory.month_set = true;
    memory.year = month.year;
    memory.month = month.month;
    return result;
}

}  // namespace ts::ui
