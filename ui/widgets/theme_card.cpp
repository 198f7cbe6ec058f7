/*
 * Draws a card whose size is known only once its content has run. The content goes first on the
 * upper of two draw layers, its measured group plus the margin gives the card rectangle, and the
 * fill and outline then go on the lower layer before the two are merged. That one rectangle also
 * serves as layout item, focus stop and button.
 */
#include "ui/widgets/theme_card.hpp"

#include <imgui_internal.h>

#include <string>

#include "ui/theme/styled_color.hpp"
#include "ui/toolkit/keyboard_focus.hpp"
#include "ui/toolkit/pointer.hpp"
#include "ui/toolkit/response.hpp"

namespace ts::ui {

namespace {

constexpr float kMargin = 8.0f;
constexpr float kRadius = 6.0f;

}  // namespace

bool theme_choice_card(const ThemePalette& palette, std::string_view label, bool selected,
                       const ThemeCardContent& content) {
    ImDrawList* list = ImGui::GetWindowDrawList();
    ImDrawListSplitter layers;  // the frame goes below the content drawn first
    layers.Split(list, 2);
    layers.SetCurrentChannel(list, 1);

    const ImVec2 start = ImGui::GetCursorScreenPos();
    // The label scopes the content's ids and "card" alike, so two cards in one window need
    // different labels.
    ImGui::PushID(label.data(), label.data() + label.size());
    ImGui::SetCursorScreenPos(ImVec2(start.x + kMargin, start.y + kMargin));
    ImGui::BeginGroup();
    const bool content_clicked = content && content(label, palette, selected);
    ImGui::EndGroup();
    const ImVec2 inner_max = ImGui::GetItemRectMax();
    const ImRect card(start, ImVec2(inner_max.x + kMargin, inner_max.y + kMargin));
    // Back to the corner, so that the layout advances by the whole card: content of 80 by 50 takes
    // 96 by 66.
    ImGui::SetCursorScreenPos(start);
    ImGui::ItemSize(card.GetSize());
    const ImGuiID id = ImGui::GetID("card");
    ImGui::PopID();
    bool hovered = false;
    bool held = false;
    // Noted before it is added, so a card scrolled out of view is a stop
    // too and Tab scrolls it in, as for the toolkit's own items.
    if (!ImGui::GetCurrentWindow()->SkipItems) note_focus_stop(id, card);
    const bool added = add_pressable_item(card, id);
    const bool card_clicked =
        added && ImGui::ButtonBehavior(card, id, &hovered, &held, ImGuiButtonFlags_AllowItemOverlap);

    layers.SetCurrentChannel(list, 0);
    list->AddRectFilled(card.Min, card.Max, styled(palette.window_bg), kRadius);
    list->AddRect(card.Min, card.Max, styled(selected ? palette.accent : palette.border), kRadius,
                  0, 1.0f);
    layers.Merge(list);

    if (hovered) set_pointer_shape(ImGui::GetCurrentContext(), PointerShape::PointingHand);
    // Both answers count, since a widget in the content can take the pointer before the card's own
    // button sees it.
    return content_clicked || card_clicked;
}

}  // namespace ts::ui
