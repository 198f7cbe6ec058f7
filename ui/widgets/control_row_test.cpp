#include "ui/widgets/control_row.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "ui/i18n/languages.hpp"
#include "ui/theme/testing/widget_frame.hpp"

namespace ts::ui {
namespace {

struct Control {
    float width;
    float height;           // 0: the frame height
    float spacing = -1.0f;  // before it: the item spacing where negative
};

// Draws the controls as plain boxes in a row starting 10 points into the
// line; their top-left corners.
std::vector<ImVec2> corners(testing::WidgetFrame& frame, std::string_view language,
                            const std::vector<Control>& controls,
                            RowWrap wrap = RowWrap::UnderSecond) {
    set_current_language(*find_language(language));
    std::vector<ImVec2> at;
    frame.frame([&] {
        ImGui::SetCursorPosX(ImGui::GetCursorPosX() + 10.0f);
        ControlRow row(-1.0f, wrap);
        for (const Control& control : controls) {
            row.place(control.width, control.height, control.spacing);
            const float height = control.height > 0.0f ? control.height : ImGui::GetFrameHeight();
            ImGui::Dummy(ImVec2(control.width, height));
            at.push_back(ImGui::GetItemRectMin());
        }
    });
    set_current_language(LANGUAGES[0]);
    return at;
}

TEST(ControlRow, PlacesControlsInTheReadingDirection) {
    testing::WidgetFrame frame;
    const ImGuiStyle& style = ImGui::GetStyle();
    const float gap = style.ItemSpacing.x;
    const float left = style.WindowPadding.x + 10.0f;
    const float right = 800.0f - style.WindowPadding.x;
    const float top = style.WindowPadding.y;
    const float row = ImGui::GetFrameHeight();
    const float small = row - 6.0f;  // lowered by 3 to the row's middle
    struct Case {
        const char* language;
        std::vector<Control> controls;  // a label first, then its controls
        std::vector<ImVec2> expected;
    };
    const Case cases[] = {
        {"en",
         {{100, 0}, {40, small}, {60, 0}},
         {{left, top}, {left + 100 + gap, top + 3}, {left + 140 + 2 * gap, top}}},
        // The label at the right edge, each control to the left of the one
        // before it.
        {"ar",
         {{100, 0}, {40, small}, {60, 0}},
         {{right - 100, top}, {right - 140 - gap, top + 3}, {right - 200 - 2 * gap, top}}},
        // Taller than the row: never raised above its top.
        {"ar", {{50, row + 10}}, {{right - 50, top}}},
        // A wider space before a control, in either direction; the first
        // control's own space counts for nothing.
        {"en",
         {{100, 0, 30}, {40, 0, 16}, {60, 0}},
         {{left, top}, {left + 100 + 16, top}, {left + 140 + 16 + gap, top}}},
        {"ar",
         {{100, 0, 30}, {40, 0, 16}, {60, 0}},
         {{right - 100, top}, {right - 140 - 16, top}, {right - 200 - 16 - gap, top}}},
        // German reads left to right like English.
        {"de", {{30, 0}, {30, 0}}, {{left, top}, {left + 30 + gap, top}}},
        // A control that would pass the far edge starts a line below, under
        // the label's first control; the label's own first control never
        // leaves its line.
        {"en",
         {{100, 0}, {300, 0}, {300, 0}, {300, 0}, {200, 0}},
         {{left, top},
          {left + 100 + gap, top},
          {left + 400 + 2 * gap, top},
          {left + 100 + gap, top + row + style.ItemSpacing.y},
          {left + 400 + 2 * gap, top + row + style.ItemSpacing.y}}},
        {"ar",
         {{100, 0}, {300, 0}, {300, 0}, {300, 0}},
         {{right - 100, top},
          {right - 400 - gap, top},
          {right - 700 - 2 * gap, top},
          {right - 400 - gap, top + row + style.ItemSpacing.y}}},
        {"en", {{100, 0}, {900, 0}}, {{left, top}, {left + 100 + gap, top}}},
    };
    for (const Case& c : cases) {
        const std::vector<ImVec2> at = corners(frame, c.language, c.controls);
        ASSERT_EQ(at.size(), c.expected.size()) << c.language;
        for (std::size_t i = 0; i < at.size(); ++i) {
            EXPECT_FLOAT_EQ(at[i].x, c.expected[i].x) << c.language << " control " << i;
            EXPECT_FLOAT_EQ(at[i].y, c.expected[i].y) << c.language << " control " << i;
        }
    }
}

// A sentence with fields in it wraps at its start, from its second control.
TEST(ControlRow, ASentenceWrapsAtItsStart) {
    testing::WidgetFrame frame;
    const ImGuiStyle& style = ImGui::GetStyle();
    const float left = style.WindowPadding.x + 10.0f;
    const float below = style.WindowPadding.y + ImGui::GetFrameHeight() + style.ItemSpacing.y;
    const std::vector<ImVec2> at =
        corners(frame, "en", {{300, 0}, {300, 0}, {300, 0}}, RowWrap::AtStart);
    ASSERT_EQ(at.size(), 3u);
    EXPECT_FLOAT_EQ(at[2].x, left);
    EXPECT_FLOAT_EQ(at[2].y, below);
    const std::vector<ImVec2> wide = corners(frame, "en", {{100, 0}, {900, 0}}, RowWrap::AtStart);
    ASSERT_EQ(wide.size(), 2u);
    EXPECT_FLOAT_EQ(wide[1].x, left);
    EXPECT_FLOAT_EQ(wide[1].y, below);
}

TEST(ControlRow, RoomIsWhatTheLineHasLeft) {
    testing::WidgetFrame frame;
    const ImGuiStyle& style = ImGui::GetStyle();
    const float width = 800.0f - 2 * style.WindowPadding.x;
    for (const char* language : {"en", "ar"}) {
        set_current_language(*find_language(language));
        std::vector<float> rooms;
        frame.frame([&] {
            ControlRow row;
            rooms.push_back(row.room());
            row.place(100);
            ImGui::Dummy(ImVec2(100, ImGui::GetFrameHeight()));
            rooms.push_back(row.room());
            rooms.push_back(row.room(30));
        });
        set_current_language(LANGUAGES[0]);
        ASSERT_EQ(rooms.size(), 3u);
        EXPECT_FLOAT_EQ(rooms[0], width) << language;
        EXPECT_FLOAT_EQ(rooms[1], width - 100 - style.ItemSpacing.x) << language;
        EXPECT_FLOAT_EQ(rooms[2], width - 130) << language;
    }
}

// A row whose width follows its content (a table column, a window fitting
// its content) keeps its controls on one line, past the edge.
TEST(ControlRow, ARowThatDoesNotWrapKeepsOneLine) {
    testing::WidgetFrame frame;
    const std::vector<ImVec2> at =
        corners(frame, "en", {{100, 0}, {300, 0}, {300, 0}, {300, 0}}, RowWrap::No);
    ASSERT_EQ(at.size(), 4u);
    EXPECT_FLOAT_EQ(at[3].y, at[0].y);
    EXPECT_FLOAT_EQ(at[3].x, at[2].x + 300 + ImGui::GetStyle().ItemSpacing.x);
}

// A sentence with fields: its pieces and fields in the sentence's order,
// whichever that is, the first piece as the lead control's label, and a
// name that is no field left in the text.
TEST(SentenceControls, PiecesAndFieldsFollowTheSentencesOrder) {
    testing::WidgetFrame frame;
    frame.frame([] {
        const SentenceField fields[] = {{"from", {11.0f, [] {}}}, {"to", {22.0f, [] {}}}};
        const struct {
            std::string_view sentence;
            std::vector<float> widths;  // 0: a label of text
            std::string_view lead;
        } cases[] = {
            {"Pages from {from} to {to} of 12", {1.0f, 11.0f, 0.0f, 22.0f, 0.0f}, "Pages from"},
            // A language whose grammar puts the last page first.
            {"{to} bis {from} Seiten", {1.0f, 22.0f, 0.0f, 11.0f, 0.0f}, ""},
            {"From {from} of {count}", {1.0f, 11.0f, 0.0f}, "From"},
        };
        for (const auto& c : cases) {
            std::string_view lead = "(none)";
            const std::vector<RowControl> row =
                sentence_controls(c.sentence, fields, [&](std::string_view text) {
                    lead = text;
                    return RowControl{1.0f, [] {}};
                });
            ASSERT_EQ(row.size(), c.widths.size()) << c.sentence;
            for (std::size_t i = 0; i < row.size(); ++i) {
                if (c.widths[i] == 0.0f) {
                    EXPECT_GT(row[i].width, 1.0f) << c.sentence << " " << i << ": a label";
                } else {
                    EXPECT_EQ(row[i].width, c.widths[i]) << c.sentence << " " << i;
                }
            }
            EXPECT_EQ(lead, c.lead) << c.sentence;
        }
        // "of {count}" stays text: its width is the text's.
        const std::vector<RowControl> row = sentence_controls("{from} of {count}", fields);
        ASSERT_EQ(row.size(), 2u);
        EXPECT_FLOAT_EQ(row[1].width, label_width("of {count}"));
    });
}

}  // namespace
}  // namespace ts::ui
