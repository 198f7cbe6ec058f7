// The Print dialog's look: the preview area's fill, the printer grid's
// spacing, the current page's row in the options column and the Advanced
// heading.
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "ui/canvas/testing/draw_colours.hpp"
#include "ui/editing/testing/item_finder.hpp"
#include "ui/print_ui/print_options.hpp"
#include "ui/print_ui/print_preview.hpp"
#include "ui/testing/recorded_widgets.hpp"
#include "ui/theme/testing/drawn_glyphs.hpp"
#include "ui/theme/testing/widget_frame.hpp"

namespace ts::ui {
namespace {

ImGuiWindow* frame_window() { return ImGui::FindWindowByName("widgets"); }

// The bounds the frame recorded for the item `id`.
std::optional<WidgetRect> bounds_of(const testing::RecordedWidgets& shown, ImGuiID id) {
    const auto node = shown.tree.nodes.find(id);
    if (node == shown.tree.nodes.end()) return std::nullopt;
    return node->second.bounds;
}

// Each palette drawn in a frame of the other theme, so that the fill stands
// apart from the window behind it.
TEST(PrintPreview, ThePictureAreaIsFilledWithTheRaisedFill) {
    for (const bool dark : {false, true}) {
        testing::WidgetFrame ui(!dark);
        const ThemePalette& palette = dark ? dark_palette() : light_palette();
        PrintDialogState state;
        const PrintSettingsResult settings = std::unexpected(std::string("No pages to print."));
        const auto draw = [&] {
            ui.frame([&] {
                show_print_preview(state, palette, settings, {}, {},
                                   [](std::uint64_t) { return std::nullopt; });
            });
        };
        draw();
        draw();
        const ImVec2 at = ImGui::GetStyle().WindowPadding;
        const std::optional<ViewRect> fill =
            testing::filled_bounds(*frame_window()->DrawList, palette.hover_bg);
        ASSERT_TRUE(fill) << (dark ? "dark" : "light");
        EXPECT_TRUE(testing::near(*fill, ViewRect{at.x, at.y, at.x + 320.0f, at.y + 380.0f}))
            << (dark ? "dark: " : "light: ") << fill->min_x << "," << fill->min_y << " to "
            << fill->max_x << "," << fill->max_y;
    }
}

TEST(PrintOptions, ThePrinterGridKeepsItsSpaces) {
    testing::WidgetFrame ui;
    PrintDialogState state;
    const auto draw = [&] { ui.frame([&] { show_printer_rows(state, light_palette()); }); };
    draw();
    const testing::RecordedWidgets shown = testing::recorded_widgets(ui.context(), draw);
    ImGuiWindow* window = frame_window();
    const auto cell = [&](const char* id) {
        return bounds_of(shown, testing::item_id(window, {"print-top"}, id));
    };
    const std::optional<WidgetRect> printer = cell("##printer");
    const std::optional<WidgetRect> duplex = cell("##duplex");
    const std::optional<WidgetRect> paper = cell("##paper");
    ASSERT_TRUE(printer && duplex && paper);
    float labels = 0.0f;
    for (const char* label : {"Printer:", "Copies:", "Two-sided:", "Paper:"})
        labels = std::max(labels, ImGui::CalcTextSize(label).x);
    const float left = ImGui::GetStyle().WindowPadding.x;
    EXPECT_NEAR(printer->x0 - (left + labels), 10.0, 0.5) << "between the columns";
    EXPECT_NEAR(paper->y0 - duplex->y1, 8.0, 0.5) << "between the rows";
}

// "Match page at 100%" stands beside the page's size while both fit in the
// 470-point column, and below it otherwise, also in a window wider than the
// column.
TEST(PrintOptions, TheCurrentPageRowWrapsAtTheColumnsEdge) {
    struct Case {
        const char* what;
        double side;  // of the square page, in points
        bool wraps;
    };
    const Case cases[] = {{"a small page", 612.0, false}, {"a page of long numbers", 1e20, true}};
    for (const Case& c : cases) {
        testing::WidgetFrame ui(false, ImVec2(1000, 1400));
        PrintDialogState state;
        const PrintPageSizes sizes{{c.side, c.side}};
        const auto draw = [&] {
            ui.frame([&] { show_print_options(state, light_palette(), sizes); });
        };
        draw();
        const testing::RecordedWidgets shown = testing::recorded_widgets(ui.context(), draw);
        const WidgetNode* button = shown.only(WidgetRole::Button, "Match page at 100%");
        ASSERT_TRUE(button && button->bounds) << c.what;
        const std::optional<WidgetRect> paper =
            bounds_of(shown, testing::item_id(frame_window(), {"print-top"}, "##paper"));
        ASSERT_TRUE(paper) << c.what;
        const std::string label = "PDF page: " + print_size_text(c.side, c.side, 0);
        const float left = ImGui::GetStyle().WindowPadding.x;
        // The row's first line follows the grid; a wrapped button is a line
        // further down.
        const double second_line = paper->y1 + ImGui::GetFrameHeightWithSpacing();
        if (c.wraps) {
            EXPECT_GE(button->bounds->y0, second_line) << c.what;
            EXPECT_NEAR(button->bounds->x0, left, 0.5) << c.what;
        } else {
            EXPECT_LT(button->bounds->y0, second_line) << c.what;
            EXPECT_GE(button->bounds->x0, left + ImGui::CalcTextSize(label.c_str()).x) << c.what;
        }
        EXPECT_LE(button->bounds->x1, left + 470.0 + 0.5) << c.what << ": inside the column";
    }
}

// The heading's letter V is drawn nowhere else in the column.
TEST(PrintOptions, TheAdvancedHeadingIsSemiboldAtTenAndAHalfPoints) {
    testing::WidgetFrame ui(false, ImVec2(600, 1400));
    PrintDialogState state;
    const PrintPageSizes sizes{{612.0, 792.0}};
    ui.frame([&] { show_print_options(state, light_palette(), sizes); });
    ui.frame([&] { show_print_options(state, light_palette(), sizes); });
    const FontRef heading = font_for(ui.context(), semibold_font(10.5f));
    ASSERT_NE(heading.font, nullptr);
    const std::vector<testing::DrawnGlyph> drawn = testing::drawn_glyphs(heading, 'V');
    ASSERT_EQ(drawn.size(), 1u) << "the V of ADVANCED";
    const ImFontGlyph* glyph = heading.font->FindGlyphNoFallback('V');
    EXPECT_NEAR(drawn[0].rect.GetHeight(),
                (glyph->Y1 - glyph->Y0) * heading.size / heading.font->FontSize, 0.01);
    EXPECT_EQ(drawn[0].color, to_imgui(light_palette().text_muted));
}

// The page, sizing and orientation choices are the toolkit's radio buttons,
// the themed one's panel fill nowhere on them, and each still sets its value.
TEST(PrintOptions, ThePlainChoicesAreTheToolkitsRadioButtons) {
    testing::WidgetFrame ui(false, ImVec2(600, 1400));
    PrintDialogState state;
    const PrintPageSizes sizes{{612.0, 792.0}};
    const auto draw = [&] { ui.frame([&] { show_print_options(state, light_palette(), sizes); }); };
    draw();
    const testing::RecordedWidgets shown = testing::recorded_widgets(ui.context(), draw);
    const ImU32 themed_fill = to_imgui(light_palette().hover_bg);
    int found = 0;
    for (const auto& [id, node] : shown.tree.nodes) {
        if (node.role != WidgetRole::RadioButton || !node.bounds) continue;
        if (node.label != "Current page" && node.label != "Actual size" &&
            node.label != "Landscape")
            continue;
        ++found;
        const WidgetRect& at = *node.bounds;
        const ImRect rect(static_cast<float>(at.x0), static_cast<float>(at.y0),
                          static_cast<float>(at.x1), static_cast<float>(at.y1));
        int themed = 0;
        for (const ImDrawVert& v : frame_window()->DrawList->VtxBuffer)
            if (rect.Contains(v.pos) && v.col == themed_fill) ++themed;
        EXPECT_EQ(themed, 0) << node.label.value_or("");
    }
    EXPECT_EQ(found, 3);
}

}  // namespace
}  // namespace ts::ui
