/*
 * Paints a shadow list for each visible popup and inserts it into the finished draw data.
 * set_popup_shadow_uploader keeps the state in the context's memory and registers one RenderPost
 * hook; from then on ImGui calls the hook at the end of each Render, and it looks the state up
 * again. The hook changes the layer's list array, so it has to refresh the draw data's pointer and
 * totals afterwards.
 */
#include "ui/toolkit/popup_shadows.hpp"

#include <imgui_internal.h>

#include <memory>
#include <vector>

#include "ui/toolkit/memory.hpp"
#include "ui/toolkit/shadow.hpp"
#include "ui/toolkit/style.hpp"

namespace ts::ui {

namespace {

// A hook of 0 means none is registered yet. The lists are held by pointer because the draw data
// keeps their raw addresses: adding a list for a second popup may move the vector, but not the
// first popup's list.
struct PopupShadows {
    TextureUploader* uploader = nullptr;
    ImGuiID hook = 0;
    // One list per shadow of a frame, reused from frame to frame.
    std::vector<std::unique_ptr<ImDrawList>> lists;
};
using SharedShadows = std::shared_ptr<PopupShadows>;

ImGuiID shadows_id() {
    static const ImGuiID id = memory_id("tessolan-popup-shadows");
    return id;
}

bool casts_popup_shadow(const ImGuiWindow& window) {
    return window.Active && !window.Hidden && (window.Flags & ImGuiWindowFlags_Popup) != 0 &&
           window.Size.x > 0.0f && window.Size.y > 0.0f;
}

void add_shadows_to_draw_data(ImGuiContext* context, ImGuiContextHook*) {
    SharedShadows* stored = memory_get<SharedShadows>(context, shadows_id());
    if (stored == nullptr || (*stored)->uploader == nullptr || context->Viewports.Size == 0) return;
    PopupShadows& shadows = **stored;
    const Shadow& shadow = toolkit_style(context).popup_shadow;
    if ((shadow.color >> IM_COL32_A_SHIFT) == 0) return;
    ImGuiViewportP* viewport = context->Viewports[0];
    ImVector<ImDrawList*>& layer = viewport->DrawDataBuilder.Layers[0];
    std::size_t used = 0;
    for (ImGuiWindow* window : context->Windows) {
        if (!casts_popup_shadow(*window)) continue;
        ImDrawList** own = layer.find(window->DrawList);
        // A window whose list isn't in the layer has nothing painted this frame, so there is no
        // place to put a shadow under.
        if (own == layer.end()) continue;
        if (used == shadows.lists.size())
            shadows.lists.push_back(std::make_unique<ImDrawList>(&context->DrawListSharedData));
        ImDrawList* list = shadows.lists[used].get();
        // The list still holds the geometry of an earlier frame.
        list->_ResetForNewFrame();
        list->PushClipRect(viewport->Pos, ImVec2(viewport->Pos.x + viewport->Size.x,
                                                 viewport->Pos.y + viewport->Size.y));
        paint_shadow(context, *shadows.uploader, list, window->Rect(), window->WindowRounding,
                     shadow);
        list->PopClipRect();
        list->_PopUnusedDrawCmd();
        // An empty list isn't counted in used, so the next popup takes the same one.
        if (list->CmdBuffer.Size == 0 || list->IdxBuffer.Size == 0) continue;
        // Inserting may move the layer's storage, so own is stale after this and each popup
        // searches afresh.
        layer.insert(own, list);
        ++used;
    }
    if (used == 0) return;
    ImDrawData& data = viewport->DrawDataP;
    data.CmdLists = layer.Data;
    data.CmdListsCount = layer.Size;
    data.TotalVtxCount = 0;
    data.TotalIdxCount = 0;
    for (const ImDrawList* list : layer) {
        data.TotalVtxCount += list->VtxBuffer.Size;
        data.TotalIdxCount += list->IdxBuffer.Size;
    }
}

}  // namespace

void set_popup_shadow_uploader(ImGuiContext* context, TextureUploader* uploader) {
    SharedShadows& shadows =
        memory_get_or_insert<SharedShadows>(context, shadows_id(), MemoryLife::Context);
    if (!shadows) shadows = std::make_shared<PopupShadows>();
    shadows->uploader = uploader;
    // Later calls only swap the uploader; a second hook would paint every shadow twice.
    if (shadows->hook != 0) return;
    ImGuiContextHook hook;
    hook.Type = ImGuiContextHookType_RenderPost;
    hook.Callback = add_shadows_to_draw_data;
    shadows->hook = ImGui::AddContextHook(context, &hook);
}

}  // namespace ts::ui
