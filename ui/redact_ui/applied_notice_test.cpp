// What Apply redactions says once it has landed.
#include "ui/redact_ui/applied_notice.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace ts::ui {
namespace {

// Compares the full wording for one and for several marks, with and without whole removals. The
// last row lists three removals and expects the first by name and "2 more".
TEST(RedactionsAppliedNotice, NamesTheFirstRemovedWholeAndCountsTheRest) {
    const std::string form =
        "form Fm1 (object 7 0) on page 1, removed whole: its content could "
        "not be read";
    // The shared tail begins with the full stop, so a row spells out just what comes before it.
    const std::string save = ". Save to remove the content from the file.";
    const struct {
        std::uint64_t marks;
        std::vector<std::string> removed_whole;
        std::string notice;
    } cases[] = {
        {1, {}, "Applied 1 redaction mark" + save},
        {3, {}, "Applied 3 redaction marks" + save},
        {1, {form}, "Applied 1 redaction mark, which took more than it covers: " + form + save},
        {2,
         {form, "another", "a third"},
         "Applied 2 redaction marks, which took more than they cover: " + form + ", and 2 more" +
             save},
    };
    for (const auto& c : cases) {
        // The mark count and list size in the message tell which row failed.
        EXPECT_EQ(redactions_applied_notice(c.marks, c.removed_whole), c.notice)
            << c.marks << " " << c.removed_whole.size();
    }
}

}  // namespace
}  // namespace ts::ui
