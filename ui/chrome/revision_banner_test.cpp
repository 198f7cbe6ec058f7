/*
 * Checks the banner's two sentences directly, then runs app frames in which an open tab becomes a
 * snapshot and its button is found and clicked.
 */
#include "ui/chrome/revision_banner.hpp"

#include <gtest/gtest.h>

#include "ui/canvas/side_panels.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/recorded_widgets.hpp"

namespace ts::ui {
namespace {

TEST(RevisionBanner, TellsWhichVersionTheTabHolds) {
    EXPECT_EQ(revision_banner_text({true, 2, "contract.pdf"}),
              "This is revision 2 of contract.pdf, as it was saved then.");
    // The 0 does not appear in the text, since the number is ignored when the revision flag is
    // false.
    EXPECT_EQ(revision_banner_text({false, 0, "contract.pdf"}),
              "This is contract.pdf as it was signed.");
}

TEST(RevisionBanner, OnlyASnapshotTabShowsItAndItsButtonOpensTheSignaturesPanel) {
    AppFrames frames;
    frames.add_document("plain.pdf");
    frames.app.documents.active_tab = 0;
    frames.start();
    // Taken while the tab is still ordinary, as the height to compare with once the banner is
    // there.
    const float without = frames.app.documents.tabs[0].view.viewport_size.height;
    const auto shown = [&] {
        return testing::recorded_widgets(frames.shell.context().imgui(), [&] { frames.frame(); });
    };
    EXPECT_FALSE(shown().only(WidgetRole::Button, "Signature panel")) << "an ordinary tab";

    frames.app.documents.tabs[0].snapshot = TabSnapshot{false, 0, "plain.pdf"};
    const testing::RecordedWidgets with = shown();
    EXPECT_LT(frames.app.documents.tabs[0].view.viewport_size.height, without)
        << "the banner takes a row above the pages";
    const WidgetNode* button = with.only(WidgetRole::Button, "Signature panel");
    ASSERT_NE(button, nullptr);
    // If the panel were already chosen, the final check would pass without the click.
    ASSERT_NE(frames.app.workspace.side_panel, kSignaturesPanel);
    const ImVec2 at = testing::centre_of(*button);
    // The pointer gets a frame of its own so the button is hovered before the press arrives.
    frames.shell.move_pointer(at);
    frames.frame();
    frames.shell.click(at);
    frames.frame();
    frames.frame();
    EXPECT_EQ(frames.app.workspace.side_panel, kSignaturesPanel);
}

}  // namespace
}  // namespace ts::ui
