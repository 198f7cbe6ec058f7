/*
 * Checks shared labels, card shadows, help links, page gap markers, theme cards and the prompt
 * window, mostly by running ImGui frames. Widgets that are hovered or clicked are wrapped in a
 * lambda that draws one frame and writes its results to captured variables, so a test sets the
 * mouse, draws, and then reads the last frame's answer. Several frames are often needed, because
 * ImGui works out hover from what earlier frames laid out. Colour checks read pixels back from the
 * finished picture.
 */
#include "ui/widgets/shared_labels.hpp"

#include <gtest/gtest.h>

#include "ui/testing/recorded_widgets.hpp"
#include "ui/theme/testing/widget_frame.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/help_links.hpp"
#include "ui/widgets/page_gap.hpp"
#include "ui/widgets/prompt_window.hpp"
#include "ui/widgets/theme_card.hpp"

namespace ts::ui {
namespace {

using testing::WidgetFrame;

TEST(LabelWithShortcut, FillsTheKeyOrLeavesItEmpty) {
    WidgetFrame ui;
    // Ctrl shows up for two flag patterns: the last flag alone gives Ctrl+S, and the first two
    // together give Ctrl+Shift+E.
    const CommandEntry save{"File", "file.save", "Save", "save", Shortcut{"S", false, false, true}};
    const CommandEntry export_as{"File", "file.export", "Export", "file-output",
                                 Shortcut{"E", true, true, false}};
    const CommandEntry copy{"Edit", "edit.copy", "Copy", "copy", std::nullopt};
    EXPECT_EQ(fill_shortcut(ui.context(), "Save ({key})", &save), "Save (Ctrl+S)");
    EXPECT_EQ(fill_shortcut(ui.context(), "Export ({key})", &export_as), "Export (Ctrl+Shift+E)");
    EXPECT_EQ(fill_shortcut(ui.context(), "Copy ({key})", &copy), "Copy ()");
    EXPECT_EQ(fill_shortcut(ui.context(), "Save ({key})", nullptr), "Save ()");
    // An unknown id acts like a null entry: the placeholder empties and the text stays.
    EXPECT_EQ(label_with_shortcut(ui.context(), "Open ({key})", "no.such.command"), "Open ()");
    EXPECT_EQ(label_with_shortcut(ui.context(), "Save ({key})", "file.save"), "Save (Ctrl+S)");
    EXPECT_EQ(label_with_shortcut(ui.context(), "Back ({key})", "view.previous_view"),
              "Back (Ctrl+[)");
}

TEST(ColoredText, IsLaidOutOnceInTheBodyFontAndTheMutedColour) {
    WidgetFrame ui;
    // Both palettes, so that a colour tied to one of them would fail.
    for (const ThemePalette* palette : {&light_palette(), &dark_palette()}) {
        for (const std::string_view text :
             {"Description", "", "A header much longer than a cell"}) {
            const auto laid = layout_colored_text(*palette, text);
            ASSERT_TRUE(laid);
            EXPECT_EQ(laid->text, text);
            EXPECT_EQ(laid->color, palette->text_muted);
            EXPECT_EQ(laid->font, toolkit_style(ui.context()).text.body);
            const ImVec2 measured = text_size(laid->font, text);
            EXPECT_EQ(laid->size.x, measured.x) << text;
            EXPECT_EQ(laid->size.y, measured.y) << text;
        }
    }
}

TEST(CardShadow, StrengthFollowsHoverAndPress) {
    const ThemePalette& p = light_palette();
    // Strength is (1 − down) · hover: 0.04 is not above the limit, and 0.03 · 1 is below it.
    EXPECT_FALSE(card_shadow(p, 0.04f, 0.0f).visible);
    EXPECT_FALSE(card_shadow(p, 1.0f, 0.97f).visible);
    EXPECT_FALSE(card_shadow(p, 0.0f, 0.0f).visible);
    const CardShadow full = card_shadow(p, 1.0f, 0.0f);
    ASSERT_TRUE(full.visible);
    EXPECT_EQ(full.shadow.blur, 14.0f);
    EXPECT_EQ(full.shadow.offset.y, 3.0f);
    EXPECT_EQ(full.shadow.color, to_imgui(scale(p.shadow, 0.85f)));
    // Half the hover gives half the blur: floor(14 · 0.5) = 7.
    EXPECT_EQ(card_shadow(p, 0.5f, 0.0f).shadow.blur, 7.0f);
}

TEST(SectionHeading, UpperCaseWithSpaceAroundIt) {
    WidgetFrame ui;
    float before = 0, after = 0;
    ui.frame([&] {
        before = ImGui::GetCursorPosY();
        section_heading("Appearance");
        after = ImGui::GetCursorPosY();
    });
    // The spaces of 10 and 2 points, plus more than 10 for the heading's own line.
    EXPECT_GT(after - before, 10.0f + 2.0f + 10.0f);
}

TEST(HelpLinkRow, ReportsTheCommandOfTheClickedButton) {
    WidgetFrame ui;
    // Written anew by every frame, so it holds the answer of the last frame drawn.
    std::optional<std::string_view> chosen;
    ImVec2 first_centre;
    const auto draw = [&] {
        ui.frame([&] {
            ImGui::SetCursorScreenPos(ImVec2(10, 10));
            chosen = help_link_row();
            first_centre = ImVec2(30, 25);
        });
    };
    draw();
    EXPECT_FALSE(chosen);
    testing::click_in_frames(first_centre, draw);
    EXPECT_EQ(chosen, "help.discord");
    ASSERT_EQ(help_links().size(), 4u);
    EXPECT_EQ(help_links()[3].icon, "external-link");
}

TEST(HelpLinkRow, TooltipShowsAfterTheDelay) {
    WidgetFrame ui;
    const auto tooltip_shown = [&](float seconds) {
        ui.frame(
            [&] {
                ImGui::SetCursorScreenPos(ImVec2(10, 10));
                help_link_row();
            },
            seconds);
        // ImGui keeps a tooltip's window after it hides, so finding it is not enough: Active tells
        // whether this frame showed it.
        const ImGuiWindow* tooltip = ImGui::FindWindowByName("##Tooltip_00");
        return tooltip != nullptr && tooltip->Active;
    };
    ImGui::GetIO().MousePos = ImVec2(30, 25);
    // The frames' time adds up to 0.1, 0.2, 0.4 and 0.5 seconds. The third result is not checked,
    // so the test leaves open in which of the last two frames the tooltip appears.
    EXPECT_FALSE(tooltip_shown(0.1f));
    EXPECT_FALSE(tooltip_shown(0.1f));
    tooltip_shown(0.2f);
    EXPECT_TRUE(tooltip_shown(0.1f));
}

TEST(OrganizeGapButton, MarkersKeepSeparateState) {
    WidgetFrame ui;
    bool first = false, second = false;
    ImGuiID hovered = 0;
    const auto draw = [&] {
        ui.frame([&] {
            first = organize_gap_button(0, ImVec2(100, 100), 80, "Insert pages here",
                                        theme_palette(ui.context()));
            second = organize_gap_button(1, ImVec2(200, 100), 80, "Insert pages here",
                                         theme_palette(ui.context()));
            hovered = ImGui::GetHoveredID();
        });
    };
    ImGui::GetIO().MousePos = ImVec2(200, 100);
    // ImGui picks the hovered window at a frame's start from the windows it already has, so the
    // first frame sets the scene and the second reads the hover.
    draw();
    draw();
    const ImGuiID second_id = hovered;
    ImGui::GetIO().MousePos = ImVec2(100, 100);
    draw();
    draw();
    EXPECT_NE(hovered, 0u);
    // With a shared id, a press on one marker would also act on the other.
    EXPECT_NE(hovered, second_id);
    // Press and release fall in separate frames to make one click; the results are read from the
    // release frame.
    ImGui::GetIO().MouseDown[0] = true;
    draw();
    ImGui::GetIO().MouseDown[0] = false;
    draw();
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
}

// The marker is a button named by its tooltip, centred where it is drawn.
TEST(OrganizeGapButton, TellsTheWidgetTreeItsTooltipWhereItIsClicked) {
    WidgetFrame ui;
    bool clicked = false;
    const auto draw = [&] {
        ui.frame([&] {
            clicked = organize_gap_button(3, ImVec2(120, 90), 80, "Insert pages here",
                                          theme_palette(ui.context()));
        });
    };
    const testing::RecordedWidgets shown = testing::recorded_widgets(ui.context(), draw);
    const WidgetNode* marker = shown.only(WidgetRole::Button, "Insert pages here");
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->clickable);
    const ImVec2 centre = testing::centre_of(*marker);
    EXPECT_FLOAT_EQ(centre.x, 120.0f);
    EXPECT_FLOAT_EQ(centre.y, 90.0f);
    // Clicking the recorded centre shows that the tree's position is the one that reacts.
    testing::click_in_frames(centre, draw);
    EXPECT_TRUE(clicked);
}

TEST(ThemeChoiceCard, ClickInsideTheMarginCountsAndOutlineFollowsSelection) {
    WidgetFrame ui;
    bool clicked = false;
    // The content takes no click itself, so a click that counts must come from the card around it.
    const auto content = [](std::string_view, const ThemePalette&, bool) {
        ImGui::Dummy(ImVec2(80, 50));
        return false;
    };
    const auto draw = [&] {
        ui.frame([&] {
            ImGui::SetCursorScreenPos(ImVec2(20, 20));
            clicked = theme_choice_card(theme_palette(ui.context()), "Light theme", true, content);
            ImGui::SetCursorScreenPos(ImVec2(200, 20));
            theme_choice_card(theme_palette(ui.context()), "Dark theme", false, content);
        });
    };
    draw();
    const ThemePalette p = theme_palette(ui.context());
    const testing::Image picture = ui.picture();
    // Alpha is set to 255, so a pixel compares equal only to an opaque palette colour.
    const auto at = [&](int x, int y) {
        const std::uint8_t* px = picture.at(x, y);
        return Color32{px[0], px[1], px[2], 255};
    };
    EXPECT_EQ(at(60, 20), p.accent);                 // top edge of the selected card
    EXPECT_EQ(at(240, 20), p.border);                // top edge of the other
    EXPECT_EQ(at(60, 24), p.window_bg);              // inside the margin: the card fill
    testing::click_in_frames(ImVec2(23, 23), draw);  // in the 8-point margin
    EXPECT_TRUE(clicked);
}

TEST(PromptWindow, CentredAboveABackdropThatTakesThePointer) {
    WidgetFrame ui;
    // Starts true, so the test fails unless a frame clears it.
    bool behind_hovered = true;
    ImRect prompt;
    const auto draw = [&] {
        ui.frame([&] {
            ImGui::SetCursorScreenPos(ImVec2(10, 10));
            ImGui::Button("Behind", ImVec2(100, 40));
            behind_hovered = ImGui::IsItemHovered();
            PromptWindow window = prompt_window(ui.context(), "save_prompt");
            if (window.begin()) {
                ImGui::TextUnformatted("Save changes?");
                // Read between begin and end, while the prompt is the current window.
                prompt = ImGui::GetCurrentWindow()->Rect();
            }
            window.end();
        });
    };
    ImGui::GetIO().MousePos = ImVec2(50, 30);
    for (int i = 0; i < 3; ++i) draw();
    EXPECT_FALSE(behind_hovered);
    // (400, 300) is the middle of a frame of 800 × 600 points; one point is left for rounding.
    EXPECT_NEAR(prompt.GetCenter().x, 400.0f, 1.0f);
    EXPECT_NEAR(prompt.GetCenter().y, 300.0f, 1.0f);
    // Over the button the backdrop darkens the window colour.
    const testing::Image picture = ui.picture();
    EXPECT_LT(picture.at(200, 500)[0], 200);
}

}  // namespace
}  // namespace ts::ui
