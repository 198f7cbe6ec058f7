/*
 * Draws the rail's two entries, signature then initials, and answers with the command the user
 * picked in this frame, if any. Both entries write to one shared `chosen` slot, which starts empty
 * on each call. Nothing is placed, changed or removed here: the caller carries out the command.
 * The texture caches in FillSignState are handed on so that each card paints from its own.
 */
#include "ui/fill_sign/fill_sign_rail.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <string>

#include "ui/fill_sign/signature_paint.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/theme/icons.hpp"
#include "ui/toolkit/color.hpp"
#include "ui/widgets/buttons.hpp"

namespace ts::ui {

namespace {

// The views point at string literals, so the command returned to the caller stays valid after the
// frame.
struct RailEntry {
    std::string_view word;  // untranslated: names the card's texture too
    std::string_view tool;
    std::string_view change;
    std::string_view remove;
};

constexpr RailEntry kRailEntries[] = {
    {"signature", "sign.fill.signature", "sign.fill.signature.change",
     "sign.fill.signature.remove"},
    {"initials", "sign.fill.initials", "sign.fill.initials.change", "sign.fill.initials.remove"},
};

// The pattern is translated before the word goes in, so a translation can put {what} where its
// grammar needs it.
std::string rail_text(std::string_view pattern, const std::string& what) {
    return fill_placeholders(tr(pattern), {{"what", what}});
}

void rail_entry(const RailEntry& entry, float area_width, const std::optional<SignGraphic>& saved,
                SignatureTextureCache& card, ShellContext* context, const ThemePalette& palette,
                std::optional<std::string_view>& chosen) {
    const std::string what(tr(entry.word));
    // Both entries use the same pencil and x buttons, and the pushed ID keeps them apart. Every
    // way out of the function has to pop it, the early return included.
    ImGui::PushID(entry.word.data(), entry.word.data() + entry.word.size());
    if (!saved) {
        if (wide_icon_button("plus", rail_text("Add {what}", what), false).clicked)
            chosen = entry.tool;
        ImGui::PopID();
        return;
    }
    // Leaves 68 for the two 26 wide buttons and the gaps between: an area of 240 gives a card of
    // 172.
    const float width = std::max(area_width - 68.0f, 140.0f);
    const std::string label = rail_text("Use {what}", what);
    ImGui::InvisibleButton(label.c_str(), ImVec2(width, 52.0f));
    // Hover, click and box are read now because ImGui answers for the last item submitted, which
    // after the buttons below is no longer the card.
    const bool hovered = ImGui::IsItemHovered();
    // The second half catches activation without the mouse, such as by keyboard navigation.
    if (ImGui::IsItemClicked(ImGuiMouseButton_Left) ||
        (ImGui::IsItemActivated() && !ImGui::IsMouseDown(ImGuiMouseButton_Left)))
        chosen = entry.tool;
    const ImRect box(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
    ImDrawList* list = ImGui::GetWindowDrawList();
    // White in every theme. The draw list paints in order, so the fill has to come before the
    // border and the graphic.
    list->AddRectFilled(box.Min, box.Max, IM_COL32(255, 255, 255, 255), 4.0f);
    list->AddRect(box.Min, box.Max, to_imgui(hovered ? palette.accent : palette.border), 4.0f, 0,
                  1.0f);
    if (context) {
        const ImRect inner(box.Min.x + 8, box.Min.y + 8, box.Max.x - 8, box.Max.y - 8);
        paint_signature_graphic(list, inner, *saved, card, *context);
    }
    if (hovered) hover_tooltip(rail_text("Place saved {what}", what));
    ImGui::SameLine();
    if (icon_button("pencil", 26.0f, false, rail_text("Change {what}", what)).clicked)
        chosen = entry.change;
    ImGui::SameLine();
    if (icon_button("x", 26.0f, false, rail_text("Remove saved {what}", what)).clicked)
        chosen = entry.remove;
    ImGui::PopID();
}

}  // namespace

std::optional<std::string_view> fill_sign_rail_ui(FillSignState& fill_sign,
                                                  const std::optional<SignGraphic>& signature,
                                                  const std::optional<SignGraphic>& initials,
                                                  ShellContext* context,
                                                  const ThemePalette& palette) {
    std::optional<std::string_view> chosen;
    // Held between 240 and 248 whatever the room: 200 available still gives 240, and 400 gives
    // 248.
    const float width = std::clamp(ImGui::GetContentRegionAvail().x, 240.0f, 248.0f);
    ImGui::BeginGroup();
    rail_entry(kRailEntries[0], width, signature, fill_sign.signature_card, context, palette,
               chosen);
    ImGui::Dummy(ImVec2(0, 4.0f));
    rail_entry(kRailEntries[1], width, initials, fill_sign.initials_card, context, palette, chosen);
    ImGui::Dummy(ImVec2(0, 4.0f));
    ImGui::EndGroup();
    return chosen;
}

}  // namespace ts::ui
