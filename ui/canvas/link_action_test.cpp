/*
 * Checks the tip and the effect of each kind of link action against a small list of labelled
 * pages. The tip tests compare whole DisplayText values, including the translate flag and the
 * unfilled placeholders. The follow tests look at both the returned outcome and the view, since a
 * page link must move the view and the other kinds must not.
 */
#include "ui/canvas/link_action.hpp"

#include <gtest/gtest.h>

#include "ui/canvas/testing/canvas_fixtures.hpp"

namespace ts::ui {
namespace {

// Index 2 carries a label, so tips can be compared for a labelled page, an unlabelled one and,
// with index 4, one past the end.
std::vector<PageInfo> labelled_pages() {
    auto pages = testing::pages_of(4);
    pages[2].label = "iv";
    return pages;
}

// Repeated from link_action.cpp, where the helpers sit in an unnamed namespace and cannot be
// reached from here.
DisplayText translated(std::string text,
                       std::vector<std::pair<std::string, std::string>> values = {}) {
    return {std::move(text), true, std::move(values)};
}

DisplayText as_is(std::string text) { return {std::move(text), false, {}}; }

TEST(LinkTip, EachKind) {
    const auto pages = labelled_pages();
    struct Case {
        LinkAction action;
        DisplayText tip;
    } cases[] = {
        {{LinkAction::GoToPage{DestPage{}, 2}}, translated("Go to page {p}", {{"p", "iv"}})},
        {{LinkAction::GoToPage{DestPage{}, 1}}, translated("Go to page {p}", {{"p", "2"}})},
        {{LinkAction::GoToPage{DestPage{}, 4}}, translated("Go to page {p}", {{"p", "?"}})},
        {{LinkAction::Uri{"https://example.org/"}}, as_is("https://example.org/")},
        {{LinkAction::SetLayers{{{12, 0, LayerSwitch::Toggle}}, 1}},
         translated("Set layer visibility")},
        {{LinkAction::GoToFile{"other.pdf", LinkAction::FilePage{3}}}, as_is("other.pdf")},
        {{LinkAction::Unsupported{"Launch"}}, translated("{s} action", {{"s", "Launch"}})},
    };
    for (const Case& c : cases) EXPECT_EQ(link_tip(c.action, pages), c.tip) << c.tip.text;
}

TEST(FollowLink, PageLinksGoToTheirDestinationWithHistory) {
    const auto pages = labelled_pages();
    ViewState view = new_view_state(pages, {});
    view.viewport_size = {800, 600};
    // The destination also decides the zoom mode: DestFitH switches to FitWidth. Its 400 is
    // expected as 0.5 in pending_position, so that field does not hold PDF points.
    const LinkAction link{LinkAction::GoToPage{DestFitH{400.0f}, 2}};
    EXPECT_EQ(follow_link(view, link, pages), LinkOutcome{LinkFollowed{}});
    EXPECT_EQ(view.current_page, 2u);
    EXPECT_EQ(view.back_history, std::vector<std::uint64_t>{0});
    EXPECT_EQ(view.zoom_mode, ZoomMode::FitWidth);
    EXPECT_FLOAT_EQ(*view.pending_position->y, 0.5f);

    // A target beyond the document lands on its last page.
    follow_link(view, {LinkAction::GoToPage{DestPage{}, 99}}, pages);
    EXPECT_EQ(view.current_page, 3u);
}

// One view serves all rows. As no row may move it, page 0 and the missing scroll request must
// still hold after each of them.
TEST(FollowLink, OtherKindsLeaveTheViewAlone) {
    const auto pages = labelled_pages();
    ViewState view = new_view_state(pages, {});
    const LinkAction::SetLayers layers{{{12, 0, LayerSwitch::Off}, {13, 1, LayerSwitch::On}}, 1};
    struct Case {
        LinkAction action;
        LinkOutcome outcome;
    } cases[] = {
        {{LinkAction::Uri{"https://example.org/"}}, LinkAction::Uri{"https://example.org/"}},
        {{layers}, layers},
        {{LinkAction::GoToFile{"other.pdf", LinkAction::FileNamed{"chapter"}}},
         LinkAction::GoToFile{"other.pdf", LinkAction::FileNamed{"chapter"}}},
        {{LinkAction::Unsupported{"JavaScript"}},
         translated("This PDF uses the unsupported {s} action.", {{"s", "JavaScript"}})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(follow_link(view, c.action, pages), c.outcome);
        EXPECT_EQ(view.current_page, 0u);
        EXPECT_FALSE(view.scroll_request);
    }
}

}  // namespace
}  // namespace ts::ui
