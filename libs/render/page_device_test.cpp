/*
 * Draws a path, an image mask and a plain image through a page device over a MuPDF draw device,
 * then asks page_device_target_failed whether the draw device broke. The image's pixels cannot be
 * decoded, which must spoil the target for the mask but not for the plain image. Only the failure
 * flag is checked, not the pixels drawn.
 */
#include "render/page_device.hpp"

#include <gtest/gtest.h>

#include "render/testing/failing_image.hpp"

namespace ts::render::mupdf {
namespace {

const float kRedFill[3] = {1, 0, 0};

void fill_square(fz_context* ctx, fz_device* device, fz_image*) {
    fz_path* path = fz_new_path(ctx);
    fz_rectto(ctx, path, 0, 0, 5, 5);
    fz_fill_path(ctx, device, path, 0, fz_identity, fz_device_rgb(ctx), kRedFill, 1,
                 fz_default_color_params);
    fz_drop_path(ctx, path);
}

void fill_mask(fz_context* ctx, fz_device* device, fz_image* image) {
    fz_fill_image_mask(ctx, device, image, fz_scale(5, 5), fz_device_rgb(ctx), kRedFill, 1,
                       fz_default_color_params);
}

void fill_image(fz_context* ctx, fz_device* device, fz_image* image) {
    fz_fill_image(ctx, device, image, fz_scale(5, 5), 1, fz_default_color_params);
}

TEST(PageDevice, TellsWhetherItsDrawDeviceFailed) {
    struct Case {
        const char* name;
        void (*draw)(fz_context*, fz_device*, fz_image*);
        bool failed;
    };
    const Case cases[] = {
        {"a path", fill_square, false},
        {"an image mask whose pixels fail", fill_mask, true},
        // The page device keeps an undecodable image from spoiling the page.
        {"an image whose pixels fail", fill_image, false},
    };
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    ASSERT_NE(ctx, nullptr);
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    fz_set_error_callback(
        ctx, [](void*, const char*) {}, nullptr);
    fz_image* image = fixtures::new_failing_image(ctx);
    fz_pixmap* pixmap = fz_new_pixmap(ctx, fz_device_rgb(ctx), 10, 10, nullptr, 1);
    for (const Case& c : cases) {
        // A draw device that has failed stays disabled, so each case gets a new one and a zeroed
        // cookie. The pixmap can be shared because no pixel is compared.
        fz_cookie cookie{};
        fz_device* draw = fz_new_draw_device(ctx, fz_identity, pixmap);
        fz_device* device = new_page_device(ctx, draw, nullptr, nullptr, nullptr, &cookie);
        // An error that gets this far is swallowed, since the case is judged by the flag alone.
        fz_try(ctx) { c.draw(ctx, device, image); }
        fz_catch(ctx) {}
        EXPECT_EQ(page_device_target_failed(device), c.failed) << c.name;
        // The page device draws on the draw device, so it is dropped first.
        fz_drop_device(ctx, device);
        fz_drop_device(ctx, draw);
    }
    fz_drop_pixmap(ctx, pixmap);
    fz_drop_image(ctx, image);
    fz_drop_context(ctx);
}

}  // namespace
}  // namespace ts::render::mupdf
