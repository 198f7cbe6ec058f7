#include "text/page_text_extraction.hpp"

#include <fmt/format.h>

#include <limits>
#include <stdexcept>

#include "render/page_geometry.hpp"
#include "text/text_capture.hpp"
#include "text/text_extract.hpp"

namespace ts::text {

namespace {

// What a page's capture leaves for assembly, which needs no document.
struct CapturedPage {
    CapturedText captured;
    PageSize size;
};

// Drops the glyphs that lie wholly outside the page's frame (its crop box):
// the user cannot see them, so search, copy and selection must not offer
// them. The replacement records follow the glyphs they name.
void keep_glyphs_in_frame(CapturedText& captured, float width, float height) {
    constexpr std::uint64_t kDropped = std::numeric_limits<std::uint64_t>::max();
    std::vector<std::uint64_t> moved(captured.glyphs.size(), kDropped);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < captured.glyphs.size(); ++i) {
        const std::array<float, 4>& b = captured.glyphs[i].bbox;
        if (b[2] < 0 || b[0] > width || b[3] < 0 || b[1] > height) continue;
        if (kept != i) captured.glyphs[kept] = std::move(captured.glyphs[i]);
        moved[i] = kept++;
    }
    if (kept == captured.glyphs.size()) return;
    captured.glyphs.resize(kept);
    for (TextReplacement& replacement : captured.replacements) {
        if (!replacement.included) continue;
        const std::uint64_t to =
            replacement.glyph_index < moved.size() ? moved[replacement.glyph_index] : kDropped;
        replacement.included = to != kDropped;
        if (replacement.included) replacement.glyph_index = to;
    }
}

// Runs the page into a text device. An empty capture for a page without a
// usable frame; throws when MuPDF fails.
std::expected<CapturedPage, std::string> capture_page(render::RenderDocument& document,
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
    // place text in: the same error as a raster of the page.
    if (!frame) return std::unexpected(std::move(frame.error()));
    draw.frame = *frame;
    if (settings.layers) {
        draw.layers = settings.layers->data();
        draw.layer_count = settings.layers->size();
    }
    draw.draw_annotations = settings.draw_annotations;
    draw.hide_comments = settings.hide_comments;
    draw.silent = render::silent_positions(settings, document, page_index);
    TextDevice device(std::move(exclusions));
    if (!mupdf::capture_text(document.engine(), &draw, &device, &error))
        throw std::runtime_error(error.text);
    CapturedText captured = device.finish();
    keep_glyphs_in_frame(captured, static_cast<float>(frame->width),
                         static_cast<float>(frame->height));
    return CapturedPage{std::move(captured), {frame->width, frame->height}};
}

}  // namespace

std::expected<PageText, std::string> extract_page_text(render::RenderDocument& document,
                                                       std::uint64_t page_index,
                                                       const render::InterpreterSettings& settings,
                                                       TextExclusions exclusions) {
    auto page = capture_page(document, page_index, settings, std::move(exclusions));
    if (!page) return std::unexpected(std::move(page.error()));
    return page_text_from_capture(std::move(page->captured), page->size);
}

render::JobOutcome read_request_text(render::RenderDocument& document,
                                     const render::InterpreterSettings& settings,
                                     const render::RenderRequest& request,
                                     render::DocumentTurn& turn) {
    const std::uint64_t n = request.page + 1;
    try {
        auto page = capture_page(turn.document(), request.page, settings, {});
        // Assembly needs only the captured glyphs: other jobs may use the
        // document meanwhile.
        turn.release();
        if (!page) {
            const bool beyond = request.page >= document.page_count();
            return render::JobFailure{
                beyond ? fmt::format("page {} does not exist", n) : std::move(page.error()), false};
        }
        auto text = page_text_from_capture(std::move(page->captured), page->size);
        if (!text) return render::JobFailure{std::move(text.error()), false};
        return render::JobSuccess{{}, 0, 0, std::make_shared<const PageText>(std::move(*text))};
    } catch (...) {
        return render::JobFailure{fmt::format("text extraction crashed on page {}: {}", n,
                                              render::panic_message(std::current_exception())),
                                  true};
    }
}

}  // namespace ts::text
