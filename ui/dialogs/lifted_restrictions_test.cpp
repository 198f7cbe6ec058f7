// The permissions prompt's answer: a wrong password asks again, the owner
// password lifts the restrictions, Cancel leaves them.
#include "ui/dialogs/lifted_restrictions.hpp"

#include <gtest/gtest.h>

#include "engine/permission_queries.hpp"
#include "ui/app/app.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

using testing::write_protected_pdf;

// A document that opens without a password but may not be changed until its
// owner password is given.
void open_locked(App& app, const TestFolder& folder) {
    open_paths(area_scope(app),
               write_protected_pdf(folder.path() / "locked.pdf", "", "owner", "--modify=none"));
}

TEST(LiftingRestrictions, WrongPasswordAsksAgainOwnerPasswordLiftsThem) {
    TestFolder folder;
    App app = default_app();
    open_locked(app, folder);
    ASSERT_EQ(app.documents.tabs.size(), 1u);
    const DocumentId id = app.documents.tabs[0].document_id;
    ASSERT_TRUE(engine::has_permission_restrictions(*tab_session(app.documents, 0)))
        << "opened restricted";

    lift_restrictions(area_scope(app), "owner");
    EXPECT_FALSE(app.notice.notice) << "no request, nothing happens";

    app.requests.permissions_request =
        PermissionsRequest{"locked.pdf", "wrong", std::nullopt, id, std::nullopt};
    lift_restrictions(area_scope(app), "wrong");
    ASSERT_TRUE(app.requests.permissions_request) << "asked again";
    EXPECT_EQ(app.requests.permissions_request->message, "Incorrect password. Try again.");
    EXPECT_TRUE(app.requests.permissions_request->password.empty());
    EXPECT_EQ(app.requests.permissions_request->document, id);

    lift_restrictions(area_scope(app), "owner");
    EXPECT_FALSE(app.requests.permissions_request);
    EXPECT_EQ(app.notice.notice, "Restrictions lifted");
    EXPECT_TRUE(engine::has_full_permissions(*tab_session(app.documents, 0)))
        << "the document may be changed now";
}

TEST(LiftingRestrictions, CancelDropsTheRequestAndChangesNothing) {
    TestFolder folder;
    App app = default_app();
    open_locked(app, folder);
    ASSERT_EQ(app.documents.tabs.size(), 1u);
    app.requests.permissions_request = PermissionsRequest{
        "locked.pdf", "", std::nullopt, app.documents.tabs[0].document_id, std::nullopt};
    lift_restrictions(area_scope(app), std::nullopt);
    EXPECT_FALSE(app.requests.permissions_request);
    EXPECT_FALSE(app.notice.notice);
    EXPECT_TRUE(engine::has_permission_restrictions(*tab_session(app.documents, 0)));
}

// The command that asked for the password is handed back to run, in place
// of the notice, only while its document still shows.
TEST(LiftingRestrictions, TheWaitingCommandComesBackWhileItsDocumentShows) {
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        TestFolder folder;
        App app = default_app();
        open_locked(app, folder);
        ASSERT_EQ(app.documents.tabs.size(), 1u);
        app.requests.permissions_request = PermissionsRequest{
            "locked.pdf", "", std::nullopt, app.documents.tabs[0].document_id, "protect.remove"};
        if (!shown) app.documents.active_tab.reset();
        const std::optional<std::string> command = lift_restrictions(area_scope(app), "owner");
        EXPECT_EQ(command, shown ? std::optional<std::string>("protect.remove") : std::nullopt);
        EXPECT_EQ(app.notice.notice.has_value(), !shown);
        EXPECT_FALSE(app.requests.permissions_request);
    }
}

}  // namespace
}  // namespace ts::ui
