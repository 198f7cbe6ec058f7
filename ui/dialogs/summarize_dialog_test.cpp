// The Summarize Options dialog in real frames: the order it keeps for the
// run, the one layout, and its two buttons.
#include "ui/dialogs/summarize_dialog.hpp"

#include <gtest/gtest.h>

#include "ui/app/app.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/modal_windows.hpp"

namespace ts::ui {
namespace {

TEST(SummarizeDialog, TheOrderStaysForTheRunAndTheButtonsConfirmOrCancel) {
    EXPECT_EQ(summary_sort_name(0), "Page");
    EXPECT_EQ(summary_sort_name(3), "Type");
    AppFrames frames;
    frames.start();
    App& app = frames.app;
    app.documents.active_tab = frames.add_document("doc.pdf");
    app.requests.dialog = DialogKind{Dialog::SummarizeComments, 0};
    frames.frame();
    frames.frame();
    app.dialogs.tool_dialogs.summary_sort = 2;
    const std::string create(tr("Create PDF Comment Summary")), cancel(tr("Cancel"));
    const RowButton row[] = {{create, true}, {cancel}};
    testing::click_at(frames, testing::row_button_centre(frames, "dialog", row, 1));
    EXPECT_FALSE(app.requests.dialog);
    EXPECT_FALSE(app.notice.notice) << "cancelled: no summary";

    app.requests.dialog = DialogKind{Dialog::SummarizeComments, 0};
    frames.frame();
    frames.frame();
    EXPECT_EQ(app.dialogs.tool_dialogs.summary_sort, 2) << "Date again on reopening";
    testing::click_at(frames, testing::row_button_centre(frames, "dialog", row, 0));
    EXPECT_FALSE(app.requests.dialog);
    // The outcome step hands the confirmation to the summary of the open
    // document, which answers with a notice (made, or why not) once its
    // work off the frame is done.
    EXPECT_TRUE(frames.frames_until(std::chrono::seconds(60),
                                    [&] { return app.notice.notice.has_value(); }));
}

TEST(SummarizeDialog, ClickingTheOnlyLayoutChangesNothing) {
    AppFrames frames;
    frames.start();
    App& app = frames.app;
    app.dialogs.tool_dialogs.summary_sort = 1;
    app.requests.dialog = DialogKind{Dialog::SummarizeComments, 0};
    frames.frame();
    frames.frame();
    const std::string label(tr("Comments only"));
    const auto radio =
        testing::find_item(frames, testing::modal_window(frames, "dialog"), label.c_str(), 8.0f);
    ASSERT_TRUE(radio) << "no layout choice in the body";
    const ImGuiWindow* window = testing::modal_window(frames, "dialog");
    const ImVec2 pos = window->Pos, size = window->Size;

    testing::click_at(frames, *radio);
    frames.frame();
    ASSERT_TRUE(app.requests.dialog) << "the click closed the window";
    EXPECT_EQ(app.requests.dialog->kind, Dialog::SummarizeComments);
    EXPECT_EQ(app.dialogs.tool_dialogs.summary_sort, 1);
    EXPECT_FALSE(app.notice.notice) << "no summary started";
    window = testing::modal_window(frames, "dialog");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Pos.x, pos.x);
    EXPECT_EQ(window->Pos.y, pos.y);
    EXPECT_EQ(window->Size.x, size.x);
    EXPECT_EQ(window->Size.y, size.y);
}

}  // namespace
}  // namespace ts::ui
