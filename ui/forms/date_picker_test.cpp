/*
 * Checks the calendar arithmetic directly, then the day grid and the whole popup in headless ImGui
 * frames. The popup tests share a fixture that holds a tab with an open draft, draws frames and
 * clicks at places worked out from the popup rectangle the picker recorded. State lives in the
 * draft between frames, so the tests steer the picker by changing its text or its remembered
 * month.
 */
#include "ui/forms/date_picker.hpp"

#include <gtest/gtest.h>

#include "ui/canvas/tab_state.hpp"
#include "ui/testing/recorded_widgets.hpp"
#include "ui/theme/testing/drawn_glyphs.hpp"
#include "ui/theme/testing/widget_frame.hpp"
#include "ui/toolkit/style.hpp"
#include "ui/toolkit/text.hpp"

namespace ts::ui {
namespace {

TEST(Calendar, WeekdayOfTheFirstAndDaysOfTheMonth) {
    struct Case {
        CalendarMonth month;
        int weekday, days;
    };
    // The cases cover leap and common years, century years with and without a leap day, and months
    // before 1970, where the day count is negative.
    const Case cases[] = {
        {{2024, 2}, 4, 29},                       // Thursday
        {{2023, 2}, 3, 28},                       // Wednesday
        {{1970, 1}, 4, 31}, {{1969, 12}, 1, 31},  // before the epoch
        {{2024, 9}, 0, 30},                       // starts on Sunday
        {{2024, 8}, 4, 31},                       // the 31st is a Saturday
        {{2000, 2}, 2, 29}, {{1900, 2}, 4, 28},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(first_weekday(c.month), c.weekday) << c.month.year << "-" << c.month.month;
        EXPECT_EQ(days_in_month(c.month), c.days) << c.month.year << "-" << c.month.month;
    }
    // 4 blank cells and 31 days make 35, exactly five weeks, so no blanks follow the 31st.
    EXPECT_EQ((first_weekday({2024, 8}) + days_in_month({2024, 8})) % 7, 0);
    EXPECT_EQ(previous_month({2024, 1}), (CalendarMonth{2023, 12}));
    EXPECT_EQ(next_month({2024, 12}), (CalendarMonth{2025, 1}));
    EXPECT_EQ(next_month({2024, 5}), (CalendarMonth{2024, 6}));
}

TEST(CalendarGrid, AMonthTakesTheRowsItsFirstWeekdayAndDaysNeed) {
    testing::WidgetFrame ui;
    const struct {
        CalendarMonth month;
        int weekday, day_rows;
    } cases[] = {
        {{2026, 2}, 0, 4},  // 28 days from a Sunday: exactly four rows
        {{2026, 8}, 6, 6},  // 31 days from a Saturday: the 30th and 31st on a sixth row
        {{2024, 2}, 4, 5},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(first_weekday(c.month), c.weekday) << c.month.month;
        // Stays -1 if the table never opens, which then fails the row check.
        int last_row = -1;
        std::optional<std::string> picked;
        ui.frame([&] {
            if (!ImGui::BeginTable("grid", 7)) return;
            calendar_grid_ui(first_weekday(c.month), days_in_month(c.month), c.month, std::nullopt,
                             {2026, 1, 1}, "mm/dd/yy", picked);
            // Rows count from 0 and the weekday names take row 0, so the last index equals the
            // number of day rows.
            last_row = ImGui::TableGetRowIndex();
            ImGui::EndTable();
        });
        EXPECT_EQ(last_row, c.day_rows) << "the weekday row, then the days of " << c.month.month;
        EXPECT_FALSE(picked);
    }
}

struct DatePickerFrames : ::testing::Test {
    testing::WidgetFrame ui;
    DocumentTab tab;
    // A fixed day keeps the results independent of the clock.
    const CalendarDate today{2024, 2, 10};
    std::optional<std::string> chosen;

    DatePickerFrames() {
        tab.document_id = 7;
        tab.field_draft = FieldDraft{};
    }
    void frame() {
        ui.frame([&] {
            // A click spans several frames and the picker returns the text in just one of them, so
            // it is kept here and not overwritten by later empty results.
            if (auto got = date_picker(tab, 40.0f, 60.0f, "mm/dd/yyyy", today)) chosen = got;
        });
    }
    // Reads what the last frame stored, so it needs a frame drawn before it.
    CalendarMonth shown() const {
        const DatePickerMemory& m = tab.field_draft->date_picker;
        return {m.year, m.month};
    }
    void click(ImVec2 at) {
        testing::click_in_frames(at, [&] { frame(); });
    }
    // The middle of a day's cell in the grid: seven columns of 26 points
    // with 4 points between, rows one line and 2 points high below the
    // header and the weekday row.
    ImVec2 cell(int row, int column) const {
        // The popup rectangle is known only once a frame has been drawn.
        const DatePickerMemory& m = tab.field_draft->date_picker;
        const ImGuiStyle& style = ImGui::GetStyle();
        const float line = ImGui::GetTextLineHeight() + 2.0f;
        // Row 0 is the first row of days; the added 1 steps over the weekday names.
        const float top = m.popup[1] + style.WindowPadding.y + ImGui::GetFrameHeight() +
                          style.ItemSpacing.y + line * static_cast<float>(row + 1);
        const float left = m.popup[0] + style.WindowPadding.x + 2.0f;
        return {left + 30.0f * static_cast<float>(column) + 13.0f, top + line / 2};
    }
};

TEST_F(DatePickerFrames, OpensOnTodayAndFollowsOnlyAChangedValidDate) {
    frame();
    EXPECT_EQ(shown(), (CalendarMonth{2024, 2}));
    // Refers into the open draft, so it shows each later frame's values.
    const DatePickerMemory& memory = tab.field_draft->date_picker;
    EXPECT_TRUE(memory.popup_set);
    EXPECT_FLOAT_EQ(memory.popup[0], 40.0f);
    // The field's bottom edge at 60 plus the gap of 2.
    EXPECT_FLOAT_EQ(memory.popup[1], 62.0f);

    tab.field_draft->text = "03/15/2025";
    frame();
    EXPECT_EQ(shown(), (CalendarMonth{2025, 3}));
    tab.field_draft->text = "04/3";  // half typed
    frame();
    EXPECT_EQ(shown(), (CalendarMonth{2025, 3}));
    // The unfinished text is remembered as seen although it moved nothing.
    EXPECT_EQ(memory.seen_text, "04/3");

    // Paging stays while the text does not change.
    tab.field_draft->date_picker.month = 12;
    // Writing the memory stands in for arrow clicks; the text is still "04/3", so the next frame
    // has no reason to leave this month.
    tab.field_draft->date_picker.year = 2024;
    frame();
    EXPECT_EQ(shown(), (CalendarMonth{2024, 12}));
}

// The click lands on cell 2 * 7 + 3 = 17, and with four blank cells before the 1st that is day 17
// - 4 + 1 = 14. The frames drawn first give the popup its place and size, which the click is aimed
// by.
TEST_F(DatePickerFrames, ADayClickGivesTheDateInTheFieldsFormat) {
    frame();
    frame();
    // February 2024 starts on Thursday: the 14th is a Wednesday in row 2.
    click(cell(2, 3));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, "02/14/2024");
}

// "‹" and "›" page through the months on either side of a strong title.
TEST_F(DatePickerFrames, TheHeaderPagesByMonthUnderAStrongTitle) {
    frame();
    frame();
    const FontId body = toolkit_style(ui.context()).text.body;
    const FontRef strong = font_for(ui.context(), semibold_font(body.size));
    const FontRef plain = font_for(ui.context(), body);
    // If both fonts were the same, the glyph checks below could not tell the title from the other
    // text.
    ASSERT_NE(strong.font, plain.font);
    // "February 2024": no weekday name or day number has a "b".
    EXPECT_FALSE(testing::drawn_glyphs(strong, 'b').empty());
    EXPECT_TRUE(testing::drawn_glyphs(plain, 'b').empty());
    for (const ImWchar arrow : {ImWchar(0x2039), ImWchar(0x203a)})
        EXPECT_EQ(testing::drawn_glyphs(plain, arrow).size(), 1u) << "the font has " << arrow;

    // Each step crosses a year end, so the year has to change along with the month.
    const struct {
        CalendarMonth from;
        const char* button;
        CalendarMonth to;
    } cases[] = {{{2024, 1}, "\u2039", {2023, 12}}, {{2024, 12}, "\u203a", {2025, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        tab.field_draft->date_picker.year = c.from.year;
        tab.field_draft->date_picker.month = c.from.month;
        // Recorded anew for each case, since the title's width moves the "›" button. The same
        // frame also draws the month just set.
        const auto widgets = testing::recorded_widgets(ui.context(), [&] { frame(); });
        const WidgetNode* button = widgets.only(WidgetRole::Button, c.button);
        ASSERT_TRUE(button && button->bounds);
        click(testing::centre_of(*button));
        EXPECT_EQ(shown(), c.to);
    }
}

TEST(DatePicker, NothingWithoutAnOpenDraft) {
    testing::WidgetFrame ui;
    DocumentTab tab;
    // Starts with a value, so the check fails if the picker is never called or returns a text.
    std::optional<std::string> got = "unset";
    ui.frame([&] { got = date_picker(tab, 0, 0, "mm/dd/yyyy", {2024, 1, 1}); });
    EXPECT_FALSE(got);
}

}  // namespace
}  // namespace ts::ui
