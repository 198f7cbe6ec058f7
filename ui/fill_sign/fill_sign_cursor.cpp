/*
 * Chooses the pointer shown over a page while a Fill & Sign tool is active. placed_picture_cursor
 * works out from the saved graphics and their card textures whether the tool has a picture to
 * place. fill_sign_cursor_step finds such a picture in the comment layer's inputs and draws it
 * under the pointer, or falls back to a text cursor or crosshair. The step shares `cursor_free`
 * with the other page steps, so it has to run after those that may claim the pointer first.
 */
#include "ui/fill_sign/fill_sign_cursor.hpp"

#include <imgui.h>

#include "engine/signature_placement.hpp"
#include "ui/canvas/comment_layer_inputs.hpp"
#include "ui/canvas/page_geometry.hpp"
#include "ui/canvas/page_point.hpp"
#include "ui/canvas/page_painting.hpp"
#include "ui/forms/form_tool_ids.hpp"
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
    // Claimed before the shape is chosen, so each path below, including the one that finds no
    // rectangle, leaves the cursor marked as taken.
    step.facts.cursor_free = false;
    const auto tool = static_cast<FillSignTool>(layer->tool.sub);
    if (tool == FillSignTool::Text) {
        set_pointer_shape(ImGui::GetCurrentContext(), PointerShape::Text);
        return;
    }
    const auto& picture = layer->fill_sign_picture;
    // The picture has to match the tool. A signature picture has `initials` false, which equals
    // the test for the Check tool too, so the second condition is needed to keep it away from
    // tools that place no picture.
    const bool places_picture =
        picture && picture->initials == (tool == FillSignTool::Initials) &&
        (tool == FillSignTool::Signature || tool == FillSignTool::Initials);
    if (!places_picture) {
        set_pointer_shape(ImGui::GetCurrentContext(), PointerShape::Crosshair);
        return;
    }
    // The picture follows the pointer where a click would place it.
    const PageInfo& info = in.pages[step.page];
    const PdfPoint at = screen_to_page_point(step.geometry, in.pages, step.page, *p.latest);
    // The image is passed without pixels, as the rectangle is worked out from its width and
    // height, the page's rotation and the point.
    const auto rect = engine::signature_item_rect({{}, picture->width, picture->height},
                                                  info.rotation, at.x, at.y, picture->initials);
    if (!rect) return;
    paint_placed_image(*ImGui::GetWindowDrawList(), picture->texture, step.geometry, info,
                       {rect->x0, rect->y0, rect->x1, rect->y1}, 0, IM_COL32_WHITE);
    // Hidden last, once the picture that stands in for the pointer has been drawn.
    set_pointer_shape(ImGui::GetCurrentContext(), PointerShape::Hidden);
}

std::optional<PlacedPictureCursor> placed_picture_cursor(const FillSignState& fill_sign,
                                                         const std::optional<SignGraphic>& signature,
                                                         const std::optional<SignGraphic>& initials,
                                                         PageTool tool) {
    if (tool.kind != PageToolKind::FillSign) return std::nullopt;
    const bool for_initials = tool.sub == static_cast<std::uint8_t>(FillSignTool::Initials);
    if (!for_initials && tool.sub != static_cast<std::uint8_t>(FillSignTool::Signature))
        return std::nullopt;
    const std::optional<SignGraphic>& saved = for_initials ? initials : signature;
    const SignatureTextureCache& card =
        for_initials ? fill_sign.initials_card : fill_sign.signature_card;
    // Points into the caller's optional, so nothing is copied. A graphic that is not an image,
    // such as a typed one, gives null.
    const auto* image = saved ? std::get_if<ImageGraphic>(&*saved) : nullptr;
    // The card remembers which graphic its texture was made from. After the saved graphic changes,
    // the old texture may still be there, and this comparison keeps it from being shown for the
    // new one.
    if (!image || !card.texture || card.graphic != saved) return std::nullopt;
    return PlacedPictureCursor{imgui_texture(card.texture->id), double(image->picture.width),
                               double(image->picture.height), for_initials};
}

}  // namespace ts::ui
