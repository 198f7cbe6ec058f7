#pragma once
// What the refresh after a comment or form-fill edit reads (the form fields,
// the comment list, the render drawing with every missing comment
// appearance drawn), read ahead on an edit's or a step's own thread from its
// copy of the document, so that the interface thread only installs it. The
// reading follows the refresh's rules exactly; the drawing extends a copy of
// the session's appearance cache, and the refresh takes it only while the
// session's drawing and cache are those the reading started from.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "annot/redraw.hpp"
#include "cos/document.hpp"
#include "engine/engine.hpp"
#include "engine/render_drawing.hpp"
#include "engine/session_records.hpp"
#include "forms/field_model.hpp"
#include "inspect/summary.hpp"

namespace ts::engine {

// The session's state a reading starts from, taken on the interface thread.
struct AnnotationViewsInputs {
    std::optional<std::string> password;           // the one the session will hold
    bool lists_comments = false;                   // a comment refresh lists them again
    std::shared_ptr<const RenderDrawing> drawing;  // the session's last drawing
    annot::SharedAppearanceCache appearances;      // the session's cache
};
AnnotationViewsInputs annotation_views_inputs(const Session& session, RefreshKind kind,
                                              std::optional<std::string> password);

// The refreshes that read only the fields, the comments and the drawing.
bool refreshes_annotations(RefreshKind kind);

// The comment list of the summary as the inspector reads it from `bytes`,
// the document's current bytes; stands in for the annotation layer's
// display list, which is not built yet. None when the bytes cannot be
// inspected.
std::optional<std::vector<inspect::InspectComment>> listed_comments(
    const cos::Document& document, const cos::SharedBytes& bytes,
    const std::optional<std::string>& password);

struct AnnotationViews {
    std::shared_ptr<const std::vector<forms::FormField>> fields;
    // None when the summary keeps its list: a form refresh, or new bytes
    // that could not be inspected.
    std::optional<std::vector<inspect::InspectComment>> comments;
    // The drawing that follows `drawn_after` drawn with `drawn_with`, and the
    // cache it leaves; null when the refresh draws for itself (a pass cut
    // short, or one that could not write and leaves its warning to it).
    std::shared_ptr<const RenderDrawing> drawing;
    annot::SharedAppearanceCache appearances;
    std::shared_ptr<const RenderDrawing> drawn_after;
    annot::SharedAppearanceCache drawn_with;
};

// Reads the views of `document` (which the field reader may mark, as the
// refresh marks the session's), whose current bytes are `bytes`. Reads no
// session, so it may run on any thread.
AnnotationViews read_annotation_views(cos::Document& document, const cos::SharedBytes& bytes,
                                      const AnnotationViewsInputs& inputs);

}  // namespace ts::engine
