/*
 * Checks the edits and actions behind the comment menu without drawing anything. The edit builders
 * are called directly and their result is taken apart by its variant type, while the attachment
 * actions are looked up in a small mixed list by page and index.
 */
#include "ui/comments/comment_menu.hpp"

#include <gtest/gtest.h>

namespace ts::ui {
namespace {

// The annotation locator is what ties the attachment to a comment; the other optional fields stay
// empty.
inspect::AttachmentEntry from_annotation(const char* name, std::size_t page, std::size_t index) {
    return {
        std::nullopt, name, std::nullopt, {inspect::AttachmentLocator::Annotation{page, index}}};
}

TEST(CommentMenu, StatusesInMenuOrderCarryTheirValues) {
    const char* names[] = {"None", "Accepted", "Cancelled", "Completed", "Rejected"};
    const std::uint8_t values[] = {0, 1, 3, 4, 2};
    for (std::size_t at = 0; at < kStatusChoices.size(); ++at) {
        EXPECT_EQ(kStatusChoices[at].name, names[at]);
        EXPECT_EQ(kStatusChoices[at].value, values[at]);
    }
    // Entry 4 is Rejected, whose value is 2, so an edit that carried the menu position instead
    // would hold 4 and fail below.
    const engine::DocumentEdit edit = status_edit(2, 5, "Ann", kStatusChoices[4].value);
    const auto* status = std::get_if<engine::edits::SetStatus>(&edit.kind);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->author, "Ann");
    EXPECT_EQ(status->page, 2u);
    EXPECT_EQ(status->index, 5u);
    EXPECT_EQ(status->status, 2);
}

TEST(CommentMenu, ColourEditSetsOnlyTheColour) {
    const engine::DocumentEdit edit = colour_edit(1, 3, {0.5, 0.25, 0});
    const auto* change = std::get_if<engine::edits::SetCommentProperties>(&edit.kind);
    ASSERT_NE(change, nullptr);
    // 0.5, 0.25 and 0 are exact in binary, so the colour is compared without a tolerance.
    EXPECT_EQ(change->colour, (std::array<double, 3>{0.5, 0.25, 0}));
    EXPECT_FALSE(change->opacity);
    EXPECT_FALSE(change->border_width);
    EXPECT_FALSE(change->line_endings);
    EXPECT_EQ(change->page, 1u);
    EXPECT_EQ(change->index, 3u);
}

TEST(AttachmentMenu, OpenInANewTabOnlyForALowerCasePdfName) {
    const inspect::AttachmentEntry named{std::nullopt,
                                         "named.pdf",
                                         std::nullopt,
                                         {inspect::AttachmentLocator::Named{"named.pdf", 0}}};
    const std::vector<inspect::AttachmentEntry> attachments = {
        named, from_annotation("report.pdf", 0, 2), from_annotation("REPORT.PDF", 0, 3),
        from_annotation("notes.txt", 1, 0), from_annotation("x.Pdf", 1, 1)};
    using A = AttachmentAction;
    struct Case {
        std::uint64_t page;
        std::uint64_t index;
        std::vector<AttachmentAction> actions;
    };
    // Page and index must both match: (0, 2) finds "report.pdf", while (2, 2) finds nothing
    // although index 2 exists on page 0.
    const Case cases[] = {
        {0, 2, {A::Save, A::OpenInNewTab}},
        {0, 3, {A::Save}},
        {1, 0, {A::Save}},
        {1, 1, {A::Save}},
        {0, 0, {}},  // the named attachment comes from no comment
        {2, 2, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(attachment_actions(attachments, c.page, c.index), c.actions)
            << c.page << "/" << c.index;
    }
}

}  // namespace
}  // namespace ts::ui
