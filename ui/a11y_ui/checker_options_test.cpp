// The Accessibility Checker Options dialog in headless frames: the rule
// count in the section title, Select All and Clear All per category, the
// page range brought within the document, and the footer's outcome.
#include "ui/a11y_ui/checker_options.hpp"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <string>

#include "ui/testing/logged_text.hpp"
#include "ui/theme/testing/widget_frame.hpp"
#include "ui/widgets/buttons.hpp"

namespace ts::ui {
namespace {

bool options_show(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

// Runs the dialog body over choices that last from frame to frame, and keeps what the latest frame
// returned, wrote and placed.
struct OptionsFrames {
    testing::WidgetFrame ui{false, ImVec2(560.0f, 1000.0f)};
    CheckerChoices choices;
    std::uint64_t page_count = 3;
    DialogFrame outcome;
    bool started = false;  // "Start Checking" in the last frame
    std::string texts;
    ImRect last_item;  // the footer's row

    void frame() {
        ui.frame([&] {
            // Starting from a fresh record makes close_requested speak for this frame alone.
            outcome = DialogFrame{};
            texts = logged_text([&] {
                started = accessibility_options_body(choices, page_count, outcome,
                                           theme_palette(ui.context()));
            });
            // Read directly after the body, while the footer is still ImGui's last item; the
            // button positions below are worked out from this rectangle.
            last_item = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
        });
    }
    // Activates a button of the dialog's sections as the keyboard does.
    void press(const char* label) {
        // The id is built from the window and the label alone, so this reaches buttons drawn
        // outside any pushed id, such as Select All, but not the rule checkboxes.
        ImGui::ActivateItem(ImGui::FindWindowByName("widgets")->GetID(label));
        // ImGui carries out the activation in a following frame, so a single call here would not
        // do for the request and its result.
        frame();
        frame();
    }
    // A pointer click; the outcome of the frame that saw it.
    struct Clicked {
        DialogFrame frame;
        bool started = false;
    };
    Clicked click(ImVec2 at) {
        ImGui::GetIO().MousePos = at;
        // A frame with the pointer merely resting there comes first, so the button is hovered
        // before the mouse goes down.
        frame();
        ImGui::GetIO().MouseDown[0] = true;
        frame();
        // Holds the outcome of the press; the frame of the release replaces it below if that is
        // the one that asks to close. The helper thus works whichever of the two the button reacts
        // to.
        Clicked seen{outcome, started};
        ImGui::GetIO().MouseDown[0] = false;
        frame();
        if (outcome.close_requested) seen = {outcome, started};
        // Parks the pointer outside the window so that later frames hover nothing.
        ImGui::GetIO().MousePos = ImVec2(-100.0f, -100.0f);
        frame();
        return seen;
    }
    // The footer's row (the last item) from the right: "Start Checking",
    // then "Cancel" 8 to its left.
    ImVec2 start_button() const {
        return ImVec2(last_item.Max.x - dialog_button_width("Start Checking") / 2.0f,
                      last_item.GetCenter().y);
    }
    ImVec2 cancel_button() const {
        // Steps left over the whole start button and the gap, then half of Cancel: with widths of
        // 120 and 70 the centre lies 120 + 8 + 35 = 163 from the right edge.
        return ImVec2(last_item.Max.x - dialog_button_width("Start Checking") - 8.0f -
                          dialog_button_width("Cancel") / 2.0f,
                      last_item.GetCenter().y);
    }
};

TEST(CheckerOptions, TheTitleCountsTheRulesOfEveryCategory) {
    OptionsFrames dialog;
    dialog.frame();
    // Untouched choices have 31 of the 32 rules switched on.
    EXPECT_TRUE(options_show(dialog.texts, "Checking Options (31 of 32 in all categories)"));
    EXPECT_TRUE(options_show(dialog.texts, "Accessibility Checker Options"));
    EXPECT_TRUE(options_show(dialog.texts, "Document title is showing in title bar"));
    EXPECT_FALSE(options_show(dialog.texts, "All page content is tagged")) << "another category";

    // Clears the category shown at the start. Together with Select All in category 6 this must
    // leave exactly rules 8 to 31, which is 32 - 8 = 24, so neither button may reach into another
    // category.
    dialog.press("Clear All");
    dialog.choices.checker_category = 6;  // Headings
    dialog.frame();
    dialog.press("Select All");
    std::set<std::uint8_t> expected;
    for (std::uint8_t rule = 8; rule < 32; ++rule) expected.insert(rule);
    EXPECT_EQ(dialog.choices.checker_rules, expected);
    // The title is drawn ahead of the buttons, so a changed count needs a later frame to appear.
    dialog.frame();
    EXPECT_TRUE(options_show(dialog.texts, "Checking Options (24 of 32 in all categories)"));

    dialog.choices.checker_rules.clear();
    dialog.frame();
    EXPECT_TRUE(options_show(dialog.texts, "Checking Options (0 of 32 in all categories)"));
}

TEST(CheckerOptions, TheRangeIsBroughtIntoTheDocumentEveryFrame) {
    // The cases cover an end past the last page, a start past it as well, zeros, a start after the
    // end, a document of 0 pages and a range that already fits.
    const struct {
        std::uint64_t from, to, count, shown_from, shown_to;
    } cases[] = {
        {1, 9, 3, 1, 3}, {5, 9, 3, 3, 3}, {0, 0, 3, 1, 1},
        {4, 2, 6, 2, 2}, {5, 9, 0, 1, 1}, {2, 4, 12, 2, 4},
    };
    for (const auto& c : cases) {
        // A new fixture for each case, so no range carries over from the one before.
        OptionsFrames dialog;
        dialog.choices.checker_from_page = c.from;
        dialog.choices.checker_to_page = c.to;
        dialog.page_count = c.count;
        dialog.frame();
        EXPECT_EQ(dialog.choices.checker_from_page, c.shown_from) << c.from << "-" << c.to;
        EXPECT_EQ(dialog.choices.checker_to_page, c.shown_to) << c.from << "-" << c.to;
    }
}

TEST(CheckerOptions, StartCheckingConfirmsAndBothButtonsClose) {
    OptionsFrames dialog;
    dialog.frame();
    const auto start = dialog.click(dialog.start_button());
    EXPECT_TRUE(start.started);
    EXPECT_TRUE(start.frame.close_requested);
    // The fixture goes on drawing after a request to close, so the same dialog can take the second
    // click.
    const auto cancel = dialog.click(dialog.cancel_button());
    EXPECT_FALSE(cancel.started);
    EXPECT_TRUE(cancel.frame.close_requested);
}

}  // namespace
}  // namespace ts::ui
