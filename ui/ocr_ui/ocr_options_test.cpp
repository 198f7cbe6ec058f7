// The Recognize Text dialog in headless frames: its first choices, the
// range brought within the document, the resolution choice, and the
// warning and greyed button while the model files are missing.
#include "ui/ocr_ui/ocr_options.hpp"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <string>

#include "ui/testing/logged_text.hpp"
#include "ui/theme/testing/widget_frame.hpp"
#include "ui/widgets/buttons.hpp"

namespace ts::ui {
namespace {

// Finds the exact text, case included, anywhere in what the frame logged.
bool dialog_shows(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

// The frame's common record and the dialog's answer.
struct RecognizeOutcome : DialogFrame {
    // As the struct is itself a DialogFrame, one object takes both answers of recognize_text_body,
    // the confirmation and the close request.
    bool recognize_confirmed = false;
};

// One dialog whose options live on from frame to frame, while the outcome and the texts are those
// of the latest frame. The button positions come from that frame too, so frame() has to run before
// a click is aimed.
struct RecognizeFrames {
    testing::WidgetFrame ui{false, ImVec2(560.0f, 900.0f)};
    OcrOptions options;
    std::uint64_t page_count = 5;
    bool models = true;
    RecognizeOutcome outcome;
    std::string texts;
    ImRect last_item;  // the footer's row

    void frame() {
        ui.frame([&] {
            // Cleared first, so that an answer seen after the frame was given in that frame.
            outcome = RecognizeOutcome{};
            texts = logged_text([&] {
                recognize_text_body(options, page_count, models, outcome.recognize_confirmed, outcome,
                                    theme_palette(ui.context()));
            });
            // Read straight after the body, while the footer is still ImGui's last item; a widget
            // drawn in between would move the click positions.
            last_item = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
        });
    }
    // A pointer click; the outcome of the frame that saw it.
    RecognizeOutcome click(ImVec2 at) {
        // The pointer arrives one frame before the press, so that the button is already hovered
        // when the mouse goes down.
        ImGui::GetIO().MousePos = at;
        frame();
        ImGui::GetIO().MouseDown[0] = true;
        frame();
        RecognizeOutcome seen = outcome;
        ImGui::GetIO().MouseDown[0] = false;
        frame();
        // A button may answer on the press or on the release. The release frame counts if it asks
        // to close; otherwise the press frame's outcome stands.
        if (outcome.close_requested) seen = outcome;
        // Moves the pointer off the window, so the next click starts with nothing hovered.
        ImGui::GetIO().MousePos = ImVec2(-100.0f, -100.0f);
        frame();
        return seen;
    }
    // The footer's row (the last item) from the right: "Recognize text",
    // then "Cancel" 8 to its left.
    ImVec2 recognize_button() const {
        return ImVec2(last_item.Max.x - dialog_button_width("Recognize text") / 2.0f,
                      last_item.GetCenter().y);
    }
    ImVec2 cancel_button() const {
        // From the right edge: the whole first button, the gap of 8, then half of this one. With
        // widths of 120 and 80 that is 120 + 8 + 40 = 168 to the left.
        return ImVec2(last_item.Max.x - dialog_button_width("Recognize text") - 8.0f -
                          dialog_button_width("Cancel") / 2.0f,
                      last_item.GetCenter().y);
    }
};

TEST(RecognizeTextOptions, TheFirstOpeningShowsTheDefaults) {
    RecognizeFrames dialog;
    dialog.frame();
    EXPECT_EQ(dialog.options.ocr_page_choice, OcrPageChoice::AllPages);
    EXPECT_EQ(dialog.options.ocr_language, "en");
    EXPECT_EQ(dialog.options.ocr_dpi, 300u);
    EXPECT_FALSE(dialog.options.ocr_also_text_pages);
    for (const char* text : {"Recognize Text", "Pages", "Settings", "Document language",
                             "Downsample to", "Also recognize pages that already have text"})
        EXPECT_TRUE(dialog_shows(dialog.texts, text)) << text;
    EXPECT_FALSE(dialog_shows(dialog.texts, "isn't installed"));
}

TEST(RecognizeTextOptions, TheRangeIsBroughtIntoTheDocument) {
    const struct {
        // To is cut to the page count, then From is lowered to To: 5 to 9 in 3 pages becomes 3 to
        // 3, and the reversed 3 to 2 becomes 2 to 2. Zeros rise to 1, and a count of 0 is treated
        // as one page.
        std::uint64_t from, to, count, shown_from, shown_to;
    } cases[] = {{4, 9, 5, 4, 5}, {5, 9, 3, 3, 3}, {0, 0, 5, 1, 1},
                 {3, 2, 5, 2, 2}, {2, 7, 0, 1, 1}, {1, 1, 1, 1, 1}};
    for (const auto& c : cases) {
        RecognizeFrames dialog;
        dialog.options.ocr_from = c.from;
        dialog.options.ocr_to = c.to;
        dialog.page_count = c.count;
        dialog.frame();
        EXPECT_EQ(dialog.options.ocr_from, c.shown_from) << c.from << "-" << c.to;
        EXPECT_EQ(dialog.options.ocr_to, c.shown_to) << c.from << "-" << c.to;
    }
}

TEST(RecognizeTextOptions, WithoutModelsTheWarningShowsAndOnlyCancelWorks) {
    RecognizeFrames dialog;
    dialog.models = false;
    dialog.frame();
    EXPECT_TRUE(dialog_shows(dialog.texts,
                             "Text recognition isn't installed: its model files are missing."));
    // The greyed button takes the click without an answer, so the dialog neither confirms nor
    // closes.
    const RecognizeOutcome recognize = dialog.click(dialog.recognize_button());
    EXPECT_FALSE(recognize.recognize_confirmed);
    EXPECT_FALSE(recognize.close_requested);
    const RecognizeOutcome cancel = dialog.click(dialog.cancel_button());
    EXPECT_TRUE(cancel.close_requested);
    EXPECT_FALSE(cancel.recognize_confirmed);

    dialog.models = true;
    // Without the warning the footer moves up, so a frame has to refresh its position before the
    // next click. That click now confirms, which shows the greyed one was aimed at the button.
    dialog.frame();
    const RecognizeOutcome start = dialog.click(dialog.recognize_button());
    EXPECT_TRUE(start.recognize_confirmed);
    EXPECT_TRUE(start.close_requested);
}

TEST(RecognizeTextOptions, TheResolutionEntriesAreThoseNumbersInDpi) {
    EXPECT_EQ(ocr_dpi_text(150), "150 dpi");
    RecognizeFrames dialog;
    dialog.frame();
    EXPECT_TRUE(dialog_shows(dialog.texts, "300 dpi"));
    // Set behind the dialog's back; the closed combo shows the option's value in the next frame.
    dialog.options.ocr_dpi = 72;
    dialog.frame();
    EXPECT_TRUE(dialog_shows(dialog.texts, "72 dpi"));
}

}  // namespace
}  // namespace ts::ui
