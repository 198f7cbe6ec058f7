/*
 * Draws the flat and rounded buttons and turns pointer input into a Response. A button first
 * measures its text, then claims a rectangle of that size, which also records it as a widget, and
 * then takes its hover and press animation values from the response. Those values pick the
 * colours, and the body, icon and label are painted over one another in the window's draw list.
 * Measuring has to come before claiming, and claiming before painting, because the painted
 * positions derive from the claimed rectangle.
 */
#include "ui/widgets/buttons.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ui/theme/chrome_button.hpp"
#include "ui/theme/icons.hpp"
#include "ui/theme/styled_color.hpp"
#include "ui/toolkit/pointer.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/toolkit/widget_tree.hpp"
#include "ui/widgets/text_fit.hpp"

namespace ts::ui {

namespace {

constexpr FontId kDialogFont{12.5f, FontFamily::Medium};
constexpr FontId kIconTextFont{13.0f, FontFamily::Medium};
constexpr Color32 kWhite{255, 255, 255, 255};

// The label makes the widget id, as with ImGui's own buttons (callers push
// an id scope around buttons that share a label); the suffix keeps an empty
// label from taking the window's own id.
Response claim(std::string_view label, ImVec2 size, WidgetFacts facts = {}) {
    // The concatenated string is a temporary that lives until the call ends, which is long enough
    // for the pointer handed to interact.
    Response r = interact((std::string(label) + "##button").c_str(), size);
    // The widget is recorded under the label given here. Callers that shorten their text pass the
    // whole label, so a cut button is still found by its full name.
    record_widget(r, WidgetRole::Button, label, std::move(facts));
    return r;
}

void pointing_hand_when_hovered(const Response& r) {
    if (r.hovered) set_pointer_shape(ImGui::GetCurrentContext(), PointerShape::PointingHand);
}

// The unselected background of both flat buttons (alpha 0 paints nothing).
void flat_background(ImDrawList* list, const ThemePalette& palette, const ButtonAnim& anim,
                     const ImRect& rect) {
    const Color32 fill = button_background(palette, anim.hover, anim.down, false);
    if (fill.a != 0) list->AddRectFilled(rect.Min, rect.Max, styled(fill), 6.0f);
}

// What a caller needs to finish a rounded button once its body is painted. `down` is added to the
// label's y, so the content sinks by up to one point as the press animation runs from 0 to 1.
struct RoundButton {
    Response response;
    ButtonColors colors;
    float down = 0.0f;
};

// Claims and paints the rounded body shared by the dialog and wide buttons.
// `id` names the button, `label` is what it shows.
RoundButton round_button(std::string_view id, std::string_view label, bool primary,
                         float extra_width, float height, float radius) {
    ImGuiContext* context = ImGui::GetCurrentContext();
    const ThemePalette palette = theme_palette(context);
    // The width follows the text that is drawn, not the id, so a shortened label gives a narrower
    // button while its identity stays the same.
    const float width = text_width(label, kDialogFont) + extra_width;
    const Response r = claim(id, ImVec2(width, height));
    const ButtonAnim anim = chrome_button_anim(context, r);
    const ButtonColors colors = dialog_button_colors(palette, primary, anim.hover, anim.down);
    ImDrawList* list = ImGui::GetWindowDrawList();
    // The draw list paints in call order: fill, then border, then whatever the caller adds on top.
    list->AddRectFilled(r.rect.Min, r.rect.Max, styled(colors.fill), radius);
    if (colors.border) {
        // ImGui strokes half a point inside the given corners.
        list->AddRect(r.rect.Min, r.rect.Max, styled(palette.border), radius, 0, 1.0f);
    }
    pointing_hand_when_hovered(r);
    return {r, colors, anim.down};
}

}  // namespace

// Adding 0.5 before the cast rounds to the nearest value, as the cast alone would truncate, and
// the clamp keeps the result within a byte. Alpha has an added constant, so a translucent accent
// turns more opaque: alpha 100 becomes 78 + 56.1, stored as 134.
Color32 pressed_accent(Color32 accent) {
    const auto channel = [](float v) {
        return static_cast<std::uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f));
    };
    return {channel(accent.r * 0.78f), channel(accent.g * 0.78f), channel(accent.b * 0.78f),
            channel(accent.a * 0.78f + 56.1f)};
}

// The hover blend is made first and the press blend laid over it, so at `down` 1 the pressed
// colour shows in full whatever `hover` is.
ButtonColors dialog_button_colors(const ThemePalette& p, bool primary, float hover, float down) {
    if (primary) {
        const Color32 base = mix(p.accent, p.accent_text, hover);
        return {mix(base, pressed_accent(p.accent), down), kWhite, false};
    }
    const Color32 base = mix(p.window_bg, p.hover_bg, hover);
    return {mix(base, p.active_bg, down), p.text_primary, true};
}

Response dialog_button(std::string_view label, bool primary) {
    // A label longer than the room left on its line (a longer translation)
    // is cut with "…", and shown whole as the tooltip.
    constexpr float kPadding = 26.0f;
    // The text's share of the line: with 120 points available, 94 are left for the label. A room
    // of zero or less turns cutting off, as no text could fit in it.
    const float room = ImGui::GetContentRegionAvail().x - kPadding;
    const bool cut =
        room > 0.0f && window_width_is_fixed() && text_width(label, kDialogFont) > room;
    // `shown` may view this string, so it has to live until the label is drawn.
    const std::string shortened = cut ? elide_to_width(label, kDialogFont, room, label.size()) : "";
    const std::string_view shown = cut ? std::string_view(shortened) : label;
    // The whole label stays the id, so the button keeps its identity and animation when a resize
    // changes where the text is cut.
    const RoundButton b = round_button(label, shown, primary, kPadding, 28.0f, 14.0f);
    const ImVec2 size = text_size(kDialogFont, shown);
    const ImVec2 centre = b.response.rect.GetCenter();
    draw_text(ImGui::GetWindowDrawList(), kDialogFont,
              ImVec2(centre.x - size.x * 0.5f, centre.y - size.y * 0.5f + b.down),
              styled(b.colors.label), shown);
    if (cut && b.response.hovered) hover_tooltip(label);
    return b.response;
}

// The width of the uncut button. The 26 must match kPadding in dialog_button, or rows laid out
// from this figure will not line up with what is drawn.
float dialog_button_width(std::string_view label) { return text_width(label, kDialogFont) + 26.0f; }

Response footer_button(std::string_view label, bool primary, bool enabled) {
    ImGui::BeginDisabled(!enabled);
    Response response = dialog_button(label, primary);
    ImGui::EndDisabled();
    // Clearing the click here keeps the promise independent of how the disabled scope treats
    // input.
    if (!enabled) response.clicked = false;
    return response;
}

// The icon's room and the padding beside the label.
constexpr float kWideIconButtonExtra = 46.0f;

// Measured from the left edge, the icon's box spans 12 to 28 and the label starts at 34, which
// leaves 12 of the 46 extra points on the right. The label is not shortened here, whatever the
// room.
Response wide_icon_button(std::string_view icon, std::string_view label, bool primary) {
    const RoundButton b = round_button(label, label, primary, kWideIconButtonExtra, 30.0f, 15.0f);
    const ImRect& rect = b.response.rect;
    const ImVec2 icon_min(rect.Min.x + 12.0f, rect.Min.y + 7.0f + b.down);
    icon_image(ImRect(icon_min, ImVec2(icon_min.x + 16.0f, icon_min.y + 16.0f)), icon, 15.0f,
               b.colors.label);
    const float label_height = text_size(kDialogFont, label).y;
    draw_text(ImGui::GetWindowDrawList(), kDialogFont,
              ImVec2(rect.Min.x + 34.0f, rect.GetCenter().y - label_height * 0.5f + b.down),
              styled(b.colors.label), label);
    return b.response;
}

float wide_icon_button_width(std::string_view label) {
    return text_width(label, kDialogFont) + kWideIconButtonExtra;
}

// The icon's square spans 6 to 24 and the label starts at 30, leaving 8 of the 38 extra points on
// the right. Pressing changes only the background; icon and label stay put.
Response icon_text_button(std::string_view icon, std::string_view label, float height) {
    ImGuiContext* context = ImGui::GetCurrentContext();
    const ThemePalette palette = theme_palette(context);
    const ImVec2 label_size = text_size(kIconTextFont, label);
    const Response r = claim(label, ImVec2(label_size.x + 38.0f, height));
    const ButtonAnim anim = chrome_button_anim(context, r);
    ImDrawList* list = ImGui::GetWindowDrawList();
    flat_background(list, palette, anim, r.rect);
    // Centres the 18-point square vertically: a height of 30 puts it 6 points down.
    const ImVec2 square(r.rect.Min.x + 6.0f, r.rect.Min.y + (height - 18.0f) * 0.5f);
    icon_image(ImRect(square, ImVec2(square.x + 18.0f, square.y + 18.0f)), icon, 17.0f,
               palette.icon);
    draw_text(list, kIconTextFont,
              ImVec2(r.rect.Min.x + 30.0f, r.rect.GetCenter().y - label_size.y * 0.5f),
              styled(palette.text_primary), label);
    pointing_hand_when_hovered(r);
    return r;
}

bool icon_label_menu_entry(bool enabled, std::string_view icon, std::string_view label) {
    ImGui::BeginDisabled(!enabled);
    const Response r = icon_text_button(icon, label, ImGui::GetFrameHeight());
    ImGui::EndDisabled();
    return enabled && r.clicked;
}

namespace {

constexpr float kToggleTextPadding = 22.0f;

// Both the button and the tab strip's measuring take their font from here; if they differed, the
// strip would compute its cap from widths the buttons don't have.
FontId toggle_text_font(bool selected) {
    return {13.5f, selected ? FontFamily::SemiBold : FontFamily::Medium};
}

}  // namespace

Response toggle_text_button(std::string_view label, bool selected, float max_width) {
    ImGuiContext* context = ImGui::GetCurrentContext();
    const ThemePalette palette = theme_palette(context);
    const FontId font = toggle_text_font(selected);
    // `max_width` covers the whole button, so a limit of 120 leaves 98 points for text. Zero, the
    // default, means no limit.
    const float room = max_width - kToggleTextPadding;
    const bool cut = max_width > 0.0f && text_size(font, label).x > room;
    const std::string shown = cut ? elide_to_width(label, font, room, label.size()) : std::string();
    const std::string_view drawn = cut ? std::string_view(shown) : label;
    const ImVec2 label_size = text_size(font, drawn);
    WidgetFacts facts;
    facts.selected = selected;
    const Response r =
        claim(label, ImVec2(label_size.x + kToggleTextPadding, 48.0f), std::move(facts));
    const ButtonAnim anim = chrome_button_anim(context, r);
    ImDrawList* list = ImGui::GetWindowDrawList();
    // The background is 30 of the 48 points high and stops 2 points short of each side, so
    // neighbouring tabs that touch still show 4 points between their backgrounds.
    const ImRect background(r.rect.Min.x + 2.0f, r.rect.Min.y + 9.0f, r.rect.Max.x - 2.0f,
                            r.rect.Max.y - 9.0f);
    if (!selected) {
        flat_background(list, palette, anim, background);
    } else if (anim.down > 0.01f) {
        // A selected tab has no background at rest or on hover; the press colour fades in with
        // `down`.
        list->AddRectFilled(background.Min, background.Max,
                            styled(scale(palette.active_bg, anim.down)), 6.0f);
    }
    const ImVec2 centre = r.rect.GetCenter();
    draw_text(list, font,
              ImVec2(centre.x - label_size.x * 0.5f, centre.y - label_size.y * 0.5f + anim.down),
              styled(selected ? palette.text_primary : palette.text_secondary), drawn);
    if (selected) {
        list->AddRectFilled(ImVec2(r.rect.Min.x + 10.0f, r.rect.Max.y - 2.0f),
                            ImVec2(r.rect.Max.x - 10.0f, r.rect.Max.y), styled(palette.accent),
                            1.0f, ImDrawFlags_RoundCornersTop);
    }
    if (cut && r.hovered) hover_tooltip(label);
    pointing_hand_when_hovered(r);
    return r;
}

// Measures the tabs at their natural widths, works out one cap for the strip, then draws them. It
// keeps no state: the caller stores the returned index and passes it back as `selected`.
std::optional<std::size_t> toggle_text_tabs(std::span<const std::string_view> labels,
                                            std::size_t selected) {
    std::vector<float> widths;
    float total = 0.0f;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        widths.push_back(text_size(toggle_text_font(i == selected), labels[i]).x +
                         kToggleTextPadding);
        total += widths.back();
    }
    // The widest tabs share what is left once the narrower ones have theirs.
    const float room = ImGui::GetContentRegionAvail().x;
    float cap = 0.0f;
    if (total > room && !widths.empty()) {
        // Going from the narrowest up, a tab below an equal share of the remaining room keeps its
        // width, and the first that reaches its share sets the cap. With a room of 330 and widths
        // 50, 80, 150 and 220, the shares are 82.5, 93.3 and 100; the cap is 100 and the widths
        // become 50, 80, 100 and 100.
        std::vector<float> sorted = widths;
        std::sort(sorted.begin(), sorted.end());
        float narrower = 0.0f;
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            const float share = (room - narrower) / static_cast<float>(sorted.size() - i);
            if (share <= sorted[i]) {
                // The floor leaves a point for text and keeps the cap above zero, which
                // toggle_text_button would read as no limit.
                cap = std::max(share, kToggleTextPadding + 1.0f);
                break;
            }
            narrower += sorted[i];
        }
    }
    std::optional<std::size_t> clicked;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // No spacing between tabs, as `total` and the shares count none.
        if (i > 0) ImGui::SameLine(0.0f, 0.0f);
        // Each tab's id is its label's, as a tab strip's labels differ.
        if (toggle_text_button(labels[i], i == selected, cap).clicked) clicked = i;
    }
    return clicked;
}

}  // namespace ts::ui
