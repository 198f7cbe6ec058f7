/*
 * Tests the icon set, the rasteriser, the snapped icon drawing and the two buttons. Each drawing
 * test builds its own WidgetFrame, runs interface code in one or more frames, then inspects the
 * textured quads, the uploader's images and upload count, the rendered picture or the widget tree.
 * Pointer, key and scale settings go in before the frame that should see them, and tests of
 * presses or focus need several frames because that state carries over from one to the next.
 */
#include "ui/theme/icons.hpp"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "ui/theme/icon_table.hpp"
#include "ui/theme/icon_textures.hpp"
#include "ui/theme/palette.hpp"
#include "ui/theme/svg_raster.hpp"
#include "ui/theme/testing/widget_frame.hpp"
#include "ui/toolkit/key_events.hpp"
#include "ui/toolkit/keyboard_focus.hpp"
#include "ui/toolkit/widget_tree.hpp"

namespace ts::ui {
namespace {

using testing::WidgetFrame;

// Compares red, green and blue only. The bytes are promoted to int before subtracting, so 10
// against 12 gives -2 and not a wrapped value.
bool near_color(const std::uint8_t* px, Color32 c, int tolerance = 2) {
    return std::abs(px[0] - c.r) <= tolerance && std::abs(px[1] - c.g) <= tolerance &&
           std::abs(px[2] - c.b) <= tolerance;
}

// The icon count appears twice here and in the test's name; a change to the icon table has to
// update them together.
TEST(IconSet, HoldsThe186IconsPreparedWhite) {
    const dock::IconSet& set = load_icon_set();
    EXPECT_EQ(embedded::icon_table().size(), 186u);
    EXPECT_EQ(set.icons.size(), 186u);
    EXPECT_EQ(set.base, "bytes://icons/");
    EXPECT_EQ(set.fallback, "square");
    for (const auto& [name, bytes] : set.icons) {
        // The strokes must be plain white because drawing multiplies the texture by the tint; any
        // other colour would distort it.
        EXPECT_EQ(bytes->find("currentColor"), std::string::npos) << name;
        EXPECT_EQ(bytes->find("stroke-width=\"2\""), std::string::npos) << name;
        EXPECT_NE(bytes->find("stroke-width=\"1.75\""), std::string::npos) << name;
    }
    EXPECT_EQ(&load_icon_set(), &set);  // built once
}

TEST(IconSet, EveryIconRasterisesToVisibleWhiteStrokes) {
    for (const auto& [name, bytes] : load_icon_set().icons) {
        const auto pixels = rasterize_svg(*bytes, 20, 20);
        ASSERT_TRUE(pixels.has_value()) << name << ": " << pixels.error();
        int covered = 0;
        for (std::size_t i = 0; i < pixels->size(); i += 4) {
            if ((*pixels)[i + 3] == 0) continue;
            ++covered;
            // With premultiplied alpha a half-covered edge pixel would hold about 128 here, so
            // checking partly covered pixels tells the two forms apart.
            EXPECT_EQ((*pixels)[i], 255) << name;  // white, straight alpha
        }
        EXPECT_GT(covered, 0) << name;
    }
}

TEST(IconSet, RasteriserRefusesBadInput) {
    EXPECT_FALSE(rasterize_svg("<svg", 20, 20).has_value());
    EXPECT_FALSE(rasterize_svg("not svg at all", 20, 20).has_value());
    // A valid icon, so that only the width or height can be the reason for refusal.
    const std::string& x = *load_icon_set().icons.at("x");
    EXPECT_FALSE(rasterize_svg(x, 0, 20).has_value());
    EXPECT_FALSE(rasterize_svg(x, 20, 5000).has_value());
}

TEST(IconImage, SnapsToThePixelGridAndRasterisesAtThatSize) {
    struct Case {
        float scale;
        ImVec2 centre;
        float size;
        int pixels;
    };
    // In the third case the horizontal corners 42.25 and 58.25 become 84.5 and 116.5 pixels, which
    // round to 85 and 117: still 32 pixels, though both corners moved.
    const Case cases[] = {
        {1.5f, {100.0f, 100.0f}, 13.0f, 20},  // round(13 * 1.5)
        {1.0f, {100.0f, 100.0f}, 13.0f, 13},
        {2.0f, {50.25f, 60.75f}, 16.0f, 32},
        {1.25f, {40.0f, 40.0f}, 15.0f, 18},  // corners 32.8 and 47.2
    };
    for (const Case& c : cases) {
        WidgetFrame ui;
        ImGui::GetIO().DisplayFramebufferScale = ImVec2(c.scale, c.scale);
        ui.frame([&] {
            icon_image(ImRect(c.centre.x - 20, c.centre.y - 20, c.centre.x + 20, c.centre.y + 20),
                       "search", c.size, Color32{255, 255, 255, 255});
        });
        const auto quads = ui.textured_quads();
        ASSERT_EQ(quads.size(), 1u);
        const testing::Image* texture = ui.uploader().find(quads[0].texture);
        EXPECT_EQ(texture->width, c.pixels) << c.scale;
        EXPECT_EQ(texture->height, c.pixels) << c.scale;
        for (float corner : {quads[0].rect.Min.x, quads[0].rect.Min.y, quads[0].rect.Max.x}) {
            const float px = corner * c.scale;
            // Multiplying a corner by the scale gives its physical pixel, which has to be whole
            // apart from float error.
            EXPECT_NEAR(px, std::round(px), 1e-3) << c.scale;
        }
    }
}

TEST(IconImage, UnknownNameDrawsTheSquareAndTexturesAreCached) {
    WidgetFrame ui;
    const auto draw = [&](const char* name) {
        ui.frame([&] { icon_image(ImRect(0, 0, 40, 40), name, 24, {255, 255, 255, 255}); });
        return ui.textured_quads().at(0).texture;
    };
    const ImTextureID square = draw("square");
    EXPECT_EQ(draw("no-such-icon"), square);
    EXPECT_EQ(draw("square"), square);
    // Checked before "x" is drawn: three draws, one of them by an unknown name, have needed a
    // single upload.
    EXPECT_EQ(ui.uploader().uploads, 1);
    EXPECT_NE(draw("x"), square);
    EXPECT_EQ(icon_texture_count(ui.context()), 2u);
}

TEST(IconImage, RedTintColoursOnlyTheStroke) {
    WidgetFrame ui;
    // Away from the window's border, at one pixel per point.
    ui.frame([&] { icon_image(ImRect(20, 20, 68, 68), "x", 48, Color32{255, 0, 0, 255}); });
    const testing::Image picture = ui.picture();
    const testing::Image* texture = ui.uploader().find(ui.textured_quads().at(0).texture);
    const Color32 back = theme_palette(ui.context()).window_bg;
    int red = 0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            // The 48-point icon fills the rectangle from 20 to 68 exactly, so texel (x, y) lands
            // on pixel (20 + x, 20 + y).
            const std::uint8_t* px = picture.at(20 + x, 20 + y);
            const std::uint8_t alpha = texture->at(x, y)[3];
            if (alpha == 0) {
                EXPECT_TRUE(near_color(px, back, 0)) << x << "," << y;
            } else {
                // Red over the background: green and blue fall with coverage.
                const float a = alpha / 255.0f;
                // The white texel times the red tint is pure red, blended by its alpha. Over
                // white, alpha 51 (a = 0.2) gives red 255 and green and blue 204.
                EXPECT_NEAR(px[0], 255 * a + back.r * (1 - a), 2);
                EXPECT_NEAR(px[1], back.g * (1 - a), 2);
                EXPECT_NEAR(px[2], back.b * (1 - a), 2);
                if (alpha == 255) ++red;
            }
        }
    }
    // Without fully covered pixels the loop could pass on an icon that is barely visible.
    EXPECT_GT(red, 20);
}

TEST(IconButton, BadSizesGiveAnEmptyAreaAndPaintNothing) {
    // Zero and -3 fail the lower bound, NaN and infinity the finite check, and 5000 the upper
    // bound of 4096.
    for (const float size : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity(), 5000.0f}) {
        WidgetFrame ui;
        Response r;
        // Starts at -1 so that the check for 0 fails if the frame's code never runs.
        int vertices = -1;
        ui.frame([&] {
            const int before = ImGui::GetWindowDrawList()->VtxBuffer.Size;
            // Selected on purpose: a valid size would then paint at least a fill and an outline.
            r = icon_button("save", size, true, "Save");
            vertices = ImGui::GetWindowDrawList()->VtxBuffer.Size - before;
        });
        EXPECT_EQ(vertices, 0) << size;
        EXPECT_FALSE(r.clicked);
        EXPECT_EQ(r.rect.GetWidth(), 0.0f);
        EXPECT_EQ(ui.uploader().uploads, 0);
    }
}

// Assistive technology and the automation channel find a button by the
// name its tooltip gives it, or by its icon's name without one.
TEST(IconButton, TellsTheWidgetTreeItsNameAndWhetherItIsSelected) {
    WidgetFrame ui;
    start_widget_recording(ui.context());
    ui.frame([&] {
        icon_button("save", 26, true, "Save a copy");
        icon_button("printer", 26, false);
    });
    const WidgetTree tree = take_widget_tree(ui.context());
    stop_widget_recording(ui.context());
    // Holds pointers into tree.nodes, so the tree has to outlive this map.
    std::map<std::string, const WidgetNode*> by_label;
    for (const auto& [id, node] : tree.nodes)
        if (node.role == WidgetRole::Button && node.label) by_label[*node.label] = &node;
    // These stop the test on a missing label; otherwise operator[] would insert a null pointer
    // that the checks below dereference.
    ASSERT_TRUE(by_label.contains("Save a copy"));
    ASSERT_TRUE(by_label.contains("printer"));
    EXPECT_EQ(by_label["Save a copy"]->selected, true);
    EXPECT_EQ(by_label["printer"]->selected, false);
    EXPECT_TRUE(by_label["printer"]->clickable);
    EXPECT_TRUE(by_label["printer"]->bounds) << "where a click would land";
}

TEST(IconButton, SelectedIdleShowsAccentFillOutlineAndTint) {
    WidgetFrame ui;
    Response r;
    ui.frame([&] {
        ImGui::SetCursorScreenPos(ImVec2(40, 40));
        r = icon_button("save", 26, true);
    });
    const ThemePalette p = theme_palette(ui.context());
    const testing::Image picture = ui.picture();
    const int cy = static_cast<int>(r.rect.GetCenter().y);
    // The button spans 40 to 66 and its icon starts at about 47, so the pixel at 44 shows bare
    // fill between outline and icon.
    EXPECT_TRUE(near_color(picture.at(static_cast<int>(r.rect.Min.x) + 4, cy), p.accent_bg, 0));
    // The outline: 45 % accent over the fill, on the outermost pixels.
    const std::uint8_t* edge = picture.at(static_cast<int>(r.rect.Min.x), cy);
    // With the light palette this is about (228, 147, 147): 45 % of the way from (253, 235, 235)
    // to (198, 40, 40).
    EXPECT_TRUE(near_color(edge, mix(p.accent_bg, p.accent, 0.45f), 3));
    const auto quads = ui.textured_quads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].color, to_imgui(p.accent_text));
    EXPECT_NEAR(quads[0].rect.GetWidth(), 13.0f, 0.01f);  // round(26 / 2)
}

TEST(IconButton, PressShrinksTheIconTo92PercentAndLowersItOnePoint) {
    WidgetFrame ui;
    // At 8 pixels per point the snapping step is 0.125 points, fine enough to show the shrink; the
    // tolerance of 0.13 allows one such step.
    ImGui::GetIO().DisplayFramebufferScale = ImVec2(8.0f, 8.0f);
    const auto draw = [&] {
        ui.frame([&] {
            ImGui::SetCursorScreenPos(ImVec2(100, 100));
            icon_button("save", 26, false);
        });
        return ui.textured_quads().at(0).rect;
    };
    const ImRect rest = draw();
    ImGui::GetIO().MousePos = ImVec2(113, 113);
    // One frame with the pointer resting on the button, so that the press begins over it.
    draw();
    ImGui::GetIO().MouseDown[0] = true;
    for (int i = 0; i < 12; ++i) draw();  // well past the 0.06 s press
    const ImRect pressed = draw();
    const ThemePalette p = theme_palette(ui.context());
    EXPECT_NEAR(rest.GetWidth(), 13.0f, 0.13f);
    // 11.96 points around x = 113 snap to 107 and 119, so the width measured is 12.
    EXPECT_NEAR(pressed.GetWidth(), 13.0f * 0.92f, 0.13f);
    EXPECT_NEAR(pressed.GetCenter().y - rest.GetCenter().y, 1.0f, 0.13f);
    EXPECT_NEAR(pressed.GetCenter().x, rest.GetCenter().x, 0.13f);
    EXPECT_EQ(ui.textured_quads().at(0).color, to_imgui(p.icon));
}

TEST(IconButton, OnlyAButtonTheKeyboardMovedToGetsAOnePointRingTwoInside) {
    WidgetFrame ui;
    FrameKeys keys;
    Response r;
    const auto draw = [&] {
        keys.begin_frame();
        ui.frame([&] {
            show_keyboard_focus();
            ImGui::SetCursorScreenPos(ImVec2(60, 60));
            r = icon_button("open", 26, false);
            // Focus keys are taken after the button is drawn, so a key press can show on the
            // button only in a later frame.
            take_focus_keys(keys);
        });
    };
    const ThemePalette p = theme_palette(ui.context());
    const auto ring_drawn = [&] {
        const testing::Image picture = ui.picture();
        const int cy = static_cast<int>(r.rect.GetCenter().y);
        const int left = static_cast<int>(r.rect.Min.x);
        // The ring must be exactly one pixel wide: accent at 2 from the left edge, and clearly
        // another colour at 1 and 3.
        return near_color(picture.at(left + 2, cy), p.accent, 3) &&
               !near_color(picture.at(left + 1, cy), p.accent, 40) &&
               !near_color(picture.at(left + 3, cy), p.accent, 40);
    };
    draw();
    testing::click_in_frames(r.rect.GetCenter(), draw);
    // Moves the pointer off the button, so the samples are not taken while it is hovered.
    ImGui::GetIO().MousePos = ImVec2(400, 400);
    draw();
    ASSERT_TRUE(r.has_focus) << "the toolkit keeps the focus on the clicked button";
    EXPECT_FALSE(ring_drawn()) << "a click shows no ring";

    keys.record(GLFW_KEY_TAB, GLFW_PRESS, 0);
    // The first frame takes the Tab key, the second draws the button with the focus it gave.
    draw();
    draw();
    ASSERT_TRUE(r.keyboard_focused);
    EXPECT_TRUE(ring_drawn());
}

TEST(ToolButton, DisabledButtonIgnoresClicksAndDims) {
    WidgetFrame ui;
    Response r;
    ImGui::GetIO().MousePos = ImVec2(12, 12);
    const auto draw = [&](bool enabled) {
        ui.frame([&] {
            ImGui::SetCursorScreenPos(ImVec2(0, 0));
            r = tool_button(enabled, "x", "Close");
        });
    };
    // Three frames make a full click at the button's middle: hover, press, release. An enabled
    // button would report it in the last.
    draw(false);
    ImGui::GetIO().MouseDown[0] = true;
    draw(false);
    ImGui::GetIO().MouseDown[0] = false;
    draw(false);
    EXPECT_FALSE(r.clicked);
    EXPECT_EQ(r.rect.GetWidth(), 24.0f);
    // The icon colour is opaque in both palettes, so an alpha below 255 comes from the disabled
    // state.
    EXPECT_LT(ui.textured_quads().at(0).color >> IM_COL32_A_SHIFT, 255u);
}

}  // namespace
}  // namespace ts::ui
