/*
 * Runs the buttons in off-screen frames and checks what comes out at several levels: the claimed
 * rectangles, the pure colour functions, rendered pixels, the textured quads of the icons and the
 * recorded widgets. Widgets are called inside a frame callback, and their responses are copied out
 * and checked once the frame has ended. Clicks are simulated by setting the mouse state in ImGui's
 * IO between frames.
 */
#include "ui/widgets/buttons.hpp"

#include <gtest/gtest.h>

#include "ui/testing/recorded_widgets.hpp"
#include "ui/theme/icons.hpp"
#include "ui/theme/testing/widget_frame.hpp"
#include "ui/toolkit/widget_tree.hpp"
#include "ui/widgets/text_fit.hpp"

namespace ts::ui {
namespace {

using testing::WidgetFrame;

// Draws the buttons together in one frame and compares their sizes with the measured text plus
// each kind's fixed padding.
TEST(DialogButton, SizesFollowTheLabel) {
    WidgetFrame ui;
    Response empty, ok, wide, flat, flat_empty;
    float ok_width = 0;
    ui.frame([&] {
        empty = dialog_button("", false);
        ok = dialog_button("Cancel", true);
        // Repeats the dialog font's size and family, since the constant is private to buttons.cpp;
        // a change there has to be made here too.
        ok_width = text_width("Cancel", {12.5f, FontFamily::Medium});
        // These two share their labels with the first two: ids of their own.
        ImGui::PushID("wide");
        wide = wide_icon_button("globe", "Cancel", false);
        ImGui::PopID();
        flat = icon_text_button("folder", "Browse\u2026", 30);
        ImGui::PushID("flat empty");
        flat_empty = icon_text_button("plus", "", 30);
        ImGui::PopID();
    });
    // With no text, the padding alone remains, which pins the fixed part of the width exactly.
    EXPECT_EQ(empty.rect.GetWidth(), 26.0f);
    EXPECT_EQ(empty.rect.GetHeight(), 28.0f);
    EXPECT_FLOAT_EQ(ok.rect.GetWidth(), ok_width + 26.0f);
    EXPECT_FLOAT_EQ(wide.rect.GetWidth(), ok_width + 46.0f);
    EXPECT_EQ(wide.rect.GetHeight(), 30.0f);
    EXPECT_EQ(flat.rect.GetHeight(), 30.0f);
    EXPECT_EQ(flat_empty.rect.GetWidth(), 38.0f);
    // The icon square of the empty icon-text button still sits 6 in.
    bool found = false;
    // Other icons are painted in the same frame, so the right one is picked by its overlap with
    // the button. The expected centre is the 6-point inset plus half of the 18-point square.
    for (const auto& quad : ui.textured_quads()) {
        if (quad.rect.Overlaps(flat_empty.rect)) {
            EXPECT_NEAR(quad.rect.GetCenter().x, flat_empty.rect.Min.x + 6 + 9, 0.6f);
            found = true;
        }
    }
    // Without this, a frame that painted no icon over the button would pass, as the loop would
    // have checked nothing.
    EXPECT_TRUE(found);
}

// Needs no frame, as the colours are computed from the palette and the animation values alone. The
// cases sit at 0 and 1, where a blend equals one of its two ends, so they can be compared exactly.
TEST(DialogButton, Colours) {
    const ThemePalette& p = light_palette();
    struct Case {
        bool primary;
        float hover, down;
        ButtonColors expected;
    };
    // The last row has hover and press both at 1 and expects the pressed colour, which fixes the
    // order of the two blends.
    const Case cases[] = {
        {true, 0, 0, {p.accent, {255, 255, 255, 255}, false}},
        {true, 1, 0, {p.accent_text, {255, 255, 255, 255}, false}},
        {true, 0, 1, {pressed_accent(p.accent), {255, 255, 255, 255}, false}},
        {false, 0, 0, {p.window_bg, p.text_primary, true}},
        {false, 1, 0, {p.hover_bg, p.text_primary, true}},
        {false, 1, 1, {p.active_bg, p.text_primary, true}},
    };
    for (const Case& c : cases) {
        const ButtonColors got = dialog_button_colors(p, c.primary, c.hover, c.down);
        EXPECT_EQ(got.fill, c.expected.fill) << c.primary << c.hover << c.down;
        EXPECT_EQ(got.label, c.expected.label);
        EXPECT_EQ(got.border, c.expected.border);
    }
    // 78 % of each channel; alpha 255 stays 255 (255 * 0.78 + 56.1 = 255).
    EXPECT_EQ(pressed_accent({100, 200, 50, 255}), (Color32{78, 156, 39, 255}));
}

TEST(ToggleTextButton, SelectingWidensForTheSemiboldLabel) {
    WidgetFrame ui;
    Response plain, selected;
    ui.frame([&] {
        plain = toggle_text_button("Appearance", false);
        // Both buttons carry the same label and would otherwise share one id.
        ImGui::PushID(2);
        selected = toggle_text_button("Appearance", true);
        ImGui::PopID();
    });
    EXPECT_EQ(plain.rect.GetHeight(), 48.0f);
    EXPECT_GT(selected.rect.GetWidth(), plain.rect.GetWidth());
}

// Reads two pixels of the rendered frame. Nothing points at or presses the button, so its
// animation is at rest.
TEST(ToggleTextButton, SelectedShowsUnderlineButNoBackgroundAtRest) {
    WidgetFrame ui;
    Response r;
    ui.frame([&] {
        ImGui::SetCursorScreenPos(ImVec2(20, 20));
        r = toggle_text_button("General", true);
    });
    const ThemePalette p = theme_palette(ui.context());
    const testing::Image picture = ui.picture();
    // 12 points in is past the underline's left end, which starts at 10.
    const int x = static_cast<int>(r.rect.Min.x) + 12;
    // The underline fills the last two rows of the button, and this is the lower one.
    const std::uint8_t* underline = picture.at(x, static_cast<int>(r.rect.Max.y) - 1);
    // Alpha is set to 255 by hand, so the comparison is about the three colour channels.
    EXPECT_EQ((Color32{underline[0], underline[1], underline[2], 255}), p.accent);
    // 12 rows down lies inside the background area, which starts at 9, yet above the label centred
    // in the 48 points. A painted background would show here.
    const std::uint8_t* background = picture.at(x, static_cast<int>(r.rect.Min.y) + 12);
    EXPECT_EQ((Color32{background[0], background[1], background[2], 255}), p.window_bg);
}

// The icon comes from the icon set by name ("square" for a name it lacks);
// a click counts only while the entry is enabled, and a disabled one dims.
TEST(IconLabelMenuEntry, ShowsItsIconAndClicksOnlyWhileEnabled) {
    const struct {
        bool enabled;
        const char* icon;
        const char* shown;
    } cases[] = {
        {true, "rotate-ccw", "rotate-ccw"},
        {false, "rotate-cw", "rotate-cw"},
        {true, "no-such-icon", "square"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.icon);
        WidgetFrame ui;
        // Draws the expected icon by itself, at the 17-point size the button uses, to learn which
        // texture the entry should show.
        ui.frame([&] { icon_image(ImRect(0, 0, 18, 18), c.shown, 17.0f, {255, 255, 255, 255}); });
        const ImTextureID expected = ui.textured_quads().at(0).texture;
        const ImVec2 at(20, 20);
        int clicks = 0;
        // The button state is set before the frame starts, so that frame's input handling sees it.
        const auto draw = [&](bool down) {
            ImGui::GetIO().MouseDown[0] = down;
            ui.frame([&] {
                ImGui::SetCursorScreenPos(at);
                clicks += icon_label_menu_entry(c.enabled, c.icon, "Rotate clockwise");
            });
        };
        draw(false);
        const std::vector<testing::TexturedQuad> quads = ui.textured_quads();
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(quads[0].texture, expected);
        // The shift leaves the alpha byte of the packed colour; below 255 means the icon was
        // dimmed.
        EXPECT_EQ(quads[0].color >> IM_COL32_A_SHIFT < 255u, !c.enabled) << "dimmed when disabled";
        // 10 points right of the icon lands on the label, which shows that the text is part of the
        // clickable area as well.
        ImGui::GetIO().MousePos = ImVec2(quads[0].rect.Max.x + 10.0f, quads[0].rect.GetCenter().y);
        // One frame to hover, one to press and one to release. The clicks are summed over the
        // frames, so an entry reporting both the press and the release would fail with 2.
        draw(false);
        draw(true);
        draw(false);
        EXPECT_EQ(clicks, c.enabled ? 1 : 0);
    }
}

// Tabs that pass the width they have are narrowed, the widest first, each
// keeping its whole label for the pointer and the automation tree.
TEST(ToggleTextTabs, NarrowTheWidestWhereTheyPassTheirWidth) {
    WidgetFrame ui(false, {360.0f, 200.0f});
    const std::string_view labels[] = {"General", "Appearance and borders of the field", "Options",
                                       "Calculate"};
    std::vector<ImRect> tabs;
    const auto draw = [&](std::size_t selected) {
        tabs.clear();
        ui.frame([&] {
            toggle_text_tabs(labels, selected);
            // The last item of the frame is the last tab, so this one rectangle tells where the
            // strip ends.
            tabs.push_back(ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()));
        });
    };
    draw(0);
    ASSERT_EQ(tabs.size(), 1u);
    const float edge = 360.0f - ImGui::GetStyle().WindowPadding.x;
    EXPECT_LE(tabs.back().Max.x, edge + 0.5f) << "the last tab ends inside the window";

    // Each tab's own width: the short ones keep theirs, the long one is cut.
    const testing::RecordedWidgets shown = testing::recorded_widgets(
        ui.context(), [&] { ui.frame([&] { toggle_text_tabs(labels, 0); }); });
    // The first tab is selected and therefore measured in semibold; the long one is not, hence the
    // medium font below.
    const WidgetNode* general = shown.only(WidgetRole::Button, "General");
    // Found by its whole label although its drawn text is cut.
    const WidgetNode* appearance =
        shown.only(WidgetRole::Button, "Appearance and borders of the field");
    ASSERT_TRUE(general && appearance && general->bounds && appearance->bounds);
    EXPECT_NEAR(general->bounds->x1 - general->bounds->x0,
                text_width("General", {13.5f, FontFamily::SemiBold}) + 22.0f, 0.5f);
    EXPECT_LT(appearance->bounds->x1 - appearance->bounds->x0,
              text_width(labels[1], {13.5f, FontFamily::Medium}) + 22.0f);

    // Where they fit, nothing is cut.
    WidgetFrame wide(false, {1200.0f, 200.0f});
    const testing::RecordedWidgets roomy = testing::recorded_widgets(
        wide.context(), [&] { wide.frame([&] { toggle_text_tabs(labels, 1); }); });
    const WidgetNode* whole = roomy.only(WidgetRole::Button, "Appearance and borders of the field");
    ASSERT_TRUE(whole && whole->bounds);
    EXPECT_NEAR(whole->bounds->x1 - whole->bounds->x0,
                text_width(labels[1], {13.5f, FontFamily::SemiBold}) + 22.0f, 0.5f);
}

}  // namespace
}  // namespace ts::ui
