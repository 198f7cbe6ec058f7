// The Create Custom Stamp dialog over real frames: what the palette's file
// opens it with, when OK may be used, and the stamp OK files.
#include "ui/dialogs/stamp_dialog.hpp"

#include <gtest/gtest.h>

#include "ui/app/app.hpp"
#include "ui/comments/custom_stamps.hpp"
#include "ui/dialogs/custom_stamp_files.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/testing/modal_windows.hpp"

namespace ts::ui {
namespace {

struct StampDialog : ::testing::Test {
    AppFrames frames;
    App& app = frames.app;

    void SetUp() override {
        frames.start();
        begin_custom_stamp(app.dialogs.tool_dialogs.pending_stamp, area_scope(app), "Logo.png",
                           cos::share_bytes({1, 2, 3}));
        frames.frame();
        frames.frame();
    }
    PendingStamp& pending() { return app.dialogs.tool_dialogs.pending_stamp; }
    void click(std::size_t index) {
        frames.frame();
        const std::string ok(tr("OK")), cancel(tr("Cancel"));
        const RowButton buttons[] = {{ok, true}, {cancel, false}};
        testing::click_at(frames, testing::row_button_centre(frames, "dialog", buttons, index));
    }
};

TEST(StampCreation, NeedsACategoryAndANameBeyondWhiteSpace) {
    const struct {
        const char *category, *name;
        bool possible;
    } cases[] = {{"My stamps", "Logo", true},
                 {"   ", "Logo", false},
                 {"My stamps", "", false},
                 {"My stamps", " \t", false},
                 {" a ", " b ", true}};
    for (const auto& c : cases) {
        const PendingStamp pending{"f.png", c.category, c.name};
        EXPECT_EQ(stamp_creation_possible(pending), c.possible) << c.category << "/" << c.name;
    }
}

TEST_F(StampDialog, OpensWithTheDefaultsAndOkFilesTheTrimmedStamp) {
    ASSERT_EQ(app.requests.dialog, (DialogKind{Dialog::CreateStamp, 0}));
    ASSERT_NE(testing::modal_window(frames, "dialog"), nullptr);
    EXPECT_EQ(pending().category, "My stamps");
    EXPECT_EQ(pending().name, "Logo");
    pending().category = "  Signs ";
    pending().name = " Logo ";
    click(0);
    EXPECT_FALSE(app.requests.dialog);
    ASSERT_EQ(app.user_settings.custom_stamps.size(), 1u);
    const CustomStamp& stamp = app.user_settings.custom_stamps[0];
    EXPECT_EQ(stamp.category, "Signs");
    EXPECT_EQ(stamp.name, "Logo");
    EXPECT_EQ(stamp.file, "Logo.png");
    EXPECT_EQ(stamp.data, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(app.workspace.page_tool.kind, PageToolKind::CustomStamp)
        << "the new stamp is ready to place";
    EXPECT_EQ(app.workspace.page_tool.index, 0u);
    EXPECT_TRUE(pending().name.empty()) << "the pending stamp is used up";
}

TEST_F(StampDialog, ABlankCategoryKeepsOkDisabledAndCancelKeepsWhatWasTyped) {
    pending().category = "   ";
    click(0);
    EXPECT_TRUE(app.requests.dialog) << "OK cannot be used";
    EXPECT_TRUE(app.user_settings.custom_stamps.empty());
    click(1);
    EXPECT_FALSE(app.requests.dialog);
    EXPECT_TRUE(app.user_settings.custom_stamps.empty());
    EXPECT_EQ(pending().name, "Logo") << "a reopened dialog shows it again";
}

TEST_F(StampDialog, TheNextStampStartsInTheLastStampsCategory) {
    pending().category = "Signs";
    click(0);
    ASSERT_EQ(app.user_settings.custom_stamps.size(), 1u);
    begin_custom_stamp(app.dialogs.tool_dialogs.pending_stamp, area_scope(app), "seal.final.png",
                       cos::share_bytes({4}));
    EXPECT_EQ(pending().category, "Signs");
    EXPECT_EQ(pending().name, "seal.final");
    frames.frame();
    click(0);
    ASSERT_EQ(app.user_settings.custom_stamps.size(), 2u);
    EXPECT_EQ(app.workspace.page_tool.index, 1u);
}

}  // namespace
}  // namespace ts::ui
