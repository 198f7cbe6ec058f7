#pragma once
// The bytes the render pool draws from are made again after every refresh:
// the document's bytes with each missing comment appearance drawn. A
// document whose only changes since the last drawing are page dictionaries
// listing the same annotations (a turned page, its undo, going back to the
// saved file) renders from the last drawn bytes with those pages appended,
// instead of drawing and writing every appearance again.
#include <memory>
#include <optional>

#include "annot/redraw.hpp"
#include "cos/document.hpp"
#include "engine/engine.hpp"

namespace ts::engine {

struct RenderDrawing {
    cos::Document drawn_from;  // a copy of the document as it was drawn
    cos::SharedBytes bytes;    // what the pool renders
    bool drew = false;         // false: the document's own bytes, nothing to draw
};

// The drawing that follows `last` for `now`, whose current bytes are
// `file_bytes`, when `now` differs from what `last` drew only in such
// pages; null otherwise. Reads no session, so it may run on any thread.
std::shared_ptr<const RenderDrawing> drawing_after_page_changes(const RenderDrawing& last,
                                                                const cos::Document& now,
                                                                const cos::SharedBytes& file_bytes);

// A drawing made anew of `now`'s comments over `file_bytes` with `cache`,
// and what the pool renders from it; the drawing is null when it is not to
// be followed (a pass cut short, or one that could not write, which leaves
// its warning in `now`). Reads no session, so it may run on any thread.
struct DrawnSource {
    cos::SharedBytes bytes;
    std::shared_ptr<const RenderDrawing> drawing;
};
DrawnSource draw_render_source(std::optional<cos::Document>& now, annot::AppearanceCache& cache,
                               const cos::SharedBytes& file_bytes);

// The drawing that follows `last` (null: none yet) for `now`: `last` with
// the changed pages appended when only those changed, else drawn anew
// (draw_render_source) with a copy of `appearances`, which then replaces
// it. Reads no session, so it may run on any thread.
DrawnSource follow_drawing(const RenderDrawing* last, std::optional<cos::Document>& now,
                           annot::SharedAppearanceCache& appearances,
                           const cos::SharedBytes& file_bytes);

// What the pool renders for the session's document, whose current bytes
// are `file_bytes`; remembers how it was made in the session.
cos::SharedBytes session_render_source(Session& session, const cos::SharedBytes& file_bytes);

}  // namespace ts::engine
