#include "engine/read_views.hpp"

#include "engine/field_carry.hpp"
#include "engine/open_session.hpp"
#include "forms/field_tree.hpp"
#include "inspect/structure_inspection.hpp"

namespace ts::engine {

ViewsInputs views_inputs(const Session& session, std::optional<std::string> password) {
    ViewsInputs inputs;
    inputs.password = std::move(password);
    if (session.fields_read_from) {
        inputs.fields_read_from = cos::copy_document(*session.fields_read_from);
        inputs.kept_fields = session.structure.inspected.form_fields;
    }
    inputs.drawing = session.render_drawing;
    return inputs;
}

std::vector<forms::FormField> read_marked_fields(cos::Document& document) {
    std::vector<forms::FormField> fields = forms::read_form_fields(document).fields;
    mark_xfa_click_buttons(document, fields);
    return fields;
}

std::expected<ReadViews, render::PdfOpenError> read_views(cos::Document& document,
                                                          const cos::SharedBytes& bytes,
                                                          const ViewsInputs& inputs) {
    // A form of many fields is walked again only when the edit could have
    // changed what its walks read.
    const bool keep_fields =
        inputs.fields_read_from && field_reads_unchanged(*inputs.fields_read_from, document);
    inspect::FieldCarry carry;
    if (keep_fields) carry.kept = &inputs.kept_fields;
    std::expected<inspect::StructureSummary, render::PdfOpenError> inspected =
        inspect::inspect_structure(bytes, inputs.password, document, carry);
    if (!inspected) return std::unexpected(inspected.error());
    ReadViews views;
    views.summary = std::move(*inspected);
    // Taken before the field reader marks buttons in the document, so a
    // later refresh sees those marks as changes.
    if (carry.through_object_layer) views.fields_read_from = cos::copy_document(document);
    if (!keep_fields) {
        views.fields =
            std::make_shared<const std::vector<forms::FormField>>(read_marked_fields(document));
    }
    if (inputs.draw_anew) {
        // Drawn from a copy: a pass that could not write leaves its warning
        // to the rebuild, which draws again.
        std::optional<cos::Document> copy = cos::copy_document(document);
        annot::SharedAppearanceCache fresh;
        DrawnSource drawn = follow_drawing(inputs.drawing.get(), copy, fresh, bytes);
        if (drawn.drawing) {
            views.drawn_after = inputs.drawing;
            views.drawing = std::move(drawn.drawing);
            views.appearances = std::move(fresh);
        }
    } else if (inputs.drawing) {
        views.drawn_after = inputs.drawing;
        views.drawing = drawing_after_page_changes(*inputs.drawing, document, bytes);
    }
    return views;
}

}  // namespace ts::engine
