// The Copy of the selected text: nothing selected copies nothing.
#include "ui/editing/copy_selection.hpp"

#include <gtest/gtest.h>

#include "ui/app/app.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

// One open document is enough to give the calls a real tab to refuse.
TEST(Copying, NothingSelectedCopiesNothingAndSaysNothing) {
    TestFolder folder;
    App app = default_app();
    open_paths(area_scope(app),
               testing::write_protected_pdf(folder.path() / "p.pdf", "", "o", "--extract=n"));
    ASSERT_EQ(app.documents.tabs.size(), 1u);
    EXPECT_FALSE(copy_selected_text(area_scope(app), 0));
    // With one tab open, 7 lies past the end of the list; it has to give false like the empty
    // selection.
    EXPECT_FALSE(copy_selected_text(area_scope(app), 7));
    // Also fails if opening the document left a notice.
    EXPECT_FALSE(app.notice.notice);
}

}  // namespace
}  // namespace ts::ui
