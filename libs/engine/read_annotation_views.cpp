/*
 * Gathers the fields, comments and drawing that follow an annotation edit, using values taken from
 * the session beforehand. Reading the fields can mark buttons in the document, so it comes before
 * the steps that depend on those marks. The drawing is returned with the drawing and cache it
 * started from, so that the installer can tell whether it still applies.
 */
#include "engine/read_annotation_views.hpp"

#include <expected>
#include <utility>

#include "engine/read_views.hpp"
#include "inspect/structure_inspection.hpp"

namespace ts::engine {

AnnotationViewsInputs annotation_views_inputs(const Session& session, RefreshKind kind,
                                              std::optional<std::string> password) {
    // Filled by position, so the order must match the members of AnnotationViewsInputs.
    return {std::move(password), kind == RefreshKind::Comments, session.render_drawing,
            session.appearance_cache};
}

bool refreshes_annotations(RefreshKind kind) {
    return kind == RefreshKind::Comments || kind == RefreshKind::Forms;
}

std::optional<std::vector<inspect::InspectComment>> listed_comments(
    const cos::Document& document, const cos::SharedBytes& bytes,
    const std::optional<std::string>& password) {
    std::expected<std::vector<inspect::InspectComment>, render::PdfOpenError> inspected =
        inspect::inspect_comments(bytes, password, document);
    if (!inspected) return std::nullopt;
    return std::move(*inspected);
}

AnnotationViews read_annotation_views(cos::Document& document, const cos::SharedBytes& bytes,
                                      const AnnotationViewsInputs& inputs) {
    AnnotationViews views;
    // In the refresh's order: the comments and the drawing see the buttons
    // the field reader marked.
    views.fields =
        std::make_shared<const std::vector<forms::FormField>>(read_marked_fields(document));
    if (inputs.lists_comments) views.comments = listed_comments(document, bytes, inputs.password);
    // Drawn from a copy: a pass that could not write leaves its warning to
    // the refresh, which draws again.
    std::optional<cos::Document> copy = cos::copy_document(document);
    // A separate handle, so that inputs.appearances still names the starting cache when drawn_with
    // is set below.
    annot::SharedAppearanceCache appearances = inputs.appearances;
    DrawnSource drawn = follow_drawing(inputs.drawing.get(), copy, appearances, bytes);
    // These four are set together or not at all: without a drawing, the starting points stay null
    // too.
    if (drawn.drawing) {
        views.drawing = std::move(drawn.drawing);
        views.appearances = std::move(appearances);
        views.drawn_after = inputs.drawing;
        views.drawn_with = inputs.appearances;
    }
    return views;
}

}  // namespace ts::engine
