/*
 * Plans one frame's image requests and releases by plain arithmetic, with no state kept between
 * calls. Images are matched by key, and held ones are sorted into lost pages, wanted ones and
 * spare ones. Wanted images get the budget first, held before new, and spare ones keep what is
 * left. Byte sums saturate, so a huge image counts as too big instead of wrapping to a small
 * number.
 */
#include "ui/canvas/page_requests.hpp"

#include <algorithm>
#include <cmath>
#include <set>

namespace ts::ui {

namespace {

// The 0.01 keeps rounding noise from adding a pixel: 200.005 gives 200, while 200.02 gives 201.
std::uint64_t pixels_along(float points, float scale) {
    const double v = std::ceil(double(usable_side(points)) * double(scale) - 0.01);
    // Written as a negation so that NaN, too, ends up as one pixel.
    if (!(v >= 1)) return 1;
    return v >= 4294967295.0 ? 4294967295u : std::uint64_t(v);
}

// Pages between the view and the image's page (0 when on screen).
std::uint64_t distance_to_view(std::uint64_t page, VisibleSpan visible) {
    if (page < visible.first) return visible.first - page;
    if (page > visible.last) return page - visible.last;
    return 0;
}

std::uint64_t add_saturating(std::uint64_t a, std::uint64_t b) {
    return a > ~std::uint64_t{0} - b ? ~std::uint64_t{0} : a + b;
}

// RGBA bytes of a width × height image, saturating.
std::uint64_t texture_bytes(std::uint64_t width, std::uint64_t height) {
    const std::uint64_t pixels = width * height;  // both below 2^32
    return pixels > (~std::uint64_t{0}) / 4 ? ~std::uint64_t{0} : pixels * 4;
}

std::uint64_t held_bytes(const HeldImage& image) {
    return texture_bytes(image.width, image.height);
}

}  // namespace

std::uint64_t scale_key(float scale) {
    const double v = std::round(double(scale) * 65536.0);
    if (!(v > 0)) return 0;
    // The limit as a double is 2^64, so any value that reaches the cast below fits 64 bits.
    if (v >= 18446744073709551615.0) return kNoScaleKey;
    return std::uint64_t(v);
}

ImageKey key_of(const PageImageWant& want) {
    // Drops x and y, so leftover values can't give one whole-page image two keys.
    if (want.kind == ImageKind::WholePage) return {want.page, want.scale_key, want.kind, 0, 0};
    return {want.page, want.scale_key, want.kind, want.x, want.y};
}

std::uint64_t want_bytes(const PageImageWant& want, std::span<const PageInfo> pages) {
    if (want.kind == ImageKind::Tile) return texture_bytes(want.width, want.height);
    if (want.page >= pages.size()) return 4;
    const PageInfo& page = pages[want.page];
    return texture_bytes(pixels_along(page.width, want.scale),
                         pixels_along(page.height, want.scale));
}

PagePlan plan_page_requests(std::span<const PageImageWant> wants, std::span<const HeldImage> held,
                            VisibleSpan visible, std::span<const PageInfo> pages,
                            std::uint64_t budget) {
    PagePlan plan;
    std::set<ImageKey> wanted;
    for (const PageImageWant& want : wants) wanted.insert(key_of(want));

    std::set<ImageKey> held_keys;
    std::uint64_t kept = 0;  // held images that stay in any case
    std::vector<const HeldImage*> spare;
    for (const HeldImage& image : held) {
        held_keys.insert(image.key);
        const std::uint64_t bytes = held_bytes(image);
        if (image.key.page >= pages.size())
            plan.to_release.push_back(image.key);
        else if (wanted.contains(image.key))
            kept = add_saturating(kept, bytes);
        else
            spare.push_back(&image);
    }

    // Spare images are not counted yet: they must make room for wanted ones, not block them.
    std::uint64_t total = kept;
    std::set<ImageKey> asked;
    for (const PageImageWant& want : wants) {
        const ImageKey key = key_of(want);
        if (want.page >= pages.size() || held_keys.contains(key) || asked.contains(key)) continue;
        const std::uint64_t bytes = want_bytes(want, pages);
        if (add_saturating(total, bytes) > budget) {
            ++plan.left_out;
            // Goes on instead of stopping, because a smaller image later in the list may still
            // fit.
            continue;
        }
        total = add_saturating(total, bytes);
        asked.insert(key);
        plan.to_render.push_back(want);
    }

    std::stable_sort(spare.begin(), spare.end(), [&](const HeldImage* a, const HeldImage* b) {
        return distance_to_view(a->key.page, visible) > distance_to_view(b->key.page, visible);
    });
    for (const HeldImage* image : spare) total = add_saturating(total, held_bytes(*image));
    for (const HeldImage* image : spare) {
        const bool far = distance_to_view(image->key.page, visible) > kKeepPagesAround;
        // The list is sorted by distance, so once a near image fits, the rest are near and fit as
        // well.
        if (!far && total <= budget) break;
        plan.to_release.push_back(image->key);
        // A saturated total can be smaller than the true sum, so the subtraction is clamped at
        // zero.
        total -= std::min(total, held_bytes(*image));
    }
    return plan;
}

}  // namespace ts::ui
