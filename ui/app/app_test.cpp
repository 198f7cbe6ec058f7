#include "ui/app/app.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace ts::ui {
namespace {

TEST(ModalState, EachConditionMakesTheAppModal) {
    const std::vector<void (*)(App&)> conditions = {
        [](App& app) {
            app.dialog = DialogKind{Dialog::Shortcuts, 0};
        },
        [](App& app) { app.pending_close = PendingClose{}; },
        [](App& app) { app.password_request = PasswordRequest{}; },
        [](App& app) { app.permissions_request = PermissionsRequest{}; },
        [](App& app) { app.pending_external_link = ExternalLinkRequest{"https://example.org"}; },
        [](App& app) {
            app.pending_linked_pdf = LinkedPdfRequest{"/tmp/other.pdf", {}, 0};
        },
        [](App& app) { app.full_screen_request = DocumentId{1}; },
        [](App& app) { app.show_updates = true; },
        [](App& app) { app.file_lists->file_dialog_open = true; },
    };
    EXPECT_FALSE(in_modal_state(default_app()));
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        App app = default_app();
        conditions[i](app);
        EXPECT_TRUE(in_modal_state(app)) << "condition " << i;
        EXPECT_EQ(dialog_open(app), i == 0);
    }
}

TEST(DefaultApp, Defaults) {
    const App app = default_app();
    EXPECT_EQ(app.settings.theme, 1) << "light";
    EXPECT_EQ(app.settings.scroll_speed, 1);
    EXPECT_EQ(app.settings.animation_effects, 0);
    EXPECT_EQ(app.language, "auto");
    EXPECT_FALSE(app.active_tab);
    EXPECT_FALSE(app.dialog);
    EXPECT_EQ(app.mode, WorkspaceMode::All);
    EXPECT_EQ(app.side_panel, kNoSidePanel);
    EXPECT_TRUE(std::isinf(app.motion.last_poll_time) && app.motion.last_poll_time < 0);
}

}  // namespace
}  // namespace ts::ui
