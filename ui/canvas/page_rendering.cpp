/*
 * Drives one tab's page pictures and texts through a render queue, frame by frame. Each frame
 * plans against the pictures held, lets some go, queues a fresh list of requests and then takes
 * the finished results into PageCaches. The tag, target and text flag of a request come back with
 * its result and decide which cache receives it. Textures are owned through the cache entries, so
 * an entry that is removed or replaced must have its texture released through the TextureStore.
 */
#include "ui/canvas/page_rendering.hpp"

#include <algorithm>
#include <iterator>

#include "base/log.hpp"
#include "renderpool/poll_render_pool.hpp"
#include "ui/canvas/find.hpp"
#include "ui/canvas/find_worker.hpp"
#include "ui/canvas/page_memory.hpp"
#include "ui/canvas/page_operations.hpp"

namespace ts::ui {

namespace {

// Bit 58 of a request's tag marks a print picture; the low byte carries the
// print option it is made for, so that a picture of an option given up
// meanwhile is not taken.
constexpr std::uint64_t kPrintPictureTag = std::uint64_t{1} << 58;
constexpr std::uint64_t kPrintChoiceBits = 0xff;

bool is_print_picture(const render::RenderRequest& request) {
    return (request.tag & kPrintPictureTag) != 0;
}

// Answers a pointer into pictures.wanted, good until that list changes, or null when the preview
// doesn't show the page.
const PrintPictureWant* print_want_of(const PrintPictures& pictures, std::uint64_t page) {
    const auto want = std::ranges::find(pictures.wanted, page, &PrintPictureWant::page);
    return want == pictures.wanted.end() ? nullptr : &*want;
}

// A result still wanted: the option it was made for is the current one and
// the preview still shows its page at its scale.
bool print_picture_current(const PrintPictures& pictures, const render::RenderRequest& request) {
    if ((request.tag & kPrintChoiceBits) != pictures.render_choice) return false;
    const PrintPictureWant* want = print_want_of(pictures, request.page);
    // Scales are compared by key, the same form in which a stored picture records its scale.
    return want && scale_key(want->scale) == scale_key(request.scale);
}

// The preview's pictures of pages it no longer shows are let go; a picture
// at another scale is kept until its successor arrives.
std::uint64_t release_unwanted_print_pictures(PageCaches& caches, TextureStore& textures) {
    std::uint64_t released = 0;
    // The texture has to be released inside the predicate, since the entry holding its id is gone
    // once this answers true.
    std::erase_if(caches.print_images.pages, [&](const auto& entry) {
        if (print_want_of(caches.print_images, entry.first)) return false;
        released += image_bytes(entry.second);
        textures.release(entry.second.texture);
        return true;
    });
    return released;
}

render::RenderRequest image_request(const PageImageWant& want) {
    render::RenderRequest request;
    request.page = want.page;
    request.scale = want.scale;
    // For a whole page the target keeps its default; store_image later tells tiles apart by the
    // PageRegion set here.
    if (want.kind == ImageKind::Tile)
        request.target = render::PageRegion{want.x, want.y, want.width, want.height};
    return request;
}

render::RenderRequest text_request(std::uint64_t page) {
    render::RenderRequest request;
    request.page = page;
    request.want_text = true;
    return request;
}

// Answers the bytes let go.
std::uint64_t release_image(PageCaches& caches, TextureStore& textures, const ImageKey& key) {
    // Whole-page pictures are stored by page alone, so the scale must be checked before releasing.
    // Otherwise a key for an old scale would drop a picture that has since been replaced. A stale
    // picture answers to kNoScaleKey and not to the scale it was made at.
    if (key.kind == ImageKind::WholePage) {
        const auto it = caches.page_images.find(key.page);
        if (it == caches.page_images.end()) return 0;
        const std::uint64_t held = it->second.stale ? kNoScaleKey : it->second.scale_key;
        if (held != key.scale_key) return 0;
        const std::uint64_t bytes = image_bytes(it->second);
        textures.release(it->second.texture);
        caches.page_images.erase(it);
        caches.pending_since.erase(key.page);
        return bytes;
    }
    if (const auto it = caches.page_tiles.find(key); it != caches.page_tiles.end()) {
        const std::uint64_t bytes = image_bytes(it->second);
        textures.release(it->second.texture);
        caches.page_tiles.erase(it);
        return bytes;
    }
    return 0;
}

// Uploads the raster, then picks the slot by tag and target. The tags are tested before the target
// because print pictures and thumbnails carry no region and would otherwise land among the
// whole-page pictures.
void store_image(PageCaches& caches, TextureStore& textures, const render::RenderResult& result) {
    const render::RenderRequest& request = result.request;
    const PageImage image{textures.upload(result), scale_key(request.scale), result.width,
                          result.height};
    PageImage* slot = nullptr;
    if (is_print_picture(request)) {
        slot = &caches.print_images.pages[request.page];
    } else if (request.tag & kThumbnailTag) {
        slot = &caches.thumbnails[request.page];
        caches.stale_thumbnails.erase(request.page);
    } else if (const auto* region = std::get_if<render::PageRegion>(&request.target)) {
        slot = &caches.page_tiles[ImageKey{request.page, image.scale_key, ImageKind::Tile,
                                           region->x, region->y}];
    } else {
        slot = &caches.page_images[request.page];
        caches.pending_since.erase(request.page);
        // A new whole-page picture settles every stale field value noted for that page; a tile
        // shows just a part of it and leaves them in place.
        std::erase_if(caches.stale_field_values,
                      [&](const auto& entry) { return entry.second == request.page; });
    }
    // A slot just created by operator[] has no texture yet; a reused one gives up its old texture
    // before being overwritten.
    if (slot->texture) textures.release(slot->texture);
    *slot = image;
    // Thumbnails neither record a page failure nor clear one, so a thumbnail that succeeds doesn't
    // restart requests for a page whose image failed.
    if (!(request.tag & kThumbnailTag)) caches.failed_pages.erase(request.page);
}

// Sorts one result into failures, texts or pictures. A text request that comes back with neither
// an error nor a text changes nothing.
void take_result(const ViewState& view, PageCaches& caches, TextureStore& textures,
                 render::RenderResult result, std::string_view document_name) {
    const std::uint64_t page = result.request.page;
    if (page >= view.page_count) return;  // from before the document lost pages
    if (result.error) {
        const bool text = result.request.want_text;
        if (!text && (result.request.tag & kThumbnailTag)) return;
        // Once per failure: a failed page is not asked for again.
        auto& failures = text ? caches.text_errors : caches.failed_pages;
        // A repeated failure replaces the stored message, but `added` is then false and nothing
        // more is logged.
        const auto [failure, added] = failures.insert_or_assign(page, *result.error);
        if (added)
            base::logf(base::LogLevel::warn, "tessolan::render", "page {} of {} can't be {}: {}",
                       page + 1, document_name, text ? "read" : "rendered", failure->second);
    } else if (result.page_text) {
        caches.page_texts[page] = result.page_text;
    } else if (!result.request.want_text) {
        // Checked before the upload, so a picture that is turned down never owns a texture that
        // would need releasing.
        if (is_print_picture(result.request) &&
            !print_picture_current(caches.print_images, result.request))
            return;
        store_image(caches, textures, result);
    }
}

}  // namespace

void RenderPoolQueue::queue(std::vector<render::RenderRequest> wanted) {
    renderpool::queue_render_requests(pool_, std::move(wanted));
}

std::optional<render::RenderResult> RenderPoolQueue::poll() {
    return renderpool::poll_render_pool(pool_);
}

float thumbnail_scale(const PageInfo& page) {
    // The longer side decides: with usable sides of 400 and 800 the scale is 160 / 800 = 0.2,
    // which gives 80 × 160 pixels.
    return kThumbnailSide / std::max(usable_side(page.width), usable_side(page.height));
}

std::vector<render::RenderRequest> thumbnail_requests(std::span<const std::size_t> demand,
                                                      const PageCaches& caches,
                                                      std::span<const PageInfo> pages) {
    std::vector<render::RenderRequest> requests;
    for (const std::size_t page : demand) {
        if (page >= pages.size()) continue;
        if (caches.thumbnails.contains(page) && !caches.stale_thumbnails.contains(page)) continue;
        render::RenderRequest request;
        request.page = page;
        request.tag = kThumbnailTag;
        request.scale = thumbnail_scale(pages[page]);
        // A page demanded twice yields two equal requests, of which the first is kept, so the
        // order of demand holds.
        if (std::find(requests.begin(), requests.end(), request) == requests.end())
            requests.push_back(request);
    }
    return requests;
}

std::vector<render::RenderRequest> print_picture_requests(const PageCaches& caches,
                                                          std::uint64_t page_count) {
    std::vector<render::RenderRequest> requests;
    const PrintPictures& pictures = caches.print_images;
    for (const PrintPictureWant& want : pictures.wanted) {
        if (want.page >= page_count || caches.failed_pages.contains(want.page)) continue;
        const auto held = pictures.pages.find(want.page);
        // A held picture satisfies the want when it is fresh and at the same scale key. One at
        // another scale is requested anew and stays on show meanwhile.
        if (held != pictures.pages.end() && !held->second.stale &&
            held->second.scale_key == scale_key(want.scale))
            continue;
        render::RenderRequest request;
        request.page = want.page;
        request.scale = want.scale;
        // The option shares the tag with the marker bit, so it must fit the low byte;
        // print_picture_current compares nothing above that byte.
        request.tag = kPrintPictureTag | pictures.render_choice;
        requests.push_back(request);
    }
    return requests;
}

std::vector<render::RenderRequest> page_requests(std::span<const PageImageWant> to_render,
                                                 const RenderFrame& frame,
                                                 const PageCaches& caches) {
    std::vector<render::RenderRequest> requests;
    for (const PageImageWant& want : to_render) requests.push_back(image_request(want));
    // `visible` is inclusive at both ends and has no empty form, hence the separate flag: a span
    // of 3 to 3 is one page.
    if (frame.any_visible)
        for (std::uint64_t page = frame.visible.first; page <= frame.visible.last; ++page)
            if (find_page_overlay_entry(caches.page_texts, caches.text_errors, page))
                requests.push_back(text_request(page));
    return requests;
}

bool take_render_results(const ViewState& view, PageCaches& caches, PageRenderQueue& queue,
                         TextureStore& textures, std::string_view document_name) {
    bool took_results = false;
    // Runs until the queue has nothing finished; poll never waits, so this doesn't block the frame
    // on jobs still running.
    while (auto result = queue.poll()) {
        take_result(view, caches, textures, std::move(*result), document_name);
        took_results = true;
    }
    return took_results;
}

bool drive_page_rendering(ViewState& view, PageCaches& caches, std::span<const PageInfo> pages,
                          const RenderFrame& frame, PageRenderQueue& queue,
                          TextureStore& textures) {
    // With no page on screen, the current page stands in as the centre for planning and trimming.
    const VisibleSpan around =
        frame.any_visible ? frame.visible : VisibleSpan{view.current_page, view.current_page};
    // A failed page is asked for again only when the tab forgets the failure.
    std::vector<PageImageWant> wants;
    for (const PageImageWant& want : frame.wants)
        if (!caches.failed_pages.contains(want.page)) wants.push_back(want);
    // Textures handed over since the last frame are released once; without the clear below they
    // would be released again next frame.
    for (const ImTextureID texture : caches.textures_to_release) textures.release(texture);
    caches.textures_to_release.clear();
    // The plan reads the caches before this frame's releases, so memory freed further down can
    // first count in the next frame's plan.
    const PagePlan plan =
        plan_page_requests(wants, held_images(caches), around, pages, image_budget(caches));
    std::uint64_t released = release_unwanted_print_pictures(caches, textures);
    for (const ImageKey& key : plan.to_release) released += release_image(caches, textures, key);
    // The Print dialog's preview is in front of the pages while it is open.
    std::vector<render::RenderRequest> requests = print_picture_requests(caches, view.page_count);
    std::ranges::move(page_requests(plan.to_render, frame, caches), std::back_inserter(requests));
    // Texts of visible pages were already requested by page_requests. With pages 3 to 5 on screen,
    // a search needing 4 and 7 adds just 7.
    for (const std::uint64_t page : search_text_pages(view, caches))
        if (!frame.any_visible || page < frame.visible.first || page > frame.visible.last)
            requests.push_back(text_request(page));
    for (render::RenderRequest& request : thumbnail_requests(frame.thumbnail_demand, caches, pages))
        requests.push_back(request);
    // Counted before the move below, which leaves the vector's contents unspecified.
    caches.pending_requests = requests.size();
    queue.queue(std::move(requests));
    const bool took_results =
        take_render_results(view, caches, queue, textures, frame.document_name);
    // Follows the taking of results so that texts which arrived this frame can be searched at
    // once, and precedes the trimming, which may drop texts.
    search_extracted_pages(view, caches);
    released += trim_page_texts(caches, view, around);
    released += trim_thumbnails(caches, frame.thumbnail_demand, around);
    give_back_freed_memory(released);
    // The second condition keeps frames from repeating without end: with 2 images left out and
    // nothing let go, the next plan would face the same budget, so no further frame is asked for
    // on that account.
    return took_results || (plan.left_out > 0 && (released > 0 || !plan.to_release.empty()));
}

void drop_page_images(PageCaches& caches, TextureStore& textures) {
    // Has no access to the texture store, so it must run before the loop over textures_to_release
    // for any texture it hands over there to be released in this call.
    drop_print_pictures(caches);
    for (auto& [page, image] : caches.page_images) textures.release(image.texture);
    for (auto& [key, image] : caches.page_tiles) textures.release(image.texture);
    for (auto& [page, image] : caches.thumbnails) textures.release(image.texture);
    for (const ImTextureID texture : caches.textures_to_release) textures.release(texture);
    // Cleared after the releases, since the entries hold the ids. Page texts and recorded failures
    // aren't cleared here.
    caches.page_images.clear();
    caches.page_tiles.clear();
    caches.thumbnails.clear();
    caches.stale_thumbnails.clear();
    caches.textures_to_release.clear();
    caches.pending_since.clear();
    caches.wanted_pages.clear();
}

}  // namespace ts::ui
