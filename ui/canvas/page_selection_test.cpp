/*
 * Drives the selection and invalidation functions directly on a DocumentTab, with no window or
 * painting. A typical test builds a tab with tab_of, sets its state by hand, makes one call and
 * compares the tab's fields afterwards. The text tests also fill the tab's caches, because a text
 * selection can be resolved only through the page text held there. The PageCaches tests cover
 * those caches themselves: what survives a change of the pages' look, and how their contents are
 * counted and listed.
 */
#include "ui/canvas/page_selection.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "ui/canvas/find.hpp"
#include "ui/canvas/testing/canvas_fixtures.hpp"

namespace ts::ui {
namespace {

using Pages = std::set<std::uint64_t>;

// Pages count from 0, so a tab of ten holds pages 0 to 9 and page 10 is the first one past the
// end.
DocumentTab tab_of(std::size_t pages) { return new_tab(1, testing::pages_of(pages), {}); }

// Single precision inside, so corners match to a thousandth of a point.
void expect_near(const Quad& got, const Quad& expected) {
    // The index printed on failure names the coordinate: index / 2 is the corner, and an odd index
    // is its y.
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-3) << i;
}

// The flags are filled by position: the Shift constants set the third, the Ctrl constants set the
// second and fifth together. Reordering the fields of Modifiers would silently change what these
// constants press.
constexpr Modifiers kPlain{};
constexpr Modifiers kShift{false, false, true, false, false};
constexpr Modifiers kCtrl{false, true, false, false, true};
constexpr Modifiers kCtrlShift{false, true, true, false, true};

TEST(PageSelection, ClicksFollowTheirModifiers) {
    // The last two fields are the state expected after this click, not its input.
    struct Click {
        std::uint64_t page;
        Modifiers modifiers;
        Pages selected;
        std::optional<std::uint64_t> anchor;
    };
    // The clicks of a case run in order on one tab, so each expectation builds on the clicks
    // before it. In the first case page 3 becomes the anchor, Shift on 8 gives 3 to 8, and Shift
    // on 1 then gives 1 to 3: a new range replaces the old one instead of adding to it. A Shift
    // click never sets an anchor, which is why the cases without one still expect none afterwards.
    struct Case {
        const char* name;
        std::uint64_t current;
        std::vector<Click> clicks;
    } cases[] = {
        {"shift ranges from the anchor both ways, the anchor stays",
         0,
         {{3, kPlain, {3}, 3}, {8, kShift, {3, 4, 5, 6, 7, 8}, 3}, {1, kShift, {1, 2, 3}, 3}}},
        {"shift without an anchor ranges from the current page", 5, {{7, kShift, {5, 6, 7}, {}}}},
        {"shift wins over ctrl", 5, {{6, kCtrlShift, {5, 6}, {}}}},
        {"ctrl takes the current page into an empty selection, then toggles",
         2,
         {{4, kCtrl, {2, 4}, 4}, {4, kCtrl, {2}, 4}}},
        {"a plain click on a selected page selects it alone",
         0,
         {{2, kPlain, {2}, 2}, {5, kShift, {2, 3, 4, 5}, 2}, {4, kPlain, {4}, 4}}},
        {"pages past the end are ignored", 0, {{3, kPlain, {3}, 3}, {10, kPlain, {3}, 3}}},
    };
    for (const Case& c : cases) {
        DocumentTab tab = tab_of(10);
        tab.view.current_page = c.current;
        for (const Click& click : c.clicks) {
            click_select_pages(tab, click.page, click.modifiers, true);
            EXPECT_EQ(tab.selected_pages, click.selected) << c.name << ", page " << click.page;
            EXPECT_EQ(tab.selection_anchor, click.anchor) << c.name << ", page " << click.page;
        }
        // An empty Shift anchor falls back on the current page, so a click that moved it would
        // shift the start of the next range.
        EXPECT_EQ(tab.view.current_page, c.current) << c.name << ": clicks never move the view";
        EXPECT_TRUE(tab.view.back_history.empty());
    }
    // The same Ctrl click with include_current would give pages 2 and 4, as in the table above.
    DocumentTab tab = tab_of(10);
    tab.view.current_page = 2;
    click_select_pages(tab, 4, kCtrl, false);
    EXPECT_EQ(tab.selected_pages, (Pages{4})) << "without include_current";
}

TEST(PageSelection, SetSelectionKeepsExistingPagesAndMakesTheFirstCurrent) {
    DocumentTab tab = tab_of(5);
    // Page 9 does not exist in a tab of five and the repeated 3 collapses in the set. The page
    // made current is therefore the first one that exists, not the first one listed.
    const std::vector<std::uint64_t> pages = {9, 3, 3};
    set_page_selection(tab, pages);
    EXPECT_EQ(tab.selected_pages, (Pages{3}));
    EXPECT_EQ(tab.view.current_page, 3u);
    EXPECT_FALSE(tab.view.scroll_request);
    EXPECT_TRUE(tab.view.back_history.empty());
}

TEST(PageSelection, SelectCurrentPageKeepsOnlyASelectionHoldingIt) {
    // Page 2 is current in each case. A selection of 1 to 3 holds it and is kept without gaining
    // an anchor. Pages 5 and 6 do not hold it, so they are dropped and page 2 becomes the anchor
    // for a later Shift click. An empty selection is left as it is, anchor included.
    struct Case {
        Pages before;
        Pages after;
        std::optional<std::uint64_t> anchor;
    } cases[] = {{{1, 2, 3}, {1, 2, 3}, {}}, {{5, 6}, {}, 2}, {{}, {}, {}}};
    for (const Case& c : cases) {
        DocumentTab tab = tab_of(10);
        tab.view.current_page = 2;
        tab.selected_pages = c.before;
        select_current_page(tab);
        EXPECT_TRUE(tab.page_grid);
        EXPECT_EQ(tab.selected_pages, c.after);
        EXPECT_EQ(tab.selection_anchor, c.anchor);
        EXPECT_EQ(tab.page_grid_target, 2u);
    }
}

TEST(PageSelection, DeletingTheLastThreeOfTenPagesCutsEverythingBack) {
    DocumentTab tab = tab_of(10);
    // The selection, anchor, current page and scroll request all name pages that the cut to seven
    // removes. The current page is clamped to the new last page, 6, while the others are dropped.
    tab.selected_pages = {8, 9};
    tab.selection_anchor = 9;
    tab.view.current_page = 9;
    tab.view.scroll_request = ScrollRequest{9, 0.5f};
    tab.view.back_history = {9, 8};
    refresh_tab_after_edit(tab, testing::pages_of(7));
    EXPECT_TRUE(tab.selected_pages.empty());
    EXPECT_FALSE(tab.selection_anchor);
    EXPECT_EQ(tab.view.current_page, 6u);
    EXPECT_EQ(tab.view.page_count, 7u);
    EXPECT_EQ(tab.view.page_heights.size(), 7u);
    EXPECT_EQ(tab.pages.size(), 7u);
    EXPECT_FALSE(tab.view.scroll_request);
    EXPECT_TRUE(tab.document_changed);
    // Since the history is not trimmed, its entries can name pages past the end after an edit.
    EXPECT_EQ(tab.view.back_history, (std::vector<std::uint64_t>{9, 8})) << "histories stay";

    // With no pages left there is no last page to clamp to, so the current page becomes 0 instead
    // of wrapping below zero.
    refresh_tab_after_edit(tab, {});
    EXPECT_EQ(tab.view.current_page, 0u);
}

TEST(PageSelection, SelectedTextAndQuadsNeedTextThatIsNotEmpty) {
    DocumentTab tab = tab_of(3);
    EXPECT_FALSE(selected_text(tab));
    // The selection stores run numbers, not text. The same value gives nothing here and "abc" once
    // the page text is in the cache.
    tab.view.text_selection = TextSelection{1, RunSelection{0, 2}};
    EXPECT_FALSE(selected_text(tab)) << "the page text is not extracted";
    tab.caches.page_texts[1] = testing::line_of_words({"abc", "de"}, 100);
    EXPECT_EQ(selected_text(tab), "abc");
    const auto quads = selection_quads(tab, tab.pages);
    ASSERT_TRUE(quads);
    EXPECT_EQ(quads->first, 1u);
    // The view's y counts down and user space y counts up, so the top edge at 100 becomes 800 -
    // 100 = 700 and the bottom edge at 112 becomes 688.
    ASSERT_EQ(quads->second.size(), 1u);
    // Runs 10..40 wide at 100..112 from the top of a 600 × 800 page.
    expect_near(quads->second[0], {10, 700, 40, 700, 10, 688, 40, 688});
    // The list passed in decides whether the page exists, not the tab's own: its first entry is
    // page 0 and the selection is on page 1.
    EXPECT_FALSE(selection_quads(tab, std::span<const PageInfo>(tab.pages).first(1)))
        << "the page is not in the list";

    // A rectangle that catches no run selects nothing.
    tab.view.text_selection = TextSelection{1, RectSelection{{500, 500}, {590, 590}}};
    EXPECT_FALSE(selected_text(tab));
    EXPECT_FALSE(selection_quads(tab, tab.pages));
}

TEST(PageSelection, ViewRectToQuadTurnsWithThePage) {
    const PageInfo upright = testing::page_of(600, 800);
    expect_near(view_rect_to_quad(upright, {0, 0, 600, 800}), {0, 800, 600, 800, 0, 0, 600, 0});
    // Turned by 90 degrees, the page shows as 800 wide and 600 high. Moving right on the screen
    // then raises y in the box, and moving down raises x.
    const PageInfo turned = testing::page_of(600, 800, 90);
    // The displayed top-left corner of a page turned a quarter is its box's
    // bottom-left.
    expect_near(view_rect_to_quad(turned, {0, 0, 800, 600}), {0, 0, 0, 800, 600, 0, 600, 800});
}

TEST(PageCaches, InvalidatingKeepsImagesStaleAndDropsTheRest) {
    DocumentTab tab = tab_of(4);
    PageCaches& caches = tab.caches;
    // These handles are plain numbers that no renderer made; the test only compares them and never
    // draws with them.
    const auto texture = [](std::uintptr_t n) { return reinterpret_cast<ImTextureID>(n); };
    caches.page_images[1] = {texture(1), scale_key(1), 10, 10};
    caches.thumbnails[2] = {texture(2), scale_key(0.5f), 5, 5};
    caches.page_tiles[ImageKey{1, scale_key(4), ImageKind::Tile, 0, 0}] = {texture(3), 1, 8, 8};
    caches.page_texts[1] = testing::line_of_words({"word"});
    caches.failed_pages[3] = "broken";
    caches.pending_requests = 4;
    tab.view.text_selection = TextSelection{1, RunSelection{0, 1}};
    tab.view.find = FindState{};
    tab.view.find->input = "word";
    // The search has to run while the page text is still cached, otherwise there would be no
    // matches for the invalidation to drop.
    start_find(tab.view, caches.page_texts);
    ASSERT_FALSE(tab.view.find->matches.empty());

    invalidate_page_images(tab);
    ASSERT_TRUE(caches.page_images.contains(1));
    // A page image carries its own stale flag, while stale thumbnails are listed in a separate
    // set. Both keep their entry, so there is something to show until the new image arrives.
    EXPECT_TRUE(caches.page_images[1].stale);
    EXPECT_EQ(caches.stale_thumbnails, (Pages{2}));
    EXPECT_TRUE(caches.thumbnails.contains(2));
    EXPECT_TRUE(caches.page_tiles.empty());
    // Emptying the tile map would lose the only record of its texture, so the handle is queued for
    // release first. The kept image and thumbnail must not be in this queue.
    EXPECT_EQ(caches.textures_to_release, std::vector<ImTextureID>{texture(3)});
    EXPECT_TRUE(caches.page_texts.empty());
    EXPECT_TRUE(page_error_list(caches).empty());
    EXPECT_EQ(texture_memory_stats(tab)[7], 0u) << "no requests pending";
    EXPECT_FALSE(tab.view.text_selection);
    ASSERT_TRUE(tab.view.find);
    EXPECT_TRUE(tab.view.find->matches.empty());
    EXPECT_FALSE(tab.view.find->current_match);
    EXPECT_EQ(tab.view.find->query, "word") << "the query stays";
    EXPECT_FALSE(search_incomplete(tab.view)) << "no search until a new one runs";
}

TEST(PageCaches, StatsCountAndSaturateAndErrorsComeInPageOrder) {
    DocumentTab tab = tab_of(4);
    PageCaches& caches = tab.caches;
    const std::uint32_t huge = std::numeric_limits<std::uint32_t>::max();
    // Bytes are counted as four per pixel: 10 × 10 × 4 = 400.
    caches.thumbnails[0] = {nullptr, 1, 10, 10};
    // One image of this size already needs about 2^66 bytes, so both the product and the sum have
    // to saturate. The fifth image sits on page 4, past the end of this tab, and still counts
    // because the cache is counted, not the page list.
    caches.page_images[0] = {nullptr, 1, huge, huge};
    caches.page_images[1] = {nullptr, 1, huge, huge};
    caches.page_images[2] = {nullptr, 1, huge, huge};
    caches.page_images[3] = {nullptr, 1, huge, huge};
    caches.page_images[4] = {nullptr, 1, huge, huge};
    tab.thumbnail_demand = {0, 1};
    caches.pending_requests = 3;
    const auto stats = texture_memory_stats(tab);
    EXPECT_EQ(stats, (std::array<std::uint64_t, 8>{
                         1, 400, 5, std::numeric_limits<std::uint64_t>::max(), 0, 0, 2, 3}));

    // Page 3 fails both ways but is listed once, with the image error winning over the text error.
    // Page 1 comes first although it was added later and to the other map.
    caches.failed_pages[3] = "image failed";
    caches.text_errors[1] = "text failed";
    caches.text_errors[3] = "text failed too";
    EXPECT_EQ(page_error_list(caches), (std::vector<std::pair<std::uint64_t, std::string>>{
                                           {1, "text failed"}, {3, "image failed"}}));
}

}  // namespace
}  // namespace ts::ui
