/*
 * Keeps a bounded note of the pages that previews ask for and looks up the pictures already held
 * for them. The on-screen preview lookup notes its page before searching, while the print lookup
 * changes nothing. Neither makes a picture: a miss comes back as nullopt.
 */
#include "ui/canvas/page_previews.hpp"

#include <algorithm>

namespace ts::ui {

void mark_page_wanted(PageCaches& caches, std::uint64_t page_count, std::uint64_t page,
                      bool wanted) {
    if (page >= page_count) return;
    auto& map = caches.wanted_pages;
    if (const auto entry = map.find(page); entry != map.end()) {
        // A wanted mark is sticky, so a later unwanted note can't lower it.
        entry->second = entry->second || wanted;
        return;
    }
    // Known pages were handled above, so a full map still lets an entry rise to wanted.
    if (map.size() >= kMaxWantedPages) {
        if (!wanted) return;
        const auto spare = std::ranges::find_if(map, [](const auto& e) { return !e.second; });
        if (spare == map.end()) return;
        map.erase(spare);
        map.emplace(page, true);
        return;
    }
    map.emplace(page, wanted);
}

std::optional<ImTextureID> print_preview_picture(const PageCaches& caches, std::uint64_t page) {
    if (const auto picture = caches.print_images.pages.find(page);
        picture != caches.print_images.pages.end())
        return picture->second.texture;
    // Neither lookup checks for staleness, so an outdated picture is still shown.
    if (const auto image = caches.page_images.find(page); image != caches.page_images.end())
        return image->second.texture;
    return std::nullopt;
}

std::optional<ImTextureID> preview_page_picture(PageCaches& caches, std::uint64_t page_count,
                                                std::uint64_t page) {
    mark_page_wanted(caches, page_count, page, true);
    if (const auto image = caches.page_images.find(page); image != caches.page_images.end())
        return image->second.texture;
    if (const auto thumb = caches.thumbnails.find(page); thumb != caches.thumbnails.end())
        return thumb->second.texture;
    return std::nullopt;
}

}  // namespace ts::ui
