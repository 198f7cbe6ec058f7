#include "ui/canvas/page_caches.hpp"

namespace ts::ui {

std::vector<HeldImage> held_images(const PageCaches& caches) {
    std::vector<HeldImage> held;
    for (const auto& [page, image] : caches.page_images)
        held.push_back(
            {{page, image.scale_key, ImageKind::WholePage, 0, 0}, image.width, image.height});
    for (const auto& [key, image] : caches.page_tiles)
        held.push_back({key, image.width, image.height});
    return held;
}

}  // namespace ts::ui
