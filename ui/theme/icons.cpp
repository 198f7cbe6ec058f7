/*
 * Draws the interface's icons and the square buttons made of them. icon_button handles the
 * interaction, records the widget, then paints background, outline, focus ring and icon in that
 * order; icon_image snaps the icon to physical pixels and fetches a texture of exactly that size.
 * Everything works on ImGui's current context and window, so calls belong inside a frame with a
 * window open.
 */
#include "ui/theme/icons.hpp"

#include <cmath>
#include <string>
#include <utility>

#include "ui/theme/chrome_button.hpp"
#include "ui/theme/icon_table.hpp"
#include "ui/theme/icon_textures.hpp"
#include "ui/theme/palette.hpp"
#include "ui/theme/styled_color.hpp"
#include "ui/toolkit/animation.hpp"
#include "ui/toolkit/keyboard_focus.hpp"
#include "ui/toolkit/pointer.hpp"
#include "ui/toolkit/style.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/toolkit/widget_tree.hpp"

namespace ts::ui {

namespace {

constexpr float kMaxButtonSize = 4096.0f;

// The widget id of an icon button: its name, with a suffix so that an
// empty name cannot take the window's own id.
std::string icon_id_text(std::string_view name) { return std::string(name) + "##icon"; }

}  // namespace

void hover_tooltip(std::string_view text) {
    ImGuiContext* context = ImGui::GetCurrentContext();
    const float delay = toolkit_style(context).tooltip_delay;
    // With a delay of 0.5 s and 0.2 s already rested, this asks for a frame in 0.3 s and shows
    // nothing yet.
    if (context->HoveredIdTimer < delay) {
        // The pointer may rest without another event: the frame that shows
        // the tooltip has to come by itself.
        wake_after(context, delay - context->HoveredIdTimer);
        return;
    }
    // The view returned below may point into this string, so it has to live until the text is
    // submitted.
    std::string storage;
    const std::string_view shown = text_for_imgui(text, storage);
    ImGui::BeginTooltip();
    ImGui::TextUnformatted(shown.data(), shown.data() + shown.size());
    ImGui::EndTooltip();
}

const dock::IconSet& load_icon_set() {
    static const dock::IconSet set =
        dock::build_icon_set(embedded::icon_table(), "#ffffff", "1.75", "bytes://icons/", "square");
    return set;
}

float display_pixels_per_point() {
    // Only the horizontal scale is read, and icon_image uses it for both axes. Zero, negative and
    // non-finite values become 1, which keeps the division in snapped_icon_rect valid.
    const float scale = ImGui::GetIO().DisplayFramebufferScale.x;
    return std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
}

// Each corner is rounded by itself, so the size can differ from the one asked for. With centre
// 100, size 13 and p = 1.5, the corners 93.5 and 106.5 become pixels 140 and 160, which is 20
// pixels rather than 19.5.
ImRect snapped_icon_rect(ImVec2 centre, float size, float p) {
    const auto snap = [p](float c) { return std::round(c * p) / p; };
    const float half = size * 0.5f;
    return ImRect(snap(centre.x - half), snap(centre.y - half), snap(centre.x + half),
                  snap(centre.y + half));
}

void icon_image(const ImRect& rect, std::string_view name, float size, Color32 tint) {
    if (!std::isfinite(size) || size <= 0.0f) return;
    const dock::IconSet& set = load_icon_set();
    // The fallback is chosen before the lookup, so unknown names share the fallback's source and
    // with it the cached texture.
    const dock::IconSource source = dock::lookup_icon_source(
        set, set.icons.contains(name) ? name : std::string_view(set.fallback));
    const float p = display_pixels_per_point();
    const ImRect square = snapped_icon_rect(rect.GetCenter(), size, p);
    // The corners were divided by p, so multiplying back may land just under a whole number;
    // rounding keeps the pixel that truncation would lose.
    const int width = static_cast<int>(std::lround(square.GetWidth() * p));
    const int height = static_cast<int>(std::lround(square.GetHeight() * p));
    if (width < 1 || height < 1) return;
    ImGuiContext* context = ImGui::GetCurrentContext();
    const ImTextureID texture = icon_texture(context, source, width, height);
    if (texture == nullptr) return;
    ImGui::GetWindowDrawList()->AddImage(texture, square.Min, square.Max, ImVec2(0, 0),
                                         ImVec2(1, 1), styled(tint));
}

Response icon_button(std::string_view name, float size, bool selected,
                     std::optional<std::string_view> tooltip) {
    ImGuiContext* context = ImGui::GetCurrentContext();
    const ThemePalette palette = theme_palette(context);
    // Written as a negated range, 0 < size <= 4096. The empty item still gets an id and a widget
    // record, but it is marked as neither clickable nor focusable.
    if (!(std::isfinite(size) && size > 0.0f && size <= kMaxButtonSize)) {
        Response empty;
        empty.id = ImGui::GetID(icon_id_text(name).c_str());
        const ImVec2 at = ImGui::GetCursorScreenPos();
        empty.rect = ImRect(at, at);
        ImGui::ItemSize(ImVec2(0.0f, 0.0f));
        if (ImGui::ItemAdd(empty.rect, empty.id)) empty.hovered = ImGui::IsItemHovered();
        WidgetFacts facts = selected_facts(selected);
        facts.clickable = false;
        facts.focusable = false;
        record_widget(empty, WidgetRole::Button, tooltip.value_or(name), std::move(facts));
        return empty;
    }
    const Response r = interact(icon_id_text(name).c_str(), ImVec2(size, size));
    draws_own_focus_ring(r.id);
    record_widget(r, WidgetRole::Button, tooltip.value_or(name), selected_facts(selected));
    const ButtonAnim anim = chrome_button_anim(context, r);
    ImDrawList* list = ImGui::GetWindowDrawList();

    // Background first: everything else is drawn over it.
    const Color32 fill = button_background(palette, anim.hover, anim.down, selected);
    if (fill.a != 0) list->AddRectFilled(r.rect.Min, r.rect.Max, styled(fill), palette.radius);
    if (selected) {
        // ImGui strokes half a point inside the given corners.
        list->AddRect(r.rect.Min, r.rect.Max, styled(scale(palette.accent, 0.45f)), palette.radius,
                      0, 1.0f);
    }
    // The ring sits 2 points inside each edge, so a side of 4 or less leaves no room for it. A
    // 26-point button gets a 22-point ring 1 wide; a 5-point one gets a 1-point ring 0.5 wide.
    if (r.keyboard_focused && r.rect.GetWidth() > 4.0f && r.rect.GetHeight() > 4.0f) {
        ImRect ring = r.rect;
        ring.Expand(-2.0f);
        const float width = std::min(1.0f, std::min(ring.GetWidth(), ring.GetHeight()) * 0.5f);
        list->AddRect(ring.Min, ring.Max, styled(palette.accent), palette.radius, 0, width);
    }
    // At size 26 the icon is 13 points at rest and 13 * 0.92 = 11.96 when fully pressed.
    const float side = std::round(size * 0.5f) * (1.0f - 0.08f * anim.down);
    const ImRect icon_rect(r.rect.Min.x, r.rect.Min.y + anim.down, r.rect.Max.x,
                           r.rect.Max.y + anim.down);
    icon_image(icon_rect, name, side, selected ? palette.accent_text : palette.icon);

    if (r.hovered) {
        set_pointer_shape(context, PointerShape::PointingHand);
        // The label recorded above falls back to the icon's name, but a tooltip appears only when
        // the caller gave one.
        if (tooltip) hover_tooltip(*tooltip);
    }
    return r;
}

Response tool_button(bool enabled, std::string_view name, std::string_view tooltip) {
    // ImGui needs the matching EndDisabled even when nothing is disabled, so the result is held
    // until after it.
    ImGui::BeginDisabled(!enabled);
    const Response r = icon_button(name, 24.0f, false, tooltip);
    ImGui::EndDisabled();
    return r;
}

}  // namespace ts::ui
