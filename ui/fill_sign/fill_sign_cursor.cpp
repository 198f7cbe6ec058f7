#include "ui/fill_sign/fill_sign_cursor.hpp"

#include <imgui.h>

#include "ui/canvas/comment_layer_inputs.hpp"
#include "ui/canvas/page_painting.hpp"
#include "ui/forms/tool_commands.hpp"
#include "ui/toolkit/pointer.hpp"

namespace ts::ui {

void fill_sign_cursor_step(PageStepContext& step) {
    PagePaintInputs& in = step.inputs;
    const CommentLayerInputs* layer = in.comment_layer;
    if (!layer || layer->tool.kind != PageToolKind::FillSign || !layer->editing_allowed ||
        layer->suspended || in.view_locked || step.page >= in.pages.size())
        return;
    // Over an item of its own the comment layer moves or resizes it.
    if (step.facts.comment_taken || step.facts.pointer_taken || !step.facts.cursor_free) return;
    const PagePointer& p = in.area.overlays.pointer;
    if (!p.latest || !step.geometry.rect.contains(*p.latest)) return;
    const bool text = layer->tool.sub == static_cast<std::uint8_t>(FillSignTool::Text);
    set_pointer_shape(ImGui::GetCurrentContext(),
                      text ? PointerShape::Text : PointerShape::Crosshair);
    step.facts.cursor_free = false;
}

}  // namespace ts::ui
