#pragma once
// The per-frame page-rendering driver of one tab: asks the render queue for
// the images the painter wants and the texts of the pages on screen, most
// wanted first, lets go of images beyond the tab's budget, and takes every
// finished result into the tab's caches.
#include <imgui.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "render/render_request.hpp"
#include "renderpool/render_pool.hpp"
#include "ui/canvas/page_caches.hpp"
#include "ui/canvas/page_info.hpp"
#include "ui/canvas/page_requests.hpp"
#include "ui/canvas/view_state.hpp"

namespace ts::ui {

// Where page jobs go and finished ones come from.
class PageRenderQueue {
  public:
    virtual ~PageRenderQueue() = default;
    // Replaces the wanted list, most wanted first.
    virtual void queue(std::vector<render::RenderRequest> wanted) = 0;
    // One finished result, never waiting.
    virtual std::optional<render::RenderResult> poll() = 0;
};

// A document's render pool as the queue.
class RenderPoolQueue final : public PageRenderQueue {
  public:
    explicit RenderPoolQueue(renderpool::RenderPool& pool) : pool_(pool) {}
    void queue(std::vector<render::RenderRequest> wanted) override;
    std::optional<render::RenderResult> poll() override;

  private:
    renderpool::RenderPool& pool_;
};

// Turns RGBA pixels into textures of the GPU renderer and back.
class TextureStore {
  public:
    virtual ~TextureStore() = default;
    virtual ImTextureID upload(const render::RenderResult& raster) = 0;
    virtual void release(ImTextureID texture) = 0;
};

struct RenderFrame {
    std::span<const PageImageWant> wants;  // from the painter, in its order
    VisibleSpan visible;                   // pages on screen
    bool any_visible = false;
    std::span<const std::size_t> thumbnail_demand;  // pages whose thumbnail is wanted
    std::string_view document_name;                 // for the log of failed pages
};

// Thumbnails are rendered with their longer side this many pixels.
inline constexpr float kThumbnailSide = 160.0f;
// Bit 59 of a request's tag marks a thumbnail, so that it never shares a
// result with a page image of the same scale.
inline constexpr std::uint64_t kThumbnailTag = std::uint64_t{1} << 59;

// Pixels per point of a page's thumbnail.
float thumbnail_scale(const PageInfo& page);

// Requests of the demanded thumbnails the tab lacks or holds stale, in the
// order demanded.
std::vector<render::RenderRequest> thumbnail_requests(std::span<const std::size_t> demand,
                                                      const PageCaches& caches,
                                                      std::span<const PageInfo> pages);

// Requests of the print preview's pictures the tab lacks at the planned
// scale, skipping pages that failed; made for the current print option.
std::vector<render::RenderRequest> print_picture_requests(const PageCaches& caches,
                                                          std::uint64_t page_count);

// The requests of one frame: the planned images, then the texts of the
// pages on screen that have none yet.
std::vector<render::RenderRequest> page_requests(std::span<const PageImageWant> to_render,
                                                 const RenderFrame& frame,
                                                 const PageCaches& caches);

// Takes every finished result the queue holds into the caches and
// textures; true when there was any.
bool take_render_results(const ViewState& view, PageCaches& caches, PageRenderQueue& queue,
                         TextureStore& textures, std::string_view document_name);

// Queues the frame's requests (the print preview's pictures, images, texts
// on screen, texts the running search needs, thumbnails), takes every
// finished result, then searches the arrived texts within the frame's
// search budget. A print picture that arrives for an option or a scale the
// preview no longer shows is not taken, and the preview's pictures of pages
// it no longer shows are let go.
// True when the frame leaves work that only another frame does, beside the
// queued requests whose results wake the interface: it took results, which
// the next frame shows, or it let memory go while wanted images were left
// out for the budget, which the next frame's plan may fit them in.
bool drive_page_rendering(ViewState& view, PageCaches& caches, std::span<const PageInfo> pages,
                          const RenderFrame& frame, PageRenderQueue& queue, TextureStore& textures);

// Releases every texture of the tab (closing it, or a changed document).
void drop_page_images(PageCaches& caches, TextureStore& textures);

}  // namespace ts::ui
