// One headless frame with one of each shared widget, rasterised and kept
// as widget_gallery.png in the test's working folder for people to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "ui/theme/icons.hpp"
#include "ui/theme/testing/widget_frame.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/help_links.hpp"
#include "ui/widgets/shared_labels.hpp"
#include "ui/widgets/page_gap.hpp"
#include "ui/widgets/rtl_label.hpp"
#include "ui/widgets/text_fit.hpp"
#include "ui/widgets/theme_card.hpp"
#include "ui/widgets/themed_controls.hpp"

namespace ts::ui {
namespace {

// Draws within an open frame and ignores what the widgets return, since it only shows them. Two
// groups start at fixed screen positions, x 16 and x 420, and the link row is placed below both. A
// widget that grows moves what follows it in its own column, not the other column.
void gallery(ImGuiContext* context) {
    const ThemePalette palette = theme_palette(context);
    ImGui::SetCursorScreenPos(ImVec2(16, 16));
    ImGui::BeginGroup();
    section_heading("Icon buttons");
    icon_button("search", 26, false, "Search");
    ImGui::SameLine();
    icon_button("zoom-in", 26, true, "Zoom in");
    ImGui::SameLine();
    tool_button(false, "x", "Close");
    ImGui::SameLine();
    icon_button("moon", 34, false);
    section_heading("Buttons");
    dialog_button("Cancel", false);
    ImGui::SameLine();
    dialog_button("OK", true);
    ImGui::SameLine();
    wide_icon_button("globe", "Tessolan web page", false);
    icon_text_button("folder", "Browse\u2026", 30);
    ImGui::SameLine();
    toggle_text_button("General", true);
    ImGui::SameLine();
    toggle_text_button("Advanced", false);
    section_heading("Controls");
    // Static, so the two check boxes keep their values from one frame to the next. The locked
    // option below is a plain local and starts as true in each frame.
    static bool grid = true;
    static bool snap = false;
    add_themed_checkbox("Show grid", grid);
    add_themed_checkbox("Snap to objects", snap, 3);
    themed_radio_button("Light", true);
    themed_radio_button("Dark", false);
    bool locked = true;
    scope_enabled_if(false, "Locked option", locked);
    file_type_badge(28);
    ImGui::EndGroup();

    ImGui::SetCursorScreenPos(ImVec2(420, 16));
    ImGui::BeginGroup();
    section_heading("Labels");
    ImDrawList* list = ImGui::GetWindowDrawList();
    ImVec2 at = ImGui::GetCursorScreenPos();
    // Text painted through the draw list does not move the cursor, so the Dummy after it reserves
    // the room. The offset of 8 is half of that Dummy's height of 16.
    elide_text(list, ImVec2(at.x, at.y + 8), "/home/user/Documents/Reports/2026/Quarterly.pdf",
               {13.0f}, palette.text_primary, 220);
    ImGui::Dummy(ImVec2(220, 16));
    at = ImGui::GetCursorScreenPos();
    paint_text_line(list, "A card title that is far too long", {13.0f}, palette.text_secondary,
                    at.x, at.y + 8, 160);
    ImGui::Dummy(ImVec2(160, 16));
    // The child window gives both labels a room 260 wide to wrap in. A Hebrew text and a Latin one
    // go through the same call.
    ImGui::BeginChild("rtl", ImVec2(260, 60));
    wrapped_rtl_label(
        "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd \u05d6\u05d4 "
        "\u05d8\u05e7\u05e1\u05d8 \u05d0\u05e8\u05d5\u05da \u05de\u05d0\u05d5\u05d3",
        {13.0f}, palette.text_primary, false);
    wrapped_rtl_label("A plain label", {13.0f}, palette.text_primary, false);
    ImGui::EndChild();
    section_heading("Cards");
    // Stands in for a card's preview. The Dummy claims 90 by 40 and its rectangle says where the
    // label goes. The label is copied into a string because AddText needs a terminated text, which
    // a string_view does not promise.
    const auto preview = [](std::string_view label, const ThemePalette& p, bool) {
        ImGui::Dummy(ImVec2(90, 40));
        ImGui::GetWindowDrawList()->AddText(ImGui::GetItemRectMin(), to_imgui(p.text_primary),
                                            std::string(label).c_str());
        return false;
    };
    theme_choice_card(palette, "Light theme", true, preview);
    ImGui::SameLine();
    theme_choice_card(palette, "Dark theme", false, preview);
    const ImVec2 card_min = ImGui::GetCursorScreenPos();
    const ImRect card(card_min.x + 10, card_min.y + 10, card_min.x + 150, card_min.y + 60);
    // The shadow comes before the fill, so the card's surface covers the part beneath it. The card
    // is 140 by 50, set in by 10, and the Dummy of 160 by 80 keeps the next item clear of it.
    paint_card_shadow(palette, card, 1.0f, 0.0f);
    list->AddRectFilled(card.Min, card.Max, to_imgui(palette.surface_bg), 10.0f);
    ImGui::Dummy(ImVec2(160, 80));
    const ImVec2 gap = ImGui::GetCursorScreenPos();
    organize_gap_button(0, ImVec2(gap.x + 20, gap.y + 20), 36, "Insert", palette);
    ImGui::EndGroup();

    ImGui::SetCursorScreenPos(ImVec2(16, 520));
    help_link_row();
}

// Each theme gets its own WidgetFrame, so neither starts with state left by the other. The picture
// is taken after the second frame, when sizes that ImGui measured in the first are available.
TEST(WidgetGallery, OneOfEachRendersAndIsSaved) {
    for (const bool dark : {false, true}) {
        testing::WidgetFrame ui(dark, ImVec2(820, 580));
        ui.frame([&] { gallery(ui.context()); });
        ui.frame([&] { gallery(ui.context()); });
        const testing::Image picture = ui.picture();
        const auto path = std::filesystem::current_path() /
                          (dark ? "widget_gallery_dark.png" : "widget_gallery.png");
        // An assertion rather than an expectation: file_size throws when the file is missing, so a
        // failed save has to end the test here.
        ASSERT_TRUE(testing::save_png(picture, path.string()));
        EXPECT_GT(std::filesystem::file_size(path), 1000u);
        // Icons of every drawn button became textures.
        EXPECT_GE(ui.uploader().live(), 8u);
    }
}

}  // namespace
}  // namespace ts::ui
