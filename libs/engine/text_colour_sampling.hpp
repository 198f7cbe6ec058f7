#pragma once
// The ink and background colours of a block of page text, measured on the
// page as it is drawn, so that a rewritten block keeps its look.
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>

#include "cos/geometry.hpp"
#include "cos/object.hpp"
#include "edit/text_format.hpp"
#include "engine/document_edit.hpp"
#include "engine/engine.hpp"
#include "engine/page_display.hpp"
#include "render/render_request.hpp"

namespace ts::engine {

struct TextColourSample {
    edit::Colour background{1, 1, 1};
    edit::Colour ink{0, 0, 0};
};

// Where a block is sampled: its box as shown (display units, origin top
// left, y downwards), the render scale and the pixel window around it.
struct TextSampleWindow {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double scale = 0;
    render::PageRegion pixels;
};

// No window for geometry that is not finite or a block without area.
std::optional<TextSampleWindow> text_sample_window(const PageGeometry& page,
                                                   const cos::Rect& region);

// Renders only the block's neighbourhood of page `page_index` of `bytes`
// (at most about 4,000,000 pixels) and measures it. `region` is in page
// space. No sample for unusable geometry or a failed render; the error is
// the text of a crash caught while rendering.
std::expected<std::optional<TextColourSample>, std::string> sample_text_colors(
    const cos::SharedBytes& bytes, std::shared_ptr<const std::string> password,
    std::uint64_t page_index, const PageGeometry& page, const cos::Rect& region);

// A paragraph edit that names neither its ink nor its cover colour gets both
// from the session's drawn page (unsaved edits included); any other edit, or
// one the sampling cannot measure, is left as it is.
void add_sampled_text_colours(const Session& session, DocumentEdit& edit);

}  // namespace ts::engine
