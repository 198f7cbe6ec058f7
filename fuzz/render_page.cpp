// Random bytes as a PDF: open them for rendering and draw a part of the
// first page. The request stays small so that each run is quick.
#include <cstdint>
#include <memory>
#include <vector>

#include "render/page_renderer.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(data, data + size);
    ts::render::PageRenderer renderer = ts::render::new_page_renderer(bytes, {});
    const ts::render::RenderRequest request{0,    0,     ts::render::PageRegion{0, 0, 160, 160},
                                            0.5f, false, false};
    const ts::render::RenderResult result = ts::render::run_render_request(renderer, request);
    // A raster, or an error with nothing else.
    if (result.error ? !result.pixels.empty() || result.width != 0
                     : result.pixels.size() != std::size_t{result.width} * result.height)
        __builtin_trap();
    return 0;
}
