/*
 * Checks which conditions put the App into a modal state, and the values a default App starts
 * with. The modal test applies one condition at a time to a fresh App, so a condition that has no
 * effect cannot hide behind another.
 */
#include "ui/app/app.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace ts::ui {
namespace {

TEST(ModalState, EachConditionMakesTheAppModal) {
    const std::vector<void (*)(App&)> conditions = {
        [](App& app) {
            app.requests.dialog = DialogKind{Dialog::Shortcuts, 0};
        },
        [](App& app) { app.requests.pending_close = PendingClose{}; },
        [](App& app) { app.requests.password_request = PasswordRequest{}; },
        [](App& app) { app.requests.permissions_request = PermissionsRequest{}; },
        [](App& app) {
            app.requests.pending_external_link = ExternalLinkRequest{"https://example.org"};
        },
        [](App& app) {
            app.requests.pending_linked_pdf = LinkedPdfRequest{"/tmp/other.pdf", {}, 0};
        },
        [](App& app) { app.documents.full_screen_request = DocumentId{1}; },
        [](App& app) { app.updates.show = true; },
        [](App& app) { app.transfers.file_lists->file_dialog_open = true; },
    };
    // The baseline: without it, a function that returned true for any App would pass the loop.
    EXPECT_FALSE(in_modal_state(default_app()));
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        App app = default_app();
        conditions[i](app);
        EXPECT_TRUE(in_modal_state(app)) << "condition " << i;
        // The first entry is the one that sets a dialog, and its index is fixed here, so new
        // conditions belong after it.
        EXPECT_EQ(dialog_open(app), i == 0);
    }
}

TEST(DefaultApp, Defaults) {
    const App app = default_app();
    EXPECT_EQ(app.settings.theme, 1) << "light";
    EXPECT_EQ(app.settings.scroll_speed, 1);
    EXPECT_EQ(app.settings.animation_effects, 0);
    EXPECT_EQ(app.user_settings.language, "auto");
    EXPECT_FALSE(app.documents.active_tab);
    EXPECT_FALSE(app.requests.dialog);
    EXPECT_EQ(app.workspace.mode, WorkspaceMode::All);
    EXPECT_EQ(app.workspace.side_panel, kNoSidePanel);
    // isinf accepts both signs, hence the second test. With minus infinity as the last poll, the
    // time elapsed since then is infinite at any finite clock value.
    EXPECT_TRUE(std::isinf(app.look.motion.last_poll_time) && app.look.motion.last_poll_time < 0);
}

}  // namespace
}  // namespace ts::ui
