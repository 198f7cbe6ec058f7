// The wanted pages of dialog previews: bounded, giving way only to wanted
// pages, and the pictures a preview finds.
#include "ui/canvas/page_previews.hpp"

#include <gtest/gtest.h>

namespace ts::ui {
namespace {

TEST(PagePreviews, TheMapHoldsAtMost256AndGivesWayOnlyForAWantedPage) {
    PageCaches caches;
    // Pages count from zero, so with 10 pages the last valid one is 9.
    mark_page_wanted(caches, 10, 10, true);
    EXPECT_TRUE(caches.wanted_pages.empty()) << "a page equal to the count is ignored";
    mark_page_wanted(caches, 10, 4, false);
    // Unwanted, wanted, unwanted on one page: the middle call raises the mark and the last must
    // not lower it.
    mark_page_wanted(caches, 10, 4, true);
    mark_page_wanted(caches, 10, 4, false);
    ASSERT_EQ(caches.wanted_pages.size(), 1u);
    EXPECT_TRUE(caches.wanted_pages.at(4)) << "wanted is kept once noted";

    PageCaches full;
    // Fills the map to its limit with wanted entries, leaving nothing to drop for page 500.
    for (std::uint64_t page = 0; page < 256; ++page) mark_page_wanted(full, 1000, page, true);
    mark_page_wanted(full, 1000, 500, true);
    EXPECT_EQ(full.wanted_pages.size(), 256u);
    EXPECT_FALSE(full.wanted_pages.contains(500)) << "all wanted: the request is dropped";

    // Set directly, because mark_page_wanted never lowers a mark; page 17 is now the one entry
    // that may be dropped.
    full.wanted_pages.at(17) = false;
    mark_page_wanted(full, 1000, 600, false);
    EXPECT_FALSE(full.wanted_pages.contains(600)) << "an unwanted page never displaces";
    mark_page_wanted(full, 1000, 600, true);
    EXPECT_EQ(full.wanted_pages.size(), 256u);
    EXPECT_TRUE(full.wanted_pages.contains(600));
    EXPECT_FALSE(full.wanted_pages.contains(17));
}

TEST(PagePreviews, APreviewFindsThePageImageThenTheThumbnailAndNotesItsRequest) {
    PageCaches caches;
    // The addresses of these two variables serve as distinct, non-null texture ids.
    int page_texture = 0, thumb_texture = 0;
    EXPECT_FALSE(preview_page_picture(caches, 5, 2));
    EXPECT_TRUE(caches.wanted_pages.at(2)) << "the request stays noted";
    caches.thumbnails[2].texture = &thumb_texture;
    EXPECT_EQ(preview_page_picture(caches, 5, 2), ImTextureID{&thumb_texture});
    // The thumbnail is still held here, so this shows that the page image takes precedence over
    // it.
    caches.page_images[2].texture = &page_texture;
    EXPECT_EQ(preview_page_picture(caches, 5, 2), ImTextureID{&page_texture});
    EXPECT_EQ(caches.wanted_pages.size(), 1u);
}

}  // namespace
}  // namespace ts::ui
