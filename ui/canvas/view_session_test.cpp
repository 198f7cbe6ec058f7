/*
 * Checks link_at on hand-made sessions, upright and turned. index_view_session is not called, so
 * the index stays empty and areas_on_page goes through the whole list.
 */
#include "ui/canvas/view_session.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "ui/canvas/testing/canvas_fixtures.hpp"

namespace ts::ui {
namespace {

LinkArea link(std::uint64_t page, std::array<float, 4> area, std::string uri) {
    return {{LinkAction::Uri{std::move(uri)}}, page, area};
}

TEST(LinkAt, LastOverlappingLinkOfThePageWins) {
    ViewSession session;
    session.pages = testing::pages_of(2, 100, 100);
    session.link_areas = {link(0, {0, 0, 50, 50}, "first"), link(1, {0, 0, 100, 100}, "other page"),
                          link(0, {40, 40, 100, 100}, "second"),
                          link(0, {NAN, 0, 100, 100}, "broken")};
    const PageGeometry geometry{{0, 0, 100, 100}, {100, 100}, 0};
    // Screen y grows downward: PDF (45, 45) lies at screen (45, 55).
    const LinkArea* hit = link_at(session, 0, geometry, {45, 55});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(std::get<LinkAction::Uri>(hit->action.kind).address, "second");
    // PDF (10, 10) lies in the first link alone.
    hit = link_at(session, 0, geometry, {10, 90});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(std::get<LinkAction::Uri>(hit->action.kind).address, "first");
    // PDF (90, 10) is covered only by the other page's link and the one with the NAN corner, so
    // finding nothing shows that both are passed over.
    EXPECT_EQ(link_at(session, 0, geometry, {90, 90}), nullptr);
    EXPECT_EQ(link_at(session, 5, geometry, {45, 55}), nullptr);
}

TEST(LinkAt, FollowsTheViewRotation) {
    ViewSession session;
    session.pages = {testing::page_of(200, 100)};
    session.link_areas = {link(0, {0, 80, 20, 100}, "corner")};  // the page's top-left corner
    // A quarter turn swaps the sides: the 200 by 100 page fills a rectangle 100 wide and 200 high.
    const PageGeometry turned{{0, 0, 100, 200}, {200, 100}, 90};
    EXPECT_NE(link_at(session, 0, turned, {95, 5}), nullptr);  // now at the top-right
    EXPECT_EQ(link_at(session, 0, turned, {5, 5}), nullptr);
}

}  // namespace
}  // namespace ts::ui
