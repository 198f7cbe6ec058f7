// Copying is refused only by a document whose permissions forbid it and
// that was not opened with its owner password.
#include "ui/editing/copy_permission.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ui/app/app.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

// Opens one file per case and compares the answer with the expected one. A refusal must also set
// the notice, and a permitted copy must leave it empty.
TEST(CopyPermission, PermissionsDecide) {
    TestFolder folder;
    struct Case {
        const char* what;
        std::string user;
        // Nothing here means no password is submitted after opening.
        std::optional<std::string> typed;  // into the prompt
        std::string restrictions;
        bool allowed;
    };
    // The second and third cases share the same file settings and differ only in the password
    // typed, which shows that the owner password lifts the restriction and the user password does
    // not.
    const std::vector<Case> cases = {
        {"no copying, opened without a password", "", std::nullopt, "--extract=n", false},
        {"no copying, opened with the owner password", "u", "owner", "--extract=n", true},
        {"no copying, opened with the user password", "u", "u", "--extract=n", false},
        {"copying allowed", "", std::nullopt, "--print=none", true},
        {"no security handler", "", std::nullopt, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new App for each case, so no tab or notice carries over from the one before.
        App app = default_app();
        const auto path = folder.path() / "p.pdf";
        // Empty restrictions stand for a file written without protection.
        if (c.restrictions.empty())
            testing::write_pdf(path);
        else
            testing::write_protected_pdf(path, c.user, "owner", c.restrictions);
        open_paths(area_scope(app), path.string());
        if (c.typed) submit_password_prompt(area_scope(app), *c.typed);
        ASSERT_EQ(app.documents.tabs.size(), 1u);
        EXPECT_EQ(check_copy_allowed(app.documents, app.notice, app.documents.tabs[0].document_id),
                  c.allowed);
        if (c.allowed) {
            EXPECT_FALSE(app.notice.notice);
        } else {
            ASSERT_TRUE(app.notice.notice);
            EXPECT_EQ((*app.notice.notice),
                      "The document's security settings don't allow copying text and images");
        }
    }
}

}  // namespace
}  // namespace ts::ui
