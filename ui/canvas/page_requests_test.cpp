/*
 * Checks the planning arithmetic directly, with hand-made lists of wants and held images and no
 * queue or textures. Pages are mostly 100 × 100 points, so an image at scale 1 takes 40,000 bytes
 * and budgets can be given as multiples of that.
 */
#include "ui/canvas/page_requests.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "ui/canvas/testing/canvas_fixtures.hpp"

namespace ts::ui {
namespace {

PageImageWant whole(std::uint64_t page, float scale) {
    return {page, scale_key(scale), scale, ImageKind::WholePage, 0, 0, 0, 0};
}

HeldImage held(std::uint64_t page, float scale, std::uint32_t w, std::uint32_t h) {
    return {key_of(whole(page, scale)), w, h};
}

std::vector<std::uint64_t> pages_of(const std::vector<ImageKey>& keys) {
    std::vector<std::uint64_t> out;
    for (const ImageKey& k : keys) out.push_back(k.page);
    return out;
}

TEST(ScaleKey, RoundsAndSaturates) {
    EXPECT_EQ(scale_key(1.0f), 65536u);
    // Exactly half a step rounds away from zero, to 1.
    EXPECT_EQ(scale_key(0.5f / 65536), 1u);
    EXPECT_EQ(scale_key(-3), 0u);
    EXPECT_EQ(scale_key(NAN), 0u);
    EXPECT_EQ(scale_key(INFINITY), kNoScaleKey);
}

TEST(WantBytes, WholePagesAndTiles) {
    const auto pages = testing::pages_of(2, 100, 50);
    EXPECT_EQ(want_bytes(whole(0, 2.0f), pages), 200u * 100u * 4u);
    EXPECT_EQ(want_bytes(whole(0, 0.0f), pages), 4u);  // at least one pixel
    EXPECT_EQ(want_bytes({0, 1, 1, ImageKind::Tile, 0, 0, 64, 32}, pages), 64u * 32u * 4u);
}

TEST(PlanPageRequests, AsksOnlyForWhatIsMissingInOrder) {
    const auto pages = testing::pages_of(10, 100, 100);
    // Page 4 is listed twice but asked for once, page 5 is held, and page 42 does not exist. Page
    // 3 is held only at scale 0.5, which is another key, so it is asked for at scale 1.
    const std::vector<PageImageWant> wants = {whole(4, 1), whole(5, 1), whole(4, 1), whole(3, 1),
                                              whole(42, 1)};
    const std::vector<HeldImage> have = {held(5, 1, 100, 100), held(3, 0.5f, 50, 50)};
    const PagePlan plan = plan_page_requests(wants, have, {4, 5}, pages);
    EXPECT_EQ(plan.to_render, (std::vector<PageImageWant>{whole(4, 1), whole(3, 1)}));
    EXPECT_TRUE(plan.to_release.empty());  // everything fits
}

TEST(PlanPageRequests, ReleasesTheFarthestUnwantedImagesFirst) {
    const auto pages = testing::pages_of(30, 100, 100);
    const std::uint64_t one = 100 * 100 * 4;
    std::vector<HeldImage> have;
    // All near the view, so only the budget lets them go.
    for (std::uint64_t p : {7, 15, 12, 16, 9}) have.push_back(held(p, 1, 100, 100));
    const std::vector<PageImageWant> wants = {whole(10, 1), whole(11, 1), whole(12, 1)};
    // Room for five images: 12 stays (wanted), 10 and 11 come, so two go.
    const PagePlan plan = plan_page_requests(wants, have, {10, 12}, pages, 5 * one);
    EXPECT_EQ(plan.to_render.size(), 2u);
    EXPECT_EQ(pages_of(plan.to_release), (std::vector<std::uint64_t>{16, 7}));
}

TEST(PlanPageRequests, UnwantedImagesFarFromTheViewGoWithinTheBudget) {
    const auto pages = testing::pages_of(30, 100, 100);
    std::vector<HeldImage> have;
    for (std::uint64_t p : {1, 5, 6, 14, 15, 16, 25}) have.push_back(held(p, 1, 100, 100));
    const std::vector<PageImageWant> wants = {whole(10, 1)};
    const PagePlan plan = plan_page_requests(wants, have, {10, 10}, pages);
    // The distances are 15, 9, 6, 5 and 5; pages 5 and 15 tie and keep their held order.
    EXPECT_EQ(pages_of(plan.to_release), (std::vector<std::uint64_t>{25, 1, 16, 5, 15}))
        << "pages 6 and 14 lie within " << kKeepPagesAround << " of page 10";
}

TEST(PlanPageRequests, WantsBeyondTheBudgetWaitAndLostPagesGo) {
    const auto pages = testing::pages_of(5, 100, 100);
    const std::uint64_t one = 100 * 100 * 4;
    const std::vector<PageImageWant> wants = {whole(0, 1), whole(1, 1), whole(2, 1), whole(3, 1)};
    const std::vector<HeldImage> have = {held(7, 1, 100, 100)};  // the document lost page 7
    // The ten extra bytes don't make room for a third image. Page 7's bytes are not counted, since
    // it goes in any case.
    const PagePlan plan = plan_page_requests(wants, have, {0, 3}, pages, 2 * one + 10);
    EXPECT_EQ(plan.to_render, (std::vector<PageImageWant>{whole(0, 1), whole(1, 1)}));
    EXPECT_EQ(pages_of(plan.to_release), std::vector<std::uint64_t>{7});
}

TEST(PlanPageRequests, HugeImagesSaturateInsteadOfWrapping) {
    const auto pages = testing::pages_of(3, 100, 100);
    const std::vector<HeldImage> have = {held(0, 1, 0xFFFFFFFFu, 0xFFFFFFFFu), held(2, 1, 10, 10)};
    // Page 0 alone saturates the total. Releasing it takes the total down to zero, so page 2
    // stays.
    const PagePlan plan = plan_page_requests({}, have, {2, 2}, pages);
    EXPECT_EQ(pages_of(plan.to_release), std::vector<std::uint64_t>{0});
}

}  // namespace
}  // namespace ts::ui
