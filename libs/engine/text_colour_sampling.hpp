#pragma once
// The ink and background colours of a block of page text, measured on the
// page as it is drawn, so that a rewritten block keeps its look.
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cos/geometry.hpp"
#include "cos/object.hpp"
#include "edit/text_format.hpp"
#include "edit/text_regions.hpp"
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

// What sampling a paragraph edit needs, copied from the session when the
// edit is prepared, so that the render runs on the edit worker.
struct TextColourSource {
    cos::SharedBytes bytes;  // the pages as drawn, unsaved edits included
    std::shared_ptr<const std::string> password;
    PageGeometry page;
    // The page's regions when the session held them for this document
    // state; when empty they are read from the document the edit starts
    // from.
    std::shared_ptr<const std::vector<edit::TextRegion>> regions;
};

// A source for a paragraph edit that names neither its ink nor its cover
// colour; none for any other edit.
std::optional<TextColourSource> text_colour_source(const Session& session,
                                                   const DocumentEdit& edit);

// Fills both colours of the paragraph edit from its drawn block when the
// block is invisible text or filled with a pattern; `before` is the document
// the edit starts from. Any other edit, and one the sampling cannot measure,
// is left as it is: the rewrite keeps the content's own fill.
void add_sampled_text_colours(const TextColourSource& source, const cos::Document& before,
                              DocumentEdit& edit);

}  // namespace ts::engine
