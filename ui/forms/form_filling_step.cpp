/*
 * Decides for one page and frame whether the pointer belongs to a form widget. form_filling_step
 * first rules out the states in which the form takes no pointer, then lets comments claim it, and
 * only then searches the fields. A hit sets the pointer shape, tells the page's other tools
 * through step.facts to keep off, and leaves the widget in under_pointer. An early return leaves
 * under_pointer as it was, so it has to be empty before the pages run.
 */
#include "ui/forms/form_filling_step.hpp"

#include <imgui.h>

#include <variant>

#include "ui/canvas/area_tools.hpp"
#include "ui/canvas/comment_layer_inputs.hpp"
#include "ui/canvas/page_painting.hpp"
#include "ui/comments/comment_layer_state.hpp"
#include "ui/comments/comment_tools_step.hpp"
#include "ui/forms/field_stop.hpp"
#include "ui/forms/form_fill_overlay.hpp"
#include "ui/forms/placed_widgets.hpp"

namespace ts::ui {

namespace {

// A comment moved or resized on the page, a handle of the page's selected
// comment, or a comment under the pointer other than a text markup.
bool comment_keeps_pointer(const PageStepContext& step, const CommentLayerInputs& in,
                           ViewPoint at) {
    if (in.suspended) return false;
    const auto* move = std::get_if<CommentMove>(&in.state.drag);
    const auto* resize = std::get_if<CommentResize>(&in.state.drag);
    // A drag keeps the pointer anywhere on its page, even where it has run ahead of the comment
    // and lies over a widget.
    if ((move && move->page == step.page) || (resize && resize->page == step.page)) return true;
    const CommentLayer layer = page_comment_layer(step, in);
    if (in.selected && in.selected->first == step.page) {
        const annot::CommentRecord* selected = layer_comment(layer, in.selected->second);
        if (selected && !is_text_markup(selected->subtype) && resize_handle_at(selected, layer, at))
            return true;
    }
    const annot::CommentRecord* top = comment_at_point(layer, at);
    return top && !is_text_markup(top->subtype);
}

// The field points into the span that was searched, so a hit is for use within the step.
struct WidgetUnderPointer {
    const forms::FormField* field = nullptr;
    FieldStop stop;
};

// The first widget of the page, in field and widget order, under the point.
std::optional<WidgetUnderPointer> filled_widget_at(const PageStepContext& step,
                                                   std::span<const forms::FormField> fields,
                                                   ViewPoint at) {
    // Indexed without a check: the caller has already compared step.page with the number of pages.
    const PageInfo& info = step.inputs.pages[step.page];
    for (const forms::FormField& field : fields) {
        for (std::size_t i = 0; i < field.widgets.size(); ++i) {
            const forms::FieldWidget& widget = field.widgets[i];
            if (widget.hidden || widget.page != step.page) continue;
            if (widget_screen_rect(step.geometry, info, widget).contains(at))
                return WidgetUnderPointer{&field, {field.name, i, step.page}};
        }
    }
    return std::nullopt;
}

}  // namespace

PointerShape field_pointer_shape(const forms::FormField& field, bool fill_allowed) {
    using forms::FieldKind;
    const bool read_only = (field.flags & forms::kFlagReadOnly) != 0;
    if (field.kind == FieldKind::PushButton && !read_only)
        return fill_allowed && field.button_action ? PointerShape::PointingHand
                                                   : PointerShape::NotAllowed;
    // A read-only push button falls through to here and ends as NotAllowed, whether or not it has
    // an action. A read-only signature field still gets the pointing hand below, provided filling
    // is allowed.
    if (!fill_allowed) return PointerShape::NotAllowed;
    if (read_only)
        return field.kind == FieldKind::Signature ? PointerShape::PointingHand
                                                  : PointerShape::NotAllowed;
    return field.kind == FieldKind::Text ? PointerShape::Text : PointerShape::PointingHand;
}

void form_filling_step(PageStepContext& step) {
    PagePaintInputs& in = step.inputs;
    if (!in.area_tools || !in.area_tools->form_fill || in.view_locked) return;
    FormFillInputs& form = *in.area_tools->form_fill;
    // The page check must stay ahead of the widget search, which indexes the pages.
    if (!form.filling || in.tools.tool != PageTool::Select || !in.tools.takes_input ||
        step.page >= in.pages.size())
        return;
    const PagePointer& p = in.area.overlays.pointer;
    if (!p.hovered) return;
    const auto at = pointer_pos_in_rect(p.latest, p.press_origin, p.press_origin.has_value(),
                                        step.geometry.rect);
    if (!at || (in.comment_layer && comment_keeps_pointer(step, *in.comment_layer, *at))) return;
    const std::optional<WidgetUnderPointer> hit = filled_widget_at(step, form.fields, *at);
    if (!hit) return;
    set_pointer_shape(ImGui::GetCurrentContext(),
                      field_pointer_shape(*hit->field, form.fill_allowed));
    // A press or click on the widget is the form's; resting over it, the
    // pointer shape is.
    if (p.held || p.clicked)
        step.facts.pointer_taken = true;
    else
        step.facts.cursor_free = false;
    // The stop names the widget by field name, index and page, so unlike the field pointer it does
    // not depend on the span.
    form.under_pointer = hit->stop;
}

}  // namespace ts::ui
