/*
 * Builds small summaries by hand and checks what the conversion makes of them, field by field. The
 * link test puts all targets in one summary and compares by position, so it also shows that order
 * is kept and nothing is dropped.
 */
#include "ui/canvas/view_session_areas.hpp"

#include <gtest/gtest.h>

namespace ts::ui {
namespace {

// The four corner values differ, so a swapped coordinate would show.
inspect::InspectLink link_of(inspect::LinkTarget target, std::size_t page = 0) {
    return {std::move(target), page, 0, {1, 2, 3, 4}};
}

TEST(ViewSessionAreas, EveryLinkTargetBecomesItsAction) {
    using T = inspect::LinkTarget;
    using V = inspect::DestinationView;
    using R = inspect::RemoteDestination;
    inspect::StructureSummary summary;
    // The first link lies on page 1 but leads to page 4, which tells the link's own page from its
    // destination. The two explicit remote targets share page 3 and differ in their view alone, so
    // they separate FilePage from FilePosition.
    summary.links = {
        link_of({T::GoTo{{4, {V::FitH{12.0f}}}}}, 1),
        link_of({T::GoTo{{2, {V::Other{}}}}}),
        link_of({T::Uri{"https://example.org"}}),
        link_of({T::SetOcgState{{{inspect::OcgStateMode::Off, {7, 1}}}, true}}),
        link_of({T::RemoteGoTo{"other.pdf", {R::Named{"chapter"}}, std::nullopt}}),
        link_of({T::RemoteGoTo{"other.pdf", {R::Explicit{3, {V::Other{}}}}, std::nullopt}}),
        link_of({T::RemoteGoTo{"other.pdf", {R::Explicit{3, {V::Fit{}}}}, std::nullopt}}),
        link_of({T::Other{"JavaScript"}}),
    };
    const std::vector<LinkArea> areas = link_areas_of(summary);
    ASSERT_EQ(areas.size(), summary.links.size());
    EXPECT_EQ(areas[0].page, 1u);
    EXPECT_EQ(areas[0].area, (std::array<float, 4>{1, 2, 3, 4}));
    EXPECT_EQ(areas[0].action, (LinkAction{LinkAction::GoToPage{DestFitH{12.0f}, 4}}));
    EXPECT_EQ(areas[1].action, (LinkAction{LinkAction::GoToPage{DestPage{}, 2}}));
    EXPECT_EQ(areas[2].action, (LinkAction{LinkAction::Uri{"https://example.org"}}));
    // Object 7, generation 1, is switched off, and the preserved radio groups appear as flag 1.
    EXPECT_EQ(areas[3].action, (LinkAction{LinkAction::SetLayers{{{7, 1, LayerSwitch::Off}}, 1}}));
    EXPECT_EQ(areas[4].action,
              (LinkAction{LinkAction::GoToFile{"other.pdf", LinkAction::FileNamed{"chapter"}}}));
    EXPECT_EQ(areas[5].action,
              (LinkAction{LinkAction::GoToFile{"other.pdf", LinkAction::FilePage{3}}}));
    EXPECT_EQ(
        areas[6].action,
        (LinkAction{LinkAction::GoToFile{"other.pdf", LinkAction::FilePosition{3, DestFit{}}}}));
    EXPECT_EQ(areas[7].action, (LinkAction{LinkAction::Unsupported{"JavaScript"}}));
}

TEST(ViewSessionAreas, CommentsKeepAuthorContentsAndReplies) {
    inspect::StructureSummary summary;
    inspect::InspectComment reply;
    reply.subtype = "Text";
    reply.page_index = 2;
    reply.rect = {5, 6, 7, 8};
    reply.author = "Ann";
    reply.contents = "agreed";
    // The engine's in_reply_to has to arrive as reply_to, still naming the comment that is
    // answered.
    reply.in_reply_to = "note-1";
    summary.comments = {reply};
    const std::vector<CommentArea> areas = comment_areas_of(summary);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].subtype, "Text");
    EXPECT_EQ(areas[0].page, 2u);
    EXPECT_EQ(areas[0].area, (std::array<float, 4>{5, 6, 7, 8}));
    EXPECT_EQ(areas[0].author, "Ann");
    EXPECT_EQ(areas[0].contents, "agreed");
    EXPECT_EQ(areas[0].reply_to, "note-1");
}

}  // namespace
}  // namespace ts::ui
