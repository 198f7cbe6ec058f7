/*
 * Keeps the image maps in step with the list of textures to release. Where entries are dropped,
 * their textures are queued first, because clearing the map would lose the ids. Page images that
 * go stale keep their entries and stay drawable, while tiles are let go at once.
 */
#include "ui/canvas/page_caches.hpp"

#include <limits>

namespace ts::ui {

void drop_print_pictures(PageCaches& caches) {
    for (const auto& [page, image] : caches.print_images.pages)
        caches.textures_to_release.push_back(image.texture);
    caches.print_images.pages.clear();
    caches.print_images.wanted.clear();
}

std::vector<HeldImage> held_images(const PageCaches& caches) {
    std::vector<HeldImage> held;
    for (const auto& [page, image] : caches.page_images)
        held.push_back(
            {{page, image.stale ? kNoScaleKey : image.scale_key, ImageKind::WholePage, 0, 0},
             image.width,
             image.height});
    for (const auto& [key, image] : caches.page_tiles)
        held.push_back({key, image.width, image.height});
    return held;
}

std::uint64_t image_bytes(const PageImage& image) {
    // Widening the first factor makes the whole product 64-bit; 40000 × 40000 × 4 would overflow
    // 32 bits.
    return std::uint64_t{image.width} * image.height * 4;
}

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    // Compares with the room left above `a`, since a + b could already have wrapped round.
    return b > std::numeric_limits<std::uint64_t>::max() - a
               ? std::numeric_limits<std::uint64_t>::max()
               : a + b;
}

void mark_page_images_stale(PageCaches& caches) {
    for (auto& [page, image] : caches.page_images) image.stale = true;
    for (auto& [page, image] : caches.print_images.pages) image.stale = true;
    for (const auto& [page, image] : caches.thumbnails) caches.stale_thumbnails.insert(page);
    for (const auto& [key, image] : caches.page_tiles)
        caches.textures_to_release.push_back(image.texture);
    caches.page_tiles.clear();
    caches.page_texts.clear();
    caches.failed_pages.clear();
    caches.text_errors.clear();
    caches.pending_since.clear();
    caches.pending_requests = 0;
}

std::vector<std::pair<std::uint64_t, std::string>> page_error_list(const PageCaches& caches) {
    std::map<std::uint64_t, std::string> errors = caches.failed_pages;
    // Inserting never replaces an existing key, so a page that failed both ways keeps its image
    // error.
    errors.insert(caches.text_errors.begin(), caches.text_errors.end());
    return {errors.begin(), errors.end()};
}

}  // namespace ts::ui
