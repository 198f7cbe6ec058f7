#pragma once
// What a rebuild of a session's views reads from its document (the
// structure summary, the form fields, the render drawing), read ahead on an
// edit's or a step's own thread from its copy of the document, so that the
// interface thread only installs it. The reading follows the rebuild's
// rules exactly; the rebuild takes it only while the session is as it was
// when the reading's inputs were taken.
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "annot/redraw.hpp"
#include "cos/document.hpp"
#include "engine/engine.hpp"
#include "engine/render_drawing.hpp"
#include "forms/field_model.hpp"
#include "inspect/summary.hpp"
#include "render/pdf_open_error.hpp"

namespace ts::engine {

// The session's state a reading starts from, copied on the interface
// thread.
struct ViewsInputs {
    std::optional<std::string> password;  // the one the session will hold
    std::optional<cos::Document> fields_read_from;
    std::vector<inspect::InspectField> kept_fields;  // read from fields_read_from
    std::shared_ptr<const RenderDrawing> drawing;    // the session's last drawing
    // A save's: the document read back from the written file shares no
    // object with the last drawing, so its comments are drawn here as well.
    bool draw_anew = false;
};
ViewsInputs views_inputs(const Session& session, std::optional<std::string> password);

struct ReadViews {
    inspect::StructureSummary summary;
    // Null when the fields read from the earlier state still hold.
    std::shared_ptr<const std::vector<forms::FormField>> fields;
    std::optional<cos::Document> fields_read_from;
    // The drawing that follows `drawn_after` for the new document; null when
    // it must be drawn anew.
    std::shared_ptr<const RenderDrawing> drawing;
    std::shared_ptr<const RenderDrawing> drawn_after;
    // The cache a drawing made anew filled; it replaces the session's, whose
    // entries were drawn from objects the new document does not share. Null
    // when the session keeps its own.
    annot::SharedAppearanceCache appearances;
};

// Reads the views of `document` (which the field reader may mark, as the
// rebuild marks the session's), whose current bytes are `bytes`.
std::expected<ReadViews, render::PdfOpenError> read_views(cos::Document& document,
                                                          const cos::SharedBytes& bytes,
                                                          const ViewsInputs& inputs);

// The document's form fields, with the buttons an XFA form clicks marked.
std::vector<forms::FormField> read_marked_fields(cos::Document& document);

}  // namespace ts::engine
