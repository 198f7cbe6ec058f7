/*
 * Checks the report's wording exactly for an empty change list, and by searching for fragments for
 * a list of ten.
 */
#include "compare/report_text.hpp"

#include <gtest/gtest.h>

namespace ts::compare {
namespace {

TEST(CompareReport, NoChangeSaysTheTextIsIdentical) {
    EXPECT_EQ(compare_report_text({}, "old.pdf", "new.pdf"),
              "Compare Report\n\nOld file: old.pdf\nNew file: new.pdf\n\n0 changes: 0 replaced, 0 "
              "inserted, 0 deleted.\n\nThe documents' text is identical.\n");
}

TEST(CompareReport, EntriesNumberedWithTheirPagesAndTexts) {
    std::vector<TextChange> changes;
    changes.push_back({ChangeKind::Replaced, {1, "cat", {}, {}}, {1, "dog", {}, {}}});
    // Stored pages 0 and 3 must print as 1 and 4; the old side has no text.
    changes.push_back({ChangeKind::Inserted, {0, "", {}, {}}, {3, "new words", {}, {}}});
    // Eight deletions bring the list to ten, so numbering reaches two digits and the counts add up
    // as 1 + 1 + 8.
    for (int i = 0; i < 8; ++i)
        changes.push_back({ChangeKind::Deleted, {4, "gone", {}, {}}, {5, "", {}, {}}});
    const std::string text = compare_report_text(changes, "a b.pdf", "c.pdf");
    EXPECT_NE(text.find("\n\n10 changes: 1 replaced, 1 inserted, 8 deleted.\n"), std::string::npos);
    EXPECT_NE(text.find("\n1. Replaced (old page 2, new page 2)\n   Old: cat\n   New: dog\n"),
              std::string::npos);
    // The `3. ` at the end proves that only a blank line follows the New line.
    EXPECT_NE(text.find("\n2. Inserted (old page 1, new page 4)\n   New: new words\n\n3. "),
              std::string::npos)
        << "no Old line for an empty side";
    EXPECT_TRUE(text.ends_with("\n10. Deleted (old page 5, new page 6)\n   Old: gone\n"));
    EXPECT_EQ(text.find("identical"), std::string::npos);
}

}  // namespace
}  // namespace ts::compare
