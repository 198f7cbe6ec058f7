/*
 * Draws one document tab per call and reports what the pointer did to it. document_tab first gets
 * the shortened title and its width from a per-tab cache, since the tab's rectangle depends on
 * them. It then reserves layout space, registers the interaction, paints, and handles the close
 * box last, because the box reads the tab's hover state and is drawn over its background. The
 * title helpers shorten text in logical order; reordering for bidirectional text comes after the
 * cut.
 */
#include "ui/chrome/tab_button.hpp"

#include <algorithm>
#include <cmath>

#include "ui/bidi/bidi.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/theme/chrome_button.hpp"
#include "ui/theme/icons.hpp"
#include "ui/toolkit/keyboard_focus.hpp"
#include "ui/toolkit/memory.hpp"
#include "ui/toolkit/painter.hpp"
#include "ui/toolkit/pointer.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/toolkit/widget_tree.hpp"
#include "ui/widgets/text_fit.hpp"

namespace ts::ui {

namespace {

constexpr std::string_view kEllipsis = "\u2026";
constexpr FontId kTitleFont{kTabTitleSize, FontFamily::Proportional};
constexpr float kTextLeft = 28.0f;
constexpr float kCloseBox = 20.0f;
// The insets share out kTabExtraWidth: 28 points before the text leave 64 - 28 = 36 after it. The
// close box spans 26 to 6 points from the right edge (16 plus or minus 10), so a fitted title ends
// 10 points before it. Change these together with kTabExtraWidth.
constexpr float kCloseInset = 16.0f;

bool starts_character(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

// Byte offsets of the starts of the text's characters (a stray byte counts
// as one character).
std::vector<std::size_t> character_starts(std::string_view text) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Offset 0 is a start even when the text begins with a continuation byte. Non-empty text
        // thus has at least one entry, and cutting back through the list ends at empty text.
        if (starts_character(text[i]) || i == 0) starts.push_back(i);
    }
    return starts;
}

// A tab's title as shown and its natural width. Fitting and measuring are
// most of a strip frame with many tabs, and change only with the title, the
// width offered or the font (seen through the width of an "M").
struct FittedTitle {
    // False until the first fit fills the entry, so the default values are not taken for a cached
    // result.
    bool valid = false;
    std::string title;
    std::optional<float> max_width;
    float em = 0;
    std::string shown;
    // Width of `shown` plus kTabExtraWidth. With a cap this measures the shortened text, not the
    // full title.
    float natural = 0;
};

const FittedTitle& fitted_title(ImGuiID id, std::string_view title,
                                std::optional<float> max_width) {
    FittedTitle& fit =
        memory_get_or_insert<FittedTitle>(ImGui::GetCurrentContext(), memory_id("title-fit", id));
    const float em = text_width("M", kTitleFont);
    // A NaN cap never equals itself, so such a tab is fitted again on each call.
    if (fit.valid && fit.title == title && fit.max_width == max_width && fit.em == em) return fit;
    const std::string text = fit_tab_title(title, max_width, tab_title_fits);
    std::string storage;
    // Reordering comes after fitting, so the characters dropped are the last ones in reading
    // order, not those at one visual edge. The result is copied because `storage` ends with this
    // call.
    fit.shown = std::string(visual_order(text, storage));
    fit.natural = text_width(fit.shown, kTitleFont) + kTabExtraWidth;
    fit.title = std::string(title);
    fit.max_width = max_width;
    fit.em = em;
    fit.valid = true;
    return fit;
}

// Rejects NaN and infinite corners, and also finite rectangles more than kLargestTabSide wide or
// high.
bool finite_rect(const ImRect& r) {
    return std::isfinite(r.Min.x) && std::isfinite(r.Min.y) && std::isfinite(r.Max.x) &&
           std::isfinite(r.Max.y) && r.GetWidth() <= kLargestTabSide &&
           r.GetHeight() <= kLargestTabSide;
}

Color32 close_background(const ThemePalette& p, float hover, float down) {
    return mix(scale(p.hover_bg, hover), p.active_bg, down);
}

void paint_tab(const ThemePalette& p, const DocumentTabInput& input, const Response& r,
               std::string_view shown) {
    ImDrawList* list = ImGui::GetWindowDrawList();
    const ButtonAnim anim = chrome_button_anim(ImGui::GetCurrentContext(), r);
    const Color32 fill = tab_background(p, input.active, anim.hover, anim.down);
    if (fill.a != 0) {
        fill_rect(list, r.rect.Min, r.rect.Max, to_imgui(fill), 7.0f,
                  Corners{true, true, false, false});
    }
    const float middle = r.rect.GetCenter().y;
    // The 16-point icon box ends at 22, 6 points before the text begins at kTextLeft.
    const ImRect icon_box(r.rect.Min.x + 6.0f, middle - 8.0f, r.rect.Min.x + 22.0f, middle + 8.0f);
    icon_image(icon_box, input.icon, 15.0f, input.active ? p.accent : p.text_secondary);
    const float text_height = text_size(kTitleFont, shown).y;
    draw_text(list, kTitleFont, ImVec2(r.rect.Min.x + kTextLeft, middle - text_height * 0.5f),
              to_imgui(input.active ? p.text_primary : p.text_secondary), shown);
    // Shrinking by 2 on each side takes 4 points from width and height, so a smaller tab would
    // give an inverted ring. The stroke is at most half the ring's shorter side: a tab 5 points
    // high leaves a ring of 1 and a stroke of 0.5.
    if (r.keyboard_focused && r.rect.GetWidth() > 4.0f && r.rect.GetHeight() > 4.0f) {
        ImRect ring = r.rect;
        ring.Expand(-2.0f);
        const float width = std::min(std::min(ring.GetWidth(), ring.GetHeight()) * 0.5f, 1.0f);
        stroke_rect(list, ring.Min, ring.Max, to_imgui(p.accent), 0.0f, width, StrokeKind::Inside);
    }
}

// The close box; true when it was clicked.
bool close_button(const ThemePalette& p, const DocumentTabInput& input, const Response& tab) {
    const ImVec2 centre(tab.rect.Max.x - kCloseInset, tab.rect.GetCenter().y);
    const ImRect box(centre.x - kCloseBox / 2, centre.y - kCloseBox / 2, centre.x + kCloseBox / 2,
                     centre.y + kCloseBox / 2);
    // The tab's id seeds the hash, so the boxes of different tabs get their own ids from the same
    // label.
    const Response r = interact_rect(ImHashStr("close", 0, input.id), box);
    // Named with its tab's title: every tab has one.
    record_widget(r, WidgetRole::Button, [&] {
        return fill_placeholders(tr("Close {name}"), {{"name", std::string(input.title)}});
    });
    ImGuiContext* context = ImGui::GetCurrentContext();
    const ButtonAnim anim = chrome_button_anim(context, r);
    ImDrawList* list = ImGui::GetWindowDrawList();
    const Color32 fill = close_background(p, anim.hover, anim.down);
    if (fill.a != 0) list->AddRectFilled(box.Min, box.Max, to_imgui(fill), 4.0f);
    // The dot and the cross share one place: a dirty tab shows the dot until the pointer is over
    // the tab or the box. A clean, inactive, unhovered tab shows neither, but its box was still
    // registered above and can be clicked.
    if (input.dirty && !tab.hovered && !r.hovered) {
        list->AddCircleFilled(centre, 4.0f,
                              to_imgui(input.active ? p.text_primary : p.text_secondary), 16);
    } else if (input.active || r.hovered || tab.hovered) {
        const ImRect moved(box.Min.x, box.Min.y + anim.down, box.Max.x, box.Max.y + anim.down);
        icon_image(moved, "x", 13.0f, p.text_secondary);
    }
    if (r.hovered) set_pointer_shape(context, PointerShape::PointingHand);
    return r.clicked;
}

}  // namespace

std::string elide_tab_title(std::string_view title) {
    const std::vector<std::size_t> starts = character_starts(title);
    if (starts.size() <= kTabTitleLimit) return std::string(title);
    // starts[27] is the byte offset of the 28th character, so 27 whole characters remain and the
    // ellipsis brings the result to exactly 28. For 29 two-byte letters the cut falls at byte 54.
    std::string out(title.substr(0, starts[kTabTitleLimit - 1]));
    out += kEllipsis;
    return out;
}

bool tab_title_fits(std::string_view text, float available) {
    return text_width(text, kTitleFont) <= available;
}

std::string fit_tab_title(std::string_view title, std::optional<float> max_width,
                          const std::function<bool(std::string_view, float)>& fits) {
    std::string text = elide_tab_title(title);
    if (!max_width) return text;
    // The cap is for the whole tab, so the fixed parts come off first. A cap of 10 gives 0 rather
    // than a negative width.
    const float available = std::max(*max_width - kTabExtraWidth, 0.0f);
    if (fits(text, available)) return text;
    std::vector<std::size_t> starts = character_starts(text);
    // Drops one whole character per round and tests the rest with the ellipsis added. With one
    // point per byte and 9 available, "report.pdf" shrinks to "report", as 6 + 3 bytes fit. The
    // ellipsis alone is returned without asking whether it fits.
    while (!starts.empty()) {
        text.resize(starts.back());
        starts.pop_back();
        if (text.empty()) break;
        std::string candidate = text + std::string(kEllipsis);
        if (fits(candidate, available)) return candidate;
    }
    return std::string(kEllipsis);
}

std::string tab_tooltip(std::string_view title, std::optional<std::string_view> second_text,
                        bool dirty) {
    std::string storage;
    // Copied into `text` before `storage` is used again for the second text. Each line is
    // reordered by itself, before they are joined.
    std::string text(visual_order(title, storage));
    if (second_text) {
        text += '\n';
        text += visual_order(*second_text, storage);
    }
    if (!dirty) return text;
    return fill_placeholders(tr("{name} - unsaved changes"), {{"name", text}});
}

// An active tab rests on panel_bg, moves part of the way to hover_bg on hover and reaches it when
// pressed. An inactive one fades in from alpha 0, which paint_tab takes as nothing to fill, and
// ends at active_bg.
Color32 tab_background(const ThemePalette& p, bool active, float hover, float down) {
    if (active) {
        const Color32 hovered = mix(p.hover_bg, p.panel_bg, 0.35f);
        return mix(mix(p.panel_bg, hovered, hover), p.hover_bg, down);
    }
    return mix(scale(p.hover_bg, hover), p.active_bg, down);
}

Response document_tab(const ThemePalette& palette, const DocumentTabInput& input,
                      std::optional<std::uint64_t>& close_request) {
    const FittedTitle& fit = fitted_title(input.id, input.title, input.max_width);
    const std::string_view shown = fit.shown;
    const float natural = fit.natural;
    // The order of the arguments matters: std::min returns its first one when a comparison with
    // NaN fails, so a NaN cap stays in the width and finite_rect turns the tab away. Swapped, the
    // tab would get its natural width instead.
    const float width = input.max_width ? std::min(*input.max_width, natural) : natural;
    const float height = std::max(input.min_height, ImGui::GetContentRegionAvail().y);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImRect rect(at, ImVec2(at.x + width, at.y + height));

    if (!finite_rect(rect)) {
        // Inert: no layout space from a size that means nothing, no paint.
        Response inert;
        inert.id = input.id;
        inert.rect = rect;
        ImGui::ItemSize(ImVec2(0.0f, 0.0f));
        return inert;
    }
    ImGui::ItemSize(rect.GetSize());
    const Response r = interact_rect(input.id, rect, true);
    draws_own_focus_ring(r.id);
    // The full title: the one drawn may be cut short.
    record_widget(
        r, WidgetRole::Tab,
        [&] { return std::string(input.title) + (input.dirty ? " (edited)" : ""); },
        selected_facts(input.active));
    // A tab that may not be dragged reports no drag.
    Response reported = r;
    if (!input.draggable) reported.dragged = reported.drag_started = reported.drag_stopped = false;

    // Being scrolled out of view skips the painting only. The close box is still registered, and
    // `close_request` is written only on a click, so a caller can pass one optional to a whole row
    // of tabs.
    if (ImGui::IsRectVisible(rect.Min, rect.Max)) paint_tab(palette, input, r, shown);
    if (close_button(palette, input, r)) close_request = input.index;
    if (r.hovered) {
        set_pointer_shape(ImGui::GetCurrentContext(), PointerShape::PointingHand);
        hover_tooltip(tab_tooltip(input.title, input.second_text, input.dirty));
    }
    return reported;
}

}  // namespace ts::ui
