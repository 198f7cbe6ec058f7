#include "text/page_text_extraction.hpp"

#include <fmt/format.h>

#include <stdexcept>

#include "render/page_geometry.hpp"
#include "text/text_capture.hpp"
#include "text/text_extract.hpp"

namespace ts::text {

std::expected<PageText, std::string> extract_page_text(render::RenderDocument& document,
                                                       std::uint64_t page_index,
                                                       const render::InterpreterSettings& settings,
                                                       TextExclusions exclusions) {
    if (page_index >= document.page_count()) return std::unexpected("the page could not be read");
    render::mupdf::DrawSettings draw;
    draw.page_index = static_cast<int>(page_index);
    render::mupdf::ErrorText error;
    if (!render::mupdf::read_page_entry(document.engine(), draw.page_index, &draw.entry, &error))
        throw std::runtime_error(error.text);
    const auto frame = render::page_frame(draw.entry, page_index);
    // A box that stays infinite or below half a point has no page space to
    // place text in.
    if (!frame) return PageText{};
    draw.frame = *frame;
    if (settings.layers) {
        draw.layers = settings.layers->data();
        draw.layer_count = settings.layers->size();
    }
    draw.draw_annotations = settings.draw_annotations;
    draw.hide_comments = settings.hide_comments;
    TextDevice device(std::move(exclusions));
    if (!mupdf::capture_text(document.engine(), &draw, &device, &error))
        throw std::runtime_error(error.text);
    return page_text_from_capture(device.finish(), {frame->width, frame->height});
}

render::JobOutcome read_request_text(render::RenderDocument& document,
                                     const render::InterpreterSettings& settings,
                                     const render::RenderRequest& request, render::DocumentTurn&) {
    const std::uint64_t n = request.page + 1;
    try {
        auto text = extract_page_text(document, request.page, settings, {});
        if (!text) return render::JobFailure{fmt::format("page {} does not exist", n), false};
        return render::JobSuccess{{}, 0, 0, std::make_shared<const PageText>(std::move(*text))};
    } catch (...) {
        return render::JobFailure{fmt::format("text extraction crashed on page {}: {}", n,
                                              render::panic_message(std::current_exception())),
                                  true};
    }
}

}  // namespace ts::text
