// A tab's page texts and thumbnails stay within their share of the page
// budget, let go farthest from the view first, never the pages on screen,
// the selection's page or a page the running search still has to read.
#include "ui/canvas/page_memory.hpp"

#include <gtest/gtest.h>

#include "ui/canvas/testing/canvas_fixtures.hpp"

namespace ts::ui {
namespace {

using testing::line_of_words;

// The tests compare with ascending lists, which relies on the map being walked in page order.
std::vector<std::uint64_t> text_pages(const PageCaches& caches) {
    std::vector<std::uint64_t> pages;
    for (const auto& [page, text] : caches.page_texts) pages.push_back(page);
    return pages;
}

// All 20 pages hold the same words and so cost the same, which lets budgets and results be written
// as multiples of one_page.
struct PageMemory : ::testing::Test {
    ViewState view = new_view_state(testing::pages_of(20), {});
    PageCaches caches;
    std::uint64_t one_page = 0;

    void SetUp() override {
        for (std::uint64_t page = 0; page < 20; ++page)
            caches.page_texts[page] = line_of_words({"some", "words", "on", "a", "page"});
        one_page = page_text_bytes(*caches.page_texts[0]);
    }
};

TEST_F(PageMemory, TextBytesGrowWithTheRuns) {
    const auto longer = line_of_words({"some", "words", "on", "a", "page", "and", "more"});
    EXPECT_GT(page_text_bytes(*longer), one_page);
    // The five words have 4 + 5 + 2 + 1 + 4 = 16 letters.
    EXPECT_GT(one_page, 16 * sizeof(render::TextRun)) << "a run per letter at least";
}

TEST_F(PageMemory, TextsFarthestFromTheViewGoFirst) {
    // Room for 5 pages around pages 8 and 9.
    const std::uint64_t freed = trim_page_texts(caches, view, {8, 9}, 5 * one_page);
    // Pages 6 and 11 are both 2 away from the span, and only one of them fits. The earlier page
    // goes first, so 11 stays.
    EXPECT_EQ(freed, 15 * one_page);
    EXPECT_EQ(text_pages(caches), (std::vector<std::uint64_t>{7, 8, 9, 10, 11}));
    EXPECT_EQ(trim_page_texts(caches, view, {8, 9}, 5 * one_page), 0u) << "already fits";
}

TEST_F(PageMemory, KeptWhateverTheyCost) {
    view.text_selection = TextSelection{19, RunSelection{0, 2}};
    view.find = FindState{};
    view.find->searching = true;
    for (std::uint64_t page = 0; page < 20; ++page)
        if (page != 0) view.find->searched.insert(page);
    // With a budget of 0 every candidate goes, so what is left is exactly the protected set.
    trim_page_texts(caches, view, {10, 11}, 0);
    EXPECT_EQ(text_pages(caches), (std::vector<std::uint64_t>{0, 10, 11, 19}))
        << "unsearched page 0, the visible pages and the selection's page 19";
    // Page 0 is still missing from the searched set; clearing this flag alone must end its
    // protection.
    view.find->searching = false;
    trim_page_texts(caches, view, {10, 11}, 0);
    EXPECT_EQ(text_pages(caches), (std::vector<std::uint64_t>{10, 11, 19}))
        << "a finished search needs no text";
}

TEST(PageMemoryThumbnails, FarthestFromTheDemandedGoAndTheirTexturesWait) {
    PageCaches caches;
    for (std::uint64_t page = 0; page < 10; ++page) {
        // page + 1 gives each thumbnail its own non-zero handle. The trim only moves handles
        // about, so no real textures are needed.
        caches.thumbnails[page] =
            PageImage{reinterpret_cast<ImTextureID>(page + 1), 1, 100, 100, false};
    }
    caches.stale_thumbnails = {0, 5};
    const std::uint64_t one = 100 * 100 * 4;
    const std::vector<std::size_t> demand = {4, 5};
    // The span {0, 0} must be ignored while there is demand. Counted from pages 4 and 5, pages 0
    // and 9 are 4 away, 1 and 8 are 3, 2 and 7 are 2: those six go.
    EXPECT_EQ(trim_thumbnails(caches, demand, {0, 0}, 4 * one), 6 * one);
    std::vector<std::uint64_t> kept;
    for (const auto& [page, image] : caches.thumbnails) kept.push_back(page);
    EXPECT_EQ(kept, (std::vector<std::uint64_t>{3, 4, 5, 6}));
    EXPECT_EQ(caches.textures_to_release.size(), 6u);
    // Page 0 lost its stale mark together with its thumbnail, while page 5 kept both.
    EXPECT_EQ(caches.stale_thumbnails, (std::set<std::uint64_t>{5}));
    // Without demand, distance from the view.
    EXPECT_EQ(trim_thumbnails(caches, {}, {6, 6}, one), 3 * one);
    EXPECT_EQ(caches.thumbnails.begin()->first, 6u);
}

TEST(PageMemoryBudget, ImagesGetWhatTextsAndThumbnailsLeave) {
    PageCaches caches;
    EXPECT_EQ(image_budget(caches), kPageBudgetBytes);
    // 1024 * 1024 pixels at 4 bytes each are 4 MiB; the size comes from the dimensions, so a null
    // texture will do.
    caches.thumbnails[0] = PageImage{nullptr, 1, 1024, 1024, false};
    EXPECT_EQ(image_budget(caches), kPageBudgetBytes - (std::uint64_t{4} << 20));
}

// One page before the span, one inside and one after, so each branch is taken once.
TEST(PageMemoryBudget, DistanceFromASpan) {
    EXPECT_EQ(distance_from({5, 8}, 2), 3u);
    EXPECT_EQ(distance_from({5, 8}, 6), 0u);
    EXPECT_EQ(distance_from({5, 8}, 12), 4u);
}

}  // namespace
}  // namespace ts::ui
