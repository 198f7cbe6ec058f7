#include "render/recorded_page.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace ts::render::mupdf {
namespace {

// An image whose pixels can never be produced: it fails only when a draw
// device asks for them, the way an appearance fails that records fine.
fz_pixmap* failing_pixmap(fz_context* ctx, fz_image*, fz_irect*, int, int, int*) {
    fz_throw(ctx, FZ_ERROR_GENERIC, "cannot produce these pixels");
}

void no_drop(fz_context*, fz_image*) {}

std::size_t no_size(fz_context*, fz_image*) { return 0; }

// A 10 × 10 square at (x, 0) in `rgb`, recorded into a new list.
fz_display_list* square(fz_context* ctx, float x, const float rgb[3], fz_image* mask = nullptr) {
    fz_display_list* list = fz_new_display_list(ctx, fz_infinite_rect);
    fz_device* dev = fz_new_list_device(ctx, list);
    if (mask) {
        fz_fill_image_mask(ctx, dev, mask, fz_make_matrix(10, 0, 0, 10, x, 0), fz_device_rgb(ctx),
                           rgb, 1, fz_default_color_params);
    } else {
        fz_path* path = fz_new_path(ctx);
        fz_rectto(ctx, path, x, 0, x + 10, 10);
        fz_fill_path(ctx, dev, path, 0, fz_identity, fz_device_rgb(ctx), rgb, 1,
                     fz_default_color_params);
        fz_drop_path(ctx, path);
    }
    fz_close_device(ctx, dev);
    fz_drop_device(ctx, dev);
    return list;
}

void count_warning(void* user, RendererWarning warning) {
    static_cast<std::vector<RendererWarning>*>(user)->push_back(warning);
}

TEST(RecordedPage, AnAnnotationThatFailsWhenRasterisedIsLeftOutAlone) {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    ASSERT_NE(ctx, nullptr);
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    fz_set_error_callback(
        ctx, [](void*, const char*) {}, nullptr);
    const float blue[3] = {0, 0, 1}, red[3] = {1, 0, 0}, green[3] = {0, 1, 0};
    fz_image* failing =
        fz_new_image_of_size(ctx, 4, 4, 1, nullptr, 72, 72, 0, 1, nullptr, nullptr, nullptr,
                             sizeof(fz_image), failing_pixmap, no_size, no_drop);
    RecordedPage page;
    page.content = square(ctx, 0, blue);
    page.annotations = {square(ctx, 10, red), square(ctx, 20, red, failing),
                        square(ctx, 30, green)};
    fz_pixmap* pixmap = fz_new_pixmap(ctx, fz_device_rgb(ctx), 40, 10, nullptr, 1);
    fz_clear_pixmap_with_value(ctx, pixmap, 255);

    std::vector<RendererWarning> warnings;
    fz_cookie cookie{};
    play_recorded_page(ctx, page, pixmap, {count_warning, &warnings}, nullptr, &cookie);

    const auto colour_at = [&](int x) {
        const unsigned char* p = fz_pixmap_samples(ctx, pixmap) + 4 * (5 * 40 + x);
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(colour_at(5), (std::vector<int>{0, 0, 255})) << "content";
    EXPECT_EQ(colour_at(15), (std::vector<int>{255, 0, 0})) << "annotation before the failure";
    EXPECT_EQ(colour_at(25), (std::vector<int>{255, 255, 255})) << "the failed annotation";
    EXPECT_EQ(colour_at(35), (std::vector<int>{0, 255, 0})) << "annotation after the failure";
    EXPECT_EQ(warnings, std::vector<RendererWarning>{RendererWarning::AnnotationNotDrawn});

    fz_drop_pixmap(ctx, pixmap);
    drop_recorded_page(ctx, page);
    fz_drop_image(ctx, failing);
    fz_drop_context(ctx);
}

}  // namespace
}  // namespace ts::render::mupdf
