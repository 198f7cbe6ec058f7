/*
 * Turns a finished text selection into what the active tool makes of it: a text markup edit, a
 * replacement comment being composed, or an area marked for redaction. The step runs for one page
 * and acts only when a drag has stopped or a double-click has landed. The tool and its permissions
 * are checked before the selection is taken, because taking it clears it from the tab; with other
 * tools it stays selected.
 */
#include "ui/canvas/selection_tools_step.hpp"

#include <algorithm>
#include <utility>

#include "ui/canvas/comment_tools_step.hpp"
#include "ui/canvas/page_painting.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/comments/text_markups.hpp"

namespace ts::ui {

namespace {

using Selection = std::pair<std::uint64_t, std::vector<Quad>>;

// The selection when it lies on the step's page; it is then taken off the tab.
std::optional<std::vector<Quad>> take_selection(PageStepContext& step) {
    // The quads are fetched before the resets. A selection on another page is left untouched, so
    // that page's own step can still take it.
    PagePaintInputs& in = step.inputs;
    auto selection = selection_quads(in.view, in.caches, in.pages);
    if (!selection || selection->first != step.page) return std::nullopt;
    in.view.text_selection.reset();
    in.area.overlays.menu_selection.reset();
    return std::move(selection->second);
}

// The composer opens at the top right of the last line.
PdfPoint replacement_anchor(const std::vector<Quad>& quads) {
    // PDF y grows upwards, so the top is the larger y. A last quad of {10, 700, 90, 702, 10, 688,
    // 92, 690} gives the point (92, 702).
    if (quads.empty()) return {};
    const Quad& q = quads.back();
    return {std::max(q[2], q[6]), std::max(q[1], q[3])};
}

// Needs layer.tools to be set, which the caller checks. A replacement makes no edit yet: its quads
// wait in the layer state while the editor is open.
void comment_from_selection(PageStepContext& step, CommentLayerInputs& layer, CommentKind kind) {
    auto quads = take_selection(step);
    if (!quads) return;
    if (kind == CommentKind::ReplaceText) {
        CommentTextRequest request;
        request.kind = CommentTextKind::Replacement;
        request.page = step.page;
        request.point = replacement_anchor(*quads);
        request.editor_open = true;
        layer.state.replace_quads = std::move(*quads);
        layer.state.text_request = std::move(request);
        return;
    }
    layer.pending_edit = text_markup_edit(step.page, std::move(*quads), kind, *layer.tools);
}

}  // namespace

void selection_tools_step(PageStepContext& step) {
    PagePaintInputs& in = step.inputs;
    if (in.view_locked) return;
    const PagePointer& p = in.area.overlays.pointer;
    const bool double_click = p.clicked && p.click_count == 2;
    // A drag that marked an area is no selection gesture.
    const bool area_gesture = in.area_tools && in.area_tools->click_consumed;
    if (!(p.drag_stopped || double_click) || area_gesture) return;
    const PageTool tool = in.area_tools ? in.area_tools->tool : in.tools.tool;
    if (tool.kind == PageToolKind::Comment && in.comment_layer &&
        in.comment_layer->editing_allowed && in.comment_layer->tools) {
        const auto kind = static_cast<CommentKind>(tool.sub);
        if (is_text_markup_tool(kind) || kind == CommentKind::ReplaceText)
            comment_from_selection(step, *in.comment_layer, kind);
        // Leaves for the other comment tools too, with their selection kept.
        return;
    }
    if (tool.kind != PageToolKind::Redact || !in.area_tools || !in.area_tools->modify_allowed ||
        in.area_tools->state.mark_drag)
        return;
    if (auto quads = take_selection(step))
        in.area_tools->state.marked_area = MarkedArea{step.page, std::move(*quads)};
}

}  // namespace ts::ui
