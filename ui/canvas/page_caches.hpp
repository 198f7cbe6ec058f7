#pragma once
// What a tab keeps of its rendered pages: page images, tiles and thumbnails
// as textures, the pages that failed, and the extracted page texts.
#include <imgui.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ui/canvas/page_requests.hpp"
#include "ui/canvas/view_state.hpp"

namespace ts::ui {

struct PageImage {
    ImTextureID texture = nullptr;
    std::uint64_t scale_key = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool stale = false;  // still shown, but asked for again
};

// A page the Print dialog's preview shows, at the scale it shows at.
struct PrintPictureWant {
    std::uint64_t page = 0;
    float scale = 0;  // pixels per point
};

// The Print dialog's page pictures, made for one print option; they live
// only while the dialog is open. `wanted` is the preview's plan of the last
// frame: the tab's render driver makes those pictures and lets go of others.
struct PrintPictures {
    std::map<std::uint64_t, PageImage> pages;
    std::vector<PrintPictureWant> wanted;
    std::uint8_t render_choice = 0;
};

struct PageCaches {
    std::map<std::uint64_t, PageImage> page_images;  // whole pages
    std::map<ImageKey, PageImage> page_tiles;
    std::map<std::uint64_t, std::string> failed_pages;  // page → error text
    PageTexts page_texts;
    std::map<std::uint64_t, std::string> text_errors;  // page → why its text is missing
    std::map<std::uint64_t, double>
        pending_since;  // input time a page was first shown without image
    std::map<std::uint64_t, PageImage> thumbnails;
    std::set<std::uint64_t> stale_thumbnails;  // to be asked for again
    std::size_t pending_requests = 0;          // requests queued by the last frame
    // Textures let go of outside the driver, released on its next run.
    std::vector<ImTextureID> textures_to_release;
    PrintPictures print_images;
    // Pages the dialog previews asked for (page → wanted), at most 256; the
    // wanted ones keep a picture while the map holds them.
    std::unordered_map<std::uint64_t, bool> wanted_pages;
    // Fields filled in whose new value a page's image does not show yet
    // (full name, page): painted over the widget until a fresh image of the
    // page arrives.
    std::set<std::pair<std::string, std::uint64_t>> stale_field_values;
};

// Lets go of the print pictures and of the preview's plan; their textures
// wait in `textures_to_release`.
void drop_print_pictures(PageCaches& caches);

// The images a tab holds, for planning; a stale image counts under a key no
// want matches, so it is asked for again and may be let go.
std::vector<HeldImage> held_images(const PageCaches& caches);

// The bytes of an RGBA texture of the image.
std::uint64_t image_bytes(const PageImage& image);

// Marks every page image and thumbnail stale and forgets the tiles, the page
// texts, the failures and the queued requests; the tiles' textures wait in
// `textures_to_release`.
void mark_page_images_stale(PageCaches& caches);

// Counts and byte sums (saturating) of thumbnails, page images and tiles.
struct TextureCounts {
    std::uint64_t count = 0;
    std::uint64_t bytes = 0;
};
std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b);
template <typename Map>
TextureCounts texture_counts(const Map& images) {
    TextureCounts counts;
    for (const auto& entry : images) {
        ++counts.count;
        counts.bytes = saturating_add(counts.bytes, image_bytes(entry.second));
    }
    return counts;
}

// (page, error text) of every failed page, ascending; a failed image's text
// before a failed text's.
std::vector<std::pair<std::uint64_t, std::string>> page_error_list(const PageCaches& caches);

}  // namespace ts::ui
