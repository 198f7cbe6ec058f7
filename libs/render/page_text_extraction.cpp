/*
 * Turns one page of an open document into PageText by reading its page entry, deriving the frame,
 * running a text capture into a device and converting what the device collected.
 */
#include "render/page_text_extraction.hpp"

#include <stdexcept>

#include "render/page_geometry.hpp"
#include "render/text_extract.hpp"

namespace ts::render {

// Failures leave by two routes: an index out of range comes back as the error value, while a
// failed engine read or capture throws std::runtime_error.
std::expected<PageText, std::string> extract_page_text(RenderDocument& document,
                                                       std::uint64_t page_index,
                                                       const InterpreterSettings& settings,
                                                       TextExclusions exclusions) {
    // Zero-based: with 3 pages, index 3 is refused here, before the engine is asked for it.
    if (page_index >= document.page_count()) return std::unexpected("the page could not be read");
    mupdf::DrawSettings draw;
    draw.page_index = static_cast<int>(page_index);
    mupdf::ErrorText error;
    if (!mupdf::read_page_entry(document.engine(), draw.page_index, &draw.entry, &error))
        throw std::runtime_error(error.text);
    const auto frame = page_frame(draw.entry, page_index);
    // A box that stays infinite or below half a point has no page space to
    // place text in.
    if (!frame) return PageText{};
    draw.frame = *frame;
    // Without a layer list, draw keeps its own defaults.
    if (settings.layers) {
        draw.layers = settings.layers->data();
        draw.layer_count = settings.layers->size();
    }
    draw.draw_annotations = settings.draw_annotations;
    draw.hide_comments = settings.hide_comments;
    TextDevice device(std::move(exclusions));
    if (!mupdf::capture_text(document.engine(), &draw, &device, &error))
        throw std::runtime_error(error.text);
    // Reached only after a successful capture, so a partly filled device is never converted.
    return page_text_from_capture(device.finish(), {frame->width, frame->height});
}

}  // namespace ts::render
