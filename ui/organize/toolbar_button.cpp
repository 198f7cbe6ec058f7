/*
 * Draws the tool buttons and separators by hand on the ImGui window's draw list. toolbar_button
 * first reserves the area and gets a Response, through interact or, for a button that must not
 * react, through hover_only. Everything after that is placed relative to the response's rectangle,
 * so both paths have to fill it in.
 */
#include "ui/organize/toolbar_button.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <string>
#include <utility>

#include "ui/i18n/translate.hpp"
#include "ui/theme/chrome_button.hpp"
#include "ui/theme/icons.hpp"
#include "ui/theme/styled_color.hpp"
#include "ui/toolkit/pointer.hpp"
#include "ui/toolkit/response.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/toolkit/widget_tree.hpp"

namespace ts::ui {

namespace {

constexpr float kHeight = 34.0f;
constexpr float kIconSide = 18.0f;
// The icon spans 6 to 24 from the left edge, which leaves a gap of 10 before the label.
constexpr float kLabelLeft = 34.0f;
constexpr FontId kLabelFont{13.5f, FontFamily::Proportional};

// Only the hover of a button that takes no clicks.
Response hover_only(std::string_view label, ImVec2 size) {
    const ImGuiID id = ImGui::GetID(label.data(), label.data() + label.size());
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImRect rect(at, ImVec2(at.x + size.x, at.y + size.y));
    // Advances the layout even if the item turns out to be clipped, so the buttons below keep
    // their places.
    ImGui::ItemSize(size);
    Response r;
    r.id = id;
    r.rect = rect;
    // ItemAdd is false for a clipped item; the response then has its id and rectangle but no
    // hover.
    if (!ImGui::ItemAdd(rect, id)) return r;
    // Without this flag ImGui reports no hover inside a disabled block, and the "Planned" tooltip
    // would not show there.
    r.hovered = ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled);
    return r;
}

}  // namespace

Response toolbar_button(const ThemePalette& palette, std::string_view icon, std::string_view label,
                        bool planned, bool drop_down) {
    // A very narrow pane can leave no width or a negative one, hence the minimum of 1.
    const ImVec2 size(std::max(1.0f, ImGui::GetContentRegionAvail().x), kHeight);
    const bool reacts = !planned && !drawing_disabled();
    Response r;
    if (reacts) {
        // Uses the untranslated label, as hover_only does for its id, so the identity does not
        // depend on the interface language. The copy supplies the terminating zero a string_view
        // may lack.
        r = interact(std::string(label).c_str(), size);
    } else {
        r = hover_only(label, size);
    }
    ImDrawList* list = ImGui::GetWindowDrawList();
    if (reacts) {
        const ButtonAnim anim = chrome_button_anim(ImGui::GetCurrentContext(), r);
        blend_theme_colors(list, palette, anim.hover, anim.down, r.rect, 6, false);
        if (r.hovered) set_pointer_shape(ImGui::GetCurrentContext(), PointerShape::PointingHand);
    }
    WidgetFacts facts;
    facts.disabled = !reacts;
    facts.clickable = reacts;
    facts.focusable = reacts;
    record_widget(r, WidgetRole::Button, tr(label), std::move(facts));
    const Color32 ink = reacts ? palette.text_primary : palette.text_muted;
    const ImVec2 at = r.rect.Min;
    // The offset of 8 centres the icon vertically: (34 - 18) / 2 = 8.
    icon_image(ImRect(ImVec2(at.x + 6.0f, at.y + 8.0f),
                      ImVec2(at.x + 6.0f + kIconSide, at.y + 8.0f + kIconSide)),
               icon, kIconSide, ink);
    const std::string_view text = tr(label);
    const ImVec2 text_extent = text_size(kLabelFont, text);
    const float text_y = r.rect.GetCenter().y - text_extent.y * 0.5f;
    draw_text(list, kLabelFont, ImVec2(at.x + kLabelLeft, text_y), styled(ink), text);
    // Adds the label to ImGui's log output when logging is on. The explicit length is needed
    // because the view may not end in a zero.
    ImGui::LogText("%.*s\n", static_cast<int>(text.size()), text.data());
    if (drop_down) {
        // The chevron follows the measured label: a label 60 wide puts its left edge at 34 + 60 +
        // 6 = 100, and it is 8 wide.
        const float x = at.x + kLabelLeft + text_extent.x + 6.0f;
        const float cy = r.rect.GetCenter().y;
        list->AddTriangleFilled(ImVec2(x, cy - 2.0f), ImVec2(x + 8.0f, cy - 2.0f),
                                ImVec2(x + 4.0f, cy + 2.5f), styled(ink));
    }
    // A button that is disabled but not planned gets no tooltip here.
    if (planned && r.hovered) hover_tooltip(tr("Planned"));
    if (!reacts) r.clicked = false;
    return r;
}

void toolbar_separator(const ThemePalette& palette) {
    ImGui::Dummy(ImVec2(0.0f, 6.0f));
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float width = std::max(1.0f, ImGui::GetContentRegionAvail().x);
    ImGui::GetWindowDrawList()->AddRectFilled(at, ImVec2(at.x + width, at.y + 1.0f),
                                              styled(palette.separator));
    // Drawing on the list does not move the cursor, so this reserves the line's space.
    ImGui::Dummy(ImVec2(width, 1.0f));
    ImGui::Dummy(ImVec2(0.0f, 6.0f));
}

}  // namespace ts::ui
