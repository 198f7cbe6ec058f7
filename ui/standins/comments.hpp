#pragma once
// Stand-in for taking a stamp out of a copy of the document until the
// engine's jobs can do it: no stamp has a preview source, so a dragged stamp
// is framed over the ordinary page image.
#include <cstdint>
#include <optional>

#include "render/raster_memory.hpp"
#include "render/render_document.hpp"
#include "render/render_request.hpp"

namespace ts::engine {
struct Session;
}

namespace ts::ui {

// A stamp's picture and the document without it, for dragging the stamp
// over a page that does not show it twice.
struct StampPreviewSource {
    render::RasterPixels pixels;  // rows top to bottom
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint64_t rotation = 0;  // 0, 90, 180 or 270
    float opacity = 1.0f;
    render::DocumentBytes document;
    render::RenderOptions options;
};

// None for every stamp (why a real source failed is never shown either).
std::optional<StampPreviewSource> signature_item_from_file(const engine::Session& session,
                                                           std::uint64_t page, std::uint64_t index);

}  // namespace ts::ui
