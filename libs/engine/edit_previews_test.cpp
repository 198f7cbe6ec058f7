// Previews of the page without what is being edited: drawn by MuPDF from the
// saved copy, with the session left exactly as it was.
#include "engine/edit_previews.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "cos/open.hpp"
#include "edit/page_objects.hpp"
#include "edit/testing/edit_fixtures.hpp"
#include "edit/testing/mupdf_pages.hpp"
#include "edit/testing/object_pages.hpp"
#include "engine/testing/session_files.hpp"
#include "renderpool/poll_render_pool.hpp"

namespace ts::engine {
namespace {

// Scale 1 gives one pixel per point, so pixel positions can be compared directly with boxes in
// points.
edit::testing::ReferenceRaster rendered(const cos::Bytes& file) {
    edit::testing::MupdfReference mupdf(file);
    return mupdf.render(0, 1.0f);
}

// Pixels that differ between the rasters, and whether all of them lie in `box`.
std::pair<int, bool> differences(const edit::testing::ReferenceRaster& a,
                                 const edit::testing::ReferenceRaster& b, const cos::Rect& box) {
    // With no differing pixel the second result stays true, so callers must also check that the
    // count is above zero. Both rasters need the same size, as the loops and offsets follow the
    // first.
    int count = 0;
    bool all_inside = true;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            // Three bytes per pixel, rows stored one after another.
            const std::size_t at = (static_cast<std::size_t>(y) * a.width + x) * 3;
            if (std::equal(&a.rgb[at], &a.rgb[at + 3], &b.rgb[at])) continue;
            ++count;
            // Raster rows run downwards while PDF coordinates run upwards from the bottom. The
            // comparison allows two pixels around the box for softened edges: a box from x 50 to
            // 150 accepts columns 48 to 152.
            const int from_bottom = a.height - 1 - y;
            all_inside = all_inside && x + 2 >= box.x0 && x <= box.x1 + 2 &&
                         from_bottom + 2 >= box.y0 && from_bottom <= box.y1 + 2;
        }
    }
    return {count, all_inside};
}

// Each removal must change some pixels and only within the rectangle of the thing removed, taken
// from the object list of the untouched page. There, entry 0 is the added box and entry 1 the
// paragraph.
TEST(EditPreviews, RemoveOnlyTheEditedThingAndLeaveTheSessionAlone) {
    Session session = testing::open_test_session(
        edit::testing::object_page("", "/Kind /Text /Text (box) /Rect [0 0 100 20]",
                                   "q 1 0 0 1 50 50 cm 0 0 1 rg 0 0 100 20 re f Q"),
        std::nullopt);
    ASSERT_TRUE(session.document.has_value());
    // Baseline for the comparison after the previews, and the source of the reference picture.
    const cos::Bytes before = edit::testing::saved_bytes(*session.document);
    const auto objects = edit::page_object_list(*session.document, 0).value();
    const edit::testing::ReferenceRaster page = rendered(before);

    auto without_text = preview_without_paragraph(session, 0, 0);
    ASSERT_TRUE(without_text.has_value()) << without_text.error();
    const auto [text_pixels, text_inside] =
        differences(page, rendered(*without_text->bytes), objects[1].rect);
    EXPECT_GT(text_pixels, 0);
    EXPECT_TRUE(text_inside);

    // A worker's copy of the document gives the same page.
    auto from_copy = preview_without_paragraph(cos::copy_document(*session.document),
                                               session.render_options, 0, 0);
    ASSERT_TRUE(from_copy.has_value()) << from_copy.error();
    // Equal bytes, not just equal pictures: both overloads run the same removal and save on equal
    // copies.
    EXPECT_EQ(*from_copy->bytes, *without_text->bytes);

    auto without_item = preview_without_added_text(session, 0, 0);
    ASSERT_TRUE(without_item.has_value()) << without_item.error();
    const auto [item_pixels, item_inside] =
        differences(page, rendered(*without_item->bytes), objects[0].rect);
    EXPECT_GT(item_pixels, 0);
    EXPECT_TRUE(item_inside);

    // The previews may fill the added-item listing, but the document must save to the same bytes
    // as before and no undo step or change mark may appear.
    EXPECT_EQ(edit::testing::saved_bytes(*session.document), before);
    EXPECT_TRUE(session.undo.empty());
    EXPECT_FALSE(session.dirty);
    EXPECT_TRUE(session.document->changed_objects.empty());

    EXPECT_EQ(preview_without_paragraph(session, 0, 9).error(), "the paragraph no longer exists");
    // Index 3 is the fourth page, hence "page 4" in the text.
    EXPECT_EQ(preview_without_paragraph(session, 3, 0).error(), "page 4 does not exist");
    // A number past the page's last added item gives the same error as an item that isn't text.
    EXPECT_EQ(preview_without_added_text(session, 0, 1).error(),
              "the selected added item is not text");
}

// Page 1 of the preview at one pixel per point, drawn by its own pool.
render::RenderResult snapshot_page(const EditPreview& preview) {
    // Drawing is asynchronous: the request is queued, then the pool is polled every 5 ms. The
    // result can carry an error of its own, which callers check.
    renderpool::RenderPool pool = snapshot_render_pool(preview);
    render::RenderRequest request;
    request.page = preview.page;
    request.tag = 1;
    renderpool::queue_render_requests(pool, {request});
    // The deadline turns a pool that doesn't answer into a failed test instead of one that hangs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        if (auto result = renderpool::poll_render_pool(pool)) return std::move(*result);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ADD_FAILURE() << "no page picture";
    return {};
}

// Two previews of one session are sampled at the same point: removing the paragraph must leave the
// blue box, and removing the box must leave white paper.
TEST(EditPreviews, TheSnapshotPoolDrawsThePreviewNotTheSession) {
    // A blue added box over x 50 to 150, y 50 to 70.
    Session session = testing::open_test_session(
        edit::testing::object_page("", "/Kind /Text /Text (box) /Rect [0 0 100 20]",
                                   "q 1 0 0 1 50 50 cm 0 0 1 rg 0 0 100 20 re f Q"),
        std::nullopt);
    ASSERT_TRUE(session.document.has_value());
    const auto box_colour = [](const EditPreview& preview) {
        const render::RenderResult drawn = snapshot_page(preview);
        EXPECT_FALSE(drawn.error.has_value()) << drawn.error.value_or("");
        EXPECT_EQ(drawn.width, 612u);
        EXPECT_EQ(drawn.height, 792u);
        // The pixel at x 100, y 60, the middle of the box. Rows count from the top, so y 60 is row
        // 792 - 1 - 60 = 731, and the index is 731 * 612 + 100 = 447472.
        const std::size_t at = std::size_t{792 - 1 - 60} * 612 + 100;
        // The size expectations above don't stop the test, so a picture that is too small must not
        // be indexed past its end.
        return at < drawn.pixels.size() ? drawn.pixels[at] : render::Rgba{};
    };
    const render::Rgba kept = box_colour(preview_without_paragraph(session, 0, 0).value());
    EXPECT_TRUE(kept.b > 200 && kept.r < 60 && kept.g < 60);
    const render::Rgba gone = box_colour(preview_without_added_text(session, 0, 0).value());
    EXPECT_TRUE(gone.r > 240 && gone.g > 240 && gone.b > 240);
}

TEST(EditPreviews, NextAddedItemOnPageDropsThePassedOver) {
    std::deque<edit::AddedItem> items(3);
    items[0].page = 1;
    items[1].page = 0;
    items[2].page = 1;
    // The stream reference tells the third item from the first, which is on the same page. The
    // first call drops item 0 and returns item 1; the second returns item 2 and empties the list.
    items[2].stream = {9, 0};
    EXPECT_EQ(next_added_item_on_page(items, 0)->page, 0u);
    EXPECT_EQ(next_added_item_on_page(items, 1)->stream, (cos::Reference{9, 0}));
    EXPECT_TRUE(items.empty());
    EXPECT_FALSE(next_added_item_on_page(items, 1).has_value());
}

// The saved copy must stay encrypted, and the preview must bring along the password that opens it.
TEST(EditPreviews, AnEncryptedFilePreviewOpensWithTheSessionPassword) {
    const std::string file =
        testing::qpdf_copy(edit::testing::object_page(), "--encrypt user owner 256 --");
    Session session = testing::open_test_session(file, "user");
    ASSERT_TRUE(session.document.has_value());
    auto preview = preview_without_paragraph(session, 0, 0);
    ASSERT_TRUE(preview.has_value()) << preview.error();
    // Fatal, because the next line dereferences the pointer.
    ASSERT_NE(preview->options.password, nullptr);
    EXPECT_EQ(*preview->options.password, "user");
    auto reopened = cos::load_document(preview->bytes, cos::OpenCredentials::password("user"),
                                       cos::kFullDecodeLimit);
    ASSERT_TRUE(reopened.has_value()) << reopened.error().message();
    // Without a password the same bytes must be refused, which shows that saving the copy didn't
    // remove the encryption.
    EXPECT_FALSE(cos::load_document(preview->bytes, cos::OpenCredentials::password(std::nullopt),
                                    cos::kFullDecodeLimit)
                     .has_value());
    // The paragraph is gone from the reopened preview.
    auto objects = edit::page_object_list(*reopened, 0);
    ASSERT_TRUE(objects.has_value());
    EXPECT_EQ(objects->size(), 2u);
    // Its snapshot pool opens it with that password.
    const render::RenderResult drawn = snapshot_page(*preview);
    // The pool is given no separate password, so drawing without an error shows that the one in
    // the preview's options is enough.
    EXPECT_FALSE(drawn.error.has_value()) << drawn.error.value_or("");
    EXPECT_EQ(drawn.width, 612u);
}

}  // namespace
}  // namespace ts::engine
