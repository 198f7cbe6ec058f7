#include "ui/forms/button_actions.hpp"

#include <gtest/gtest.h>

#include "ui/testing/one_page_app.hpp"

namespace ts::ui {
namespace {

// The button's Print asks for the Print dialog through the command queue,
// bound to the tab's document; the other named actions move the view.
TEST(ButtonActions, PrintQueuesThePrintDialogForTheTabsDocument) {
    testing::OnePageApp one;
    App& app = one.app;
    run_button_action(edit_scope(app), app.requests, 0, "print",
                      forms::ButtonAction{forms::ButtonAction::Named{"Print"}});
    ASSERT_EQ(app.requests.queued_commands.size(), 1u);
    EXPECT_EQ(app.requests.queued_commands[0].id, "print.dialog");
    EXPECT_TRUE(app.requests.queued_commands[0].with_tab);
    EXPECT_EQ(app.requests.queued_commands[0].document, app.documents.tabs[0].document_id);

    run_button_action(edit_scope(app), app.requests, 0, "next",
                      forms::ButtonAction{forms::ButtonAction::Named{"NextPage"}});
    EXPECT_EQ(app.requests.queued_commands.size(), 1u);
}

}  // namespace
}  // namespace ts::ui
