/*
 * Draws one clickable row for each layer, or an empty-state block when there are none. The entries
 * are read only here: a click leaves a LayerSlot in the caller's request, and the row changes its
 * look once carry_out_layer has updated the session.
 */
#include "ui/panels/layers_tab.hpp"

#include <imgui.h>

#include <algorithm>

#include "ui/i18n/translate.hpp"
#include "ui/panels/empty_state.hpp"
#include "ui/theme/chrome_button.hpp"
#include "ui/theme/icons.hpp"
#include "ui/toolkit/widget_tree.hpp"
#include "ui/widgets/text_fit.hpp"

namespace ts::ui {

namespace {

constexpr float kLayerRowHeight = 32.0f;

void layer_row(const ThemePalette& palette, const inspect::LayerEntry& layer, std::size_t index,
               std::optional<LayerSlot>& request) {
    const float width = std::max(1.0f, ImGui::GetContentRegionAvail().x);
    // Every row uses the same widget name, so the index keeps their ids apart even when two layers
    // share a name.
    ImGui::PushID(static_cast<int>(index));
    const Response r = interact("layer-row", ImVec2(width, kLayerRowHeight));
    ImGui::PopID();
    record_widget(r, WidgetRole::CheckBox, layer.name, toggled_facts(layer.visible));
    const ButtonAnim anim = chrome_button_anim(ImGui::GetCurrentContext(), r);
    ImDrawList* list = ImGui::GetWindowDrawList();
    blend_theme_colors(list, palette, anim.hover, anim.down, r.rect, 6, false);
    const float x = r.rect.Min.x;
    // Only the drawn icon and text take the press offset; the row's hit rectangle stays put.
    const float y = r.rect.Min.y + anim.down;
    icon_image(ImRect(ImVec2(x + 4.0f, y + 7.0f), ImVec2(x + 22.0f, y + 25.0f)),
               layer.visible ? "eye" : "eye-off", 16.0f, palette.icon);
    // The name starts 32 in and leaves 8 free at the right: a row 200 wide gives it 160. Rows
    // under 40 wide get zero, not a negative width.
    elide_text(list, ImVec2(x + 32.0f, y + kLayerRowHeight / 2), layer.name, {13.0f},
               layer.visible ? palette.text_primary : palette.text_muted,
               std::max(0.0f, r.rect.GetWidth() - 40.0f));
    if (r.hovered) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        hover_tooltip(tr(layer.visible ? "Hide layer" : "Show layer"));
    }
    // The slot carries the wanted state, not a toggle, so carrying it out twice changes nothing
    // more.
    if (r.clicked) request = LayerSlot{index, !layer.visible};
}

}  // namespace

void show_layers_tab(const ThemePalette& palette, std::span<const inspect::LayerEntry> layers,
                     std::optional<LayerSlot>& request) {
    if (layers.empty()) {
        empty_state_block(palette, "layers", "This document has no layers.");
        return;
    }
    for (std::size_t i = 0; i < layers.size(); ++i) layer_row(palette, layers[i], i, request);
}

}  // namespace ts::ui
