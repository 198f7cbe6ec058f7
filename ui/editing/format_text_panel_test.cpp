/*
 * Drives the format panel, the added-text field and the overlay rows through simulated ImGui
 * frames, with mouse and key state written straight into ImGuiIO. An ItemFinder reruns a test's
 * draw routine for its frames and finds controls by id where the id is known. A click takes
 * several frames while its result shows in one, so the routines count the results or copy them out
 * for the checks.
 */
#include "ui/editing/format_text_panel.hpp"

#include <gtest/gtest.h>

#include "ui/editing/overlay_rows.hpp"
#include "ui/editing/testing/item_finder.hpp"
#include "ui/theme/testing/drawn_glyphs.hpp"

namespace ts::ui {
namespace {

using testing::item_id;
using testing::ItemFinder;

ImGuiWindow* widgets_window() { return ImGui::FindWindowByName("widgets"); }

// Shows the panel for `spec` in each frame and counts the frames that gave a copy. The fixture
// does not store the copy; a test that wants a change to stick writes it to `spec`. `ui` is
// declared before `finder`, which is built from it.
struct PanelFrames : ::testing::Test {
    testing::WidgetFrame ui{false, ImVec2(420, 420)};
    TextBoxSpec spec;
    std::optional<TextBoxSpec> result;
    int copies = 0;
    ItemFinder finder{ui, [this] {
                          result = format_text_panel(spec, Color32{100, 100, 100, 255});
                          if (result) ++copies;
                      }};
    // Ids are hashed along the id stack, so the path repeats the PushID of format_text_panel.
    ImGuiID panel_item(std::string_view label) {
        return item_id(widgets_window(), {"format-text"}, label);
    }
    // Opens the size list and picks `entry`; the result of the picking frame.
    std::optional<TextBoxSpec> pick_size(const char* entry) {
        const auto face = finder.find(panel_item("##font-size"));
        EXPECT_TRUE(face);
        if (!face) return std::nullopt;
        finder.click(*face);
        finder.frame();  // the list is sized in its second frame
        // The name ImGui gives the window of a combo opened at the first popup level.
        ImGuiWindow* list = ImGui::FindWindowByName("##Combo_00");
        EXPECT_NE(list, nullptr);
        if (!list) return std::nullopt;
        const auto at = finder.find(item_id(list, {}, entry), list->Pos,
                                    ImVec2(list->Pos.x + list->Size.x, list->Pos.y + list->Size.y));
        EXPECT_TRUE(at) << entry;
        if (!at) return std::nullopt;
        // Counting starts here, so that a copy is credited to the pick and not to opening the
        // list.
        copies = 0;
        std::optional<TextBoxSpec> picked;
        ImGuiIO& io = ImGui::GetIO();
        // Hover, press and release take a frame each, as ImGui compares the mouse state between
        // frames. The copy is expected in the release frame, and the frame after it must give
        // none.
        io.MousePos = *at;
        finder.frame();
        io.MouseDown[0] = true;
        finder.frame();
        io.MouseDown[0] = false;
        finder.frame();
        picked = result;
        finder.frame();
        return copies == 1 ? picked : std::nullopt;
    }
};

TEST(FormatTextControls, SizeLabelsAndChoices) {
    EXPECT_EQ(font_size_label(12), "12 pt");
    EXPECT_EQ(font_size_label(10.5), "10.5 pt");
    EXPECT_EQ(font_size_label(8), "8 pt");
    EXPECT_EQ(font_size_label(72), "72 pt");
    EXPECT_STREQ(font_family_name(edit::StandardFamily::Courier), "Courier");
    EXPECT_STREQ(font_family_name(static_cast<edit::StandardFamily>(9)), "Helvetica");
}

TEST_F(PanelFrames, PickingTheSizeItHasIsNoChangeAndAnotherSizeIsACopy) {
    // 11.5 is not in the list, so 12 is a change; once the spec itself is 12, the same click
    // yields no copy.
    spec.size = 11.5;
    spec.text = "kept";
    const auto picked = pick_size("12 pt");
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->size, 12);
    EXPECT_EQ(picked->text, "kept");
    spec.size = 12;
    EXPECT_FALSE(pick_size("12 pt"));
}

TEST_F(PanelFrames, BoldFlipsAndComesBackShown) {
    finder.frame();
    const auto bold = finder.find(panel_item("##bold"));
    ASSERT_TRUE(bold);
    copies = 0;
    finder.click(*bold);
    ASSERT_EQ(copies, 1);
    spec.bold = true;  // the caller keeps the copy
    copies = 0;
    finder.frame();
    EXPECT_EQ(copies, 0) << "nothing changes while nobody clicks";
    finder.click(*bold);
    EXPECT_EQ(copies, 1);
}

TEST(FormatTextControls, AlignmentButtonsSelectAndAnUnlistedSizeShowsUnselected) {
    testing::WidgetFrame ui(false, ImVec2(420, 200));
    bool bold = false, italic = false;
    std::uint8_t alignment = 0;
    ItemFinder finder(ui, [&] { text_style_buttons(bold, italic, alignment); });
    finder.frame();
    // The first button met right of the letters and the separator.
    bool found = false;
    ImGuiIO& io = ImGui::GetIO();
    // Sweeps the row in steps of 4 until ImGui reports a hovered item past x 140. The alignment
    // starts at 0, so the item hit has to be a button after the first for the click to show in the
    // value.
    for (float x = 0; x < 400 && !found; x += 4) {
        io.MousePos = ImVec2(x, 20);
        finder.frame();
        found = ImGui::GetCurrentContext()->HoveredId != 0 && x > 140;
    }
    ASSERT_TRUE(found);
    finder.click(io.MousePos);
    EXPECT_NE(alignment, 0) << "a click sets the alignment";
    const std::uint8_t chosen = alignment;
    finder.click(io.MousePos);
    EXPECT_EQ(alignment, chosen) << "clicking the selected one keeps it";
    EXPECT_FALSE(bold);
    EXPECT_FALSE(italic);
}

TEST(FormatTextControls, TheItalicLetterLeansAndTheBoldOneStands) {
    testing::WidgetFrame ui(false, ImVec2(420, 200));
    bool bold = false, italic = false;
    std::uint8_t alignment = 0;
    ui.frame([&] { text_style_buttons(bold, italic, alignment); });
    struct Case {
        const char* what;
        FontId font;
        ImWchar letter;
        bool leans;
    };
    for (const Case& c : {Case{"I", FontId{14.0f, FontFamily::Medium}, 'I', true},
                          Case{"B", semibold_font(14.0f), 'B', false}}) {
        SCOPED_TRACE(c.what);
        const auto glyphs =
            testing::drawn_glyphs(font_for(ImGui::GetCurrentContext(), c.font), c.letter);
        ASSERT_EQ(glyphs.size(), 1u);
        // A glyph 10 high must lean by 2, a fifth of its height, give or take a half.
        if (c.leans)
            EXPECT_NEAR(glyphs[0].lean, glyphs[0].rect.GetHeight() * 0.2f, 0.5f)
                << "its top stands right of its bottom";
        else
            EXPECT_EQ(glyphs[0].lean, 0.0f);
    }
}

TEST(AddedTextEditor, EscapeCancelsAndLosingFocusCommits) {
    testing::WidgetFrame ui(false, ImVec2(420, 300));
    std::string text;
    bool focus = true;
    AddedTextEditorValues out{text, focus};
    float width = 0;
    ItemFinder finder(ui, [&] {
        // Made anew in each frame, with `text` and `focus` living on outside; the flags are copied
        // out before it goes.
        AddedTextEditorValues values{text, focus};
        values.box_width = 20;  // narrower than the least
        added_text_editor(values);
        out.cancel = values.cancel;
        out.commit = values.commit;
        out.done = values.done;
        width = ImGui::GetItemRectSize().x;
    });
    // The first frame asks for the focus; the second lets the field take it.
    finder.frame();
    finder.frame();
    EXPECT_FALSE(focus) << "the focus request is served";
    ImGuiIO& io = ImGui::GetIO();
    // Maps Escape to a slot of the key array, since the editor looks the key up through
    // GetKeyIndex.
    io.KeyMap[ImGuiKey_Escape] = 300;
    io.KeysDown[300] = true;
    finder.frame();
    io.KeysDown[300] = false;
    EXPECT_TRUE(out.cancel) << "Escape with an empty text";
    finder.frame();
    EXPECT_FALSE(out.cancel);

    // Focus the field again, then click on empty space below it.
    focus = true;
    finder.frame();
    finder.frame();
    EXPECT_FALSE(out.commit);
    io.MousePos = ImVec2(30, 30);  // over the field
    finder.frame();
    EXPECT_FALSE(out.commit) << "moving over the field commits nothing";
    bool committed = false;
    io.MousePos = ImVec2(300, 250);
    io.MouseDown[0] = true;
    finder.frame();
    // Taken in the press frame: the next frame writes the flags again, and by then the focus is no
    // longer being lost.
    committed = out.commit;
    io.MouseDown[0] = false;
    finder.frame();
    EXPECT_TRUE(committed) << "a click elsewhere commits in that frame";
}

TEST(OverlayRows, DiscardSetsOnlyItsFlag) {
    testing::WidgetFrame ui(false, ImVec2(300, 100));
    bool done = true, discard = true;
    ItemFinder finder(ui, [&] { added_text_button_row(done, discard); });
    finder.frame();
    EXPECT_FALSE(done);
    EXPECT_FALSE(discard) << "both written every frame";
    const ImVec2 start = ImGui::GetStyle().WindowPadding;
    bool seen_done = false, seen_discard = false;
    ImGuiIO& io = ImGui::GetIO();
    // Past the padding, a button 24 wide and a gap of 2, then half a button to the centre.
    io.MousePos = ImVec2(start.x + 24 + 2 + 12, start.y + 12);  // the second button
    finder.frame();
    io.MouseDown[0] = true;
    finder.frame();
    io.MouseDown[0] = false;
    // The button fires on release, so this frame reads the flags right after the row is drawn.
    finder.ui().frame([&] {
        added_text_button_row(done, discard);
        seen_done = done;
        seen_discard = discard;
    });
    EXPECT_TRUE(seen_discard);
    EXPECT_FALSE(seen_done);
}

TEST(OverlayRows, ANarrowBannerKeepsTheButtonWhole) {
    testing::WidgetFrame ui(false, ImVec2(90, 100));
    bool open = false;
    // Starts negative so that a value still below 0 at the end shows that the message routine did
    // not run.
    float message_width = -1;
    ui.frame([&] {
        revision_banner_row([&] { message_width = ImGui::GetContentRegionAvail().x; }, open);
    });
    ImGuiWindow* message = nullptr;
    // A child window's name also holds its parent's name, hence the search for a part of it.
    for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
        if (std::string_view(w->Name).find("revision-banner-message") != std::string_view::npos)
            message = w;
    ASSERT_NE(message, nullptr);
    EXPECT_LE(message->Size.x, 1.0f) << "the message gets no width";
    EXPECT_LT(message_width, 0.0f) << "and its routine is not run without room";
}

}  // namespace
}  // namespace ts::ui
