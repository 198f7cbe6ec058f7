/*
 * Draws form-field marks and values over one page in each frame, reading the fields without
 * changing them. While the form is being filled, a first pass maps the page's widgets to screen
 * rectangles, frames the focused one, paints the current value of fields listed as stale for this
 * page, and outlines other fields under the pointer. A second pass, on its own switch, tints and
 * outlines the widgets, so it lies over the values of the first. The row arithmetic for list boxes
 * is also offered to callers, so that they can use the same rows as the drawing.
 */
#include "ui/forms/form_fill_overlay.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "base/utf8.hpp"
#include "ui/canvas/area_tools.hpp"
#include "ui/canvas/page_mapping.hpp"
#include "ui/canvas/page_painting.hpp"
#include "ui/forms/field_font_size.hpp"
#include "ui/forms/placed_widgets.hpp"
#include "ui/toolkit/painter.hpp"

namespace ts::ui {

namespace {

// The toolkit's colours are straight alpha.
constexpr ImU32 kValueBoxFill = IM_COL32(255, 255, 244, 255);
constexpr ImU32 kValueBoxOutline = IM_COL32(180, 180, 180, 255);
constexpr ImU32 kValueInk = IM_COL32(0, 0, 0, 255);
constexpr ImU32 kSelectedRow = IM_COL32(153, 192, 220, 255);
constexpr ImU32 kFocusFrame = IM_COL32(20, 115, 230, 255);
constexpr ImU32 kHoverOutline = IM_COL32(20, 115, 230, 204);
// An alpha of 48 out of 255 lets the page and the value below show through.
constexpr ImU32 kHighlightTint = IM_COL32(112, 143, 244, 48);
constexpr ImU32 kRequiredOutline = IM_COL32(227, 34, 34, 255);
constexpr ImU32 kFieldOutline = IM_COL32(110, 142, 245, 255);
// Both the row arithmetic and the drawing fall back to this when a widget has no layout, so the
// rows counted and the rows drawn agree.
constexpr forms::ListBoxLayout kDefaultListLayout{0, 2.0, 13.8, 12.0};

// Holds a reference to the draw list and is made for a single call. Positions are worked out from
// min and max, the whole widget; clip may be smaller when the widget is partly scrolled away, and
// only cuts the ink.
struct OverlayBox {
    ImDrawList& draw;
    ImVec2 min, max;
    float scale = 1;  // screen points per page point
    ImVec4 clip;      // the widget within the page area's clip
};

// One infinite or NaN side is enough to refuse the rectangle, so such coordinates never reach the
// draw list.
bool overlay_rect_finite(const ViewRect& r) {
    return std::isfinite(r.min_x) && std::isfinite(r.min_y) && std::isfinite(r.max_x) &&
           std::isfinite(r.max_y);
}

// The rectangle on screen is the page after turning, so at 90 or 270 degrees its width shows the
// page's height. A 612 by 792 page turned by 90 and 1584 wide on screen has the scale 1584 / 792 =
// 2. The floor of 1 avoids a division by zero.
float overlay_page_scale(const PageGeometry& geometry) {
    const bool turned = geometry.rotation % 180 == 90;
    const float side = turned ? geometry.size.height : geometry.size.width;
    return geometry.rect.width() / std::max(side, 1.0f);
}

// A box of corner radius 1 filled. The toolkit draws so small a corner as
// one cut across it; its points are put down here directly, because the
// general arc code costs more than the fill when thousands of boxes wait.
void rounded_box_fill(ImDrawList& draw, ImVec2 a, ImVec2 b, ImU32 colour) {
    // The radius must leave a straight run on the shorter side: 10 points give min(1, 5 - 1) = 1,
    // 3 points give 0.5, and 2.5 points give 0.25, which is drawn square.
    const float r = std::min(1.0f, std::min(b.x - a.x, b.y - a.y) * 0.5f - 1.0f);
    if (!(r >= 0.5f)) {
        draw.AddRectFilled(a, b, colour);
        return;
    }
    // Two points for a corner, clockwise from the upper left; PathFillConvex relies on that
    // winding for its smoothed edge and empties the path afterwards.
    draw.PathLineTo({a.x, a.y + r});
    draw.PathLineTo({a.x + r, a.y});
    draw.PathLineTo({b.x - r, a.y});
    draw.PathLineTo({b.x, a.y + r});
    draw.PathLineTo({b.x, b.y - r});
    draw.PathLineTo({b.x - r, b.y});
    draw.PathLineTo({a.x + r, b.y});
    draw.PathLineTo({a.x, b.y - r});
    draw.PathFillConvex(colour);
}

// The one-point outline inside the box is the outline colour's rounded box
// with the fill's square box one point in (its corners' radius is 1 - 1):
// two filled shapes cost a fraction of a stroked path, and a form can wait
// with thousands of them in every frame.
void value_box(const OverlayBox& box) {
    rounded_box_fill(box.draw, box.min, box.max, kValueBoxOutline);
    const ImVec2 inner_min{box.min.x + 1, box.min.y + 1};
    const ImVec2 inner_max{box.max.x - 1, box.max.y - 1};
    // A box 2 points wide or high, or less, has no inside left and stays in the outline colour.
    if (inner_max.x > inner_min.x && inner_max.y > inner_min.y)
        fill_rect(&box.draw, inner_min, inner_max, kValueBoxFill, 0);
}

void value_text(const OverlayBox& box, ImVec2 at, float size, std::string_view text,
                float wrap = 0) {
    box.draw.AddText(ImGui::GetFont(), size, at, kValueInk, text.data(), text.data() + text.size(),
                     wrap, &box.clip);
}

void text_value(const OverlayBox& box, const forms::FormField& field,
                const forms::FieldWidget& widget) {
    value_box(box);
    // The empty box is drawn first on purpose: a cleared field must still cover what the page
    // shows beneath it.
    if (field.value.empty() || field.value.front().empty()) return;
    const std::string& value = field.value.front();
    const float f = field_font_size(*ImGui::GetFont(), field, widget, value);
    // From page points to screen points: 12 at scale 2 is 24, while 12 at scale 8 would be 96 and
    // is held at 64.
    const float size = std::clamp(f * box.scale, 3.0f, 64.0f);
    std::string shown;
    if ((field.flags & forms::kFlagPassword) != 0) {
        // One bullet for a code point, not for a byte, so a two-byte letter does not look like two
        // characters.
        for (std::size_t n = base::code_points(value).size(); n > 0; --n) shown += "\u2022";
    } else {
        shown = value;
    }
    const bool multiline = (field.flags & forms::kFlagMultiline) != 0;
    // The margin of 6 page points grows with the zoom: a box 100 wide at scale 2 wraps at 88. The
    // result is kept at 1 or more because ImGui reads 0 as no wrapping.
    const float wrap = multiline ? std::max(box.max.x - box.min.x - 6 * box.scale, 1.0f) : 0.0f;
    float x = box.min.x + 3;
    if (field.quadding == 1 || field.quadding == 2) {
        const float measured = ImGui::GetFont()
                                   ->CalcTextSizeA(size, std::numeric_limits<float>::max(), wrap,
                                                   shown.data(), shown.data() + shown.size())
                                   .x;
        // For a box from 100 to 200 and a text 40 wide, centring starts at 150 - 20 = 130 and
        // right alignment at 200 - 3 - 40 = 157. Any other quadding keeps the left start.
        x = field.quadding == 1 ? (box.min.x + box.max.x) / 2 - measured / 2
                                : box.max.x - 3 - measured;
    }
    value_text(box, {x, box.min.y + 1}, size, shown, wrap);
}

// The built-in faces have no heavy check mark: the tick is stroked.
void check_value(const OverlayBox& box, const forms::FormField& field) {
    value_box(box);
    // "Off" is the PDF name of the unticked state; another non-empty value counts as ticked.
    if (field.value.empty() || field.value.front().empty() || field.value.front() == "Off") return;
    // A box 20 high gives a side of 15 and h = 7.5, so the tick is 12 wide and its stroke 1.875
    // thick.
    const float side = std::clamp(0.75f * (box.max.y - box.min.y), 8.0f, 32.0f);
    const ImVec2 c{(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2};
    const float h = side / 2;
    const ImVec2 tick[3] = {{c.x - 0.8f * h, c.y},
                            {c.x - 0.25f * h, c.y + 0.55f * h},
                            {c.x + 0.8f * h, c.y - 0.6f * h}};
    // AddPolyline takes no clip rectangle of its own, unlike AddText, so the clip is pushed, and
    // popped again after the stroke.
    box.draw.PushClipRect({box.clip.x, box.clip.y}, {box.clip.z, box.clip.w}, true);
    box.draw.AddPolyline(tick, 3, kValueInk, ImDrawFlags_None, std::max(1.5f, side / 8));
    box.draw.PopClipRect();
}

void radio_value(const OverlayBox& box, const forms::FormField& field,
                 const forms::FieldWidget& widget) {
    value_box(box);
    // With a value, the button whose on state equals it is lit: "Yes" lights the widget with "Yes"
    // and not the one with "No". Without a value, a widget is lit only if it has no on state.
    const bool on = field.value.empty()
                        ? !widget.on_state
                        : widget.on_state && field.value.front() == *widget.on_state;
    if (!on) return;
    const float w = box.max.x - box.min.x, h = box.max.y - box.min.y;
    const float radius = std::clamp(0.25f * std::min(w, h), 2.0f, 16.0f);
    box.draw.AddCircleFilled({(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2}, radius,
                             kValueInk);
}

// Compares export values, since field.value holds those and not the labels shown in the rows.
bool value_selected(const forms::FormField& field, const std::string& export_value) {
    return std::ranges::find(field.value, export_value) != field.value.end();
}

void list_value(const OverlayBox& box, const forms::FormField& field,
                const forms::FieldWidget& widget) {
    value_box(box);
    const forms::ListBoxLayout layout = widget.list_layout.value_or(kDefaultListLayout);
    // A row height read from a damaged appearance draws no rows at all.
    if (!(layout.row_height > 0) || !std::isfinite(layout.row_height)) return;
    const ListRows rows = list_box_rows(field, widget);
    const float size = std::clamp(static_cast<float>(layout.font_size) * box.scale, 6.0f, 64.0f);
    const float row_height = static_cast<float>(layout.row_height) * box.scale;
    float top = box.min.y + static_cast<float>(layout.inset) * box.scale;
    // Stops at the last option, at the visible count or at the first row that would cross the
    // bottom edge, so no part of a row is drawn. The edge test is still needed because the count
    // is never below 1, even in a box too low for a row.
    for (std::uint64_t at = rows.first, drawn = 0;
         at < field.options.size() && drawn < rows.visible && top + row_height <= box.max.y;
         ++at, ++drawn, top += row_height) {
        const forms::FieldOption& option = field.options[at];
        if (value_selected(field, option.export_value))
            fill_rect(&box.draw, {box.min.x + 1, top}, {box.max.x - 1, top + row_height},
                      kSelectedRow, 0);
        value_text(box, {box.min.x + 3, top + 0.15f * size}, size, option.label);
    }
}

void stale_value(const OverlayBox& box, const forms::FormField& field,
                 const forms::FieldWidget& widget) {
    switch (field.kind) {
        case forms::FieldKind::Text:
        case forms::FieldKind::Combo:
            text_value(box, field, widget);
            break;
        case forms::FieldKind::CheckBox:
            check_value(box, field);
            break;
        case forms::FieldKind::Radio:
            radio_value(box, field, widget);
            break;
        case forms::FieldKind::List:
            list_value(box, field, widget);
            break;
        // Push buttons and signatures get no drawn value, so the page stays visible there.
        default:
            break;
    }
}

void highlight_widget(ImDrawList& draw, const ViewRect& r, const forms::FormField& field) {
    const bool required = (field.flags & forms::kFlagRequired) != 0;
    const float width = required ? 2.0f : 1.0f;
    const ImU32 outline = required ? kRequiredOutline : kFieldOutline;
    if (field.kind == forms::FieldKind::Radio) {
        const ImVec2 c{(r.min_x + r.max_x) / 2, (r.min_y + r.max_y) / 2};
        const float radius = 0.5f * std::min(r.width(), r.height());
        draw.AddCircleFilled(c, radius, kHighlightTint);
        // A stroke lies half on either side of its radius, so half the width is taken off: a
        // radius of 10 with the required width of 2 is stroked at 9 and ends at 10.
        draw.AddCircle(c, radius - width / 2, outline, 0, width);
        return;
    }
    fill_rect(&draw, {r.min_x, r.min_y}, {r.max_x, r.max_y}, kHighlightTint, 1);
    stroke_rect(&draw, {r.min_x, r.min_y}, {r.max_x, r.max_y}, outline, 1, width,
                StrokeKind::Inside);
}

// The names waiting on one page in an open-addressed table of their hashes:
// names of one form share long prefixes, which an ordered search compares
// again and again, and a node-based set misses the cache for each field.
class StaleNames {
  public:
    // The size is a power of two so that a mask can replace the remainder: five names need at
    // least 10 slots and get 16. A taken slot sends the name to the next one, round past the end.
    // The slots only view the names, so the strings must outlive the table.
    explicit StaleNames(std::vector<std::string_view> names) {
        if (names.empty()) return;
        std::size_t size = 4;
        while (size < 2 * names.size()) size *= 2;
        slots_.resize(size);
        for (const std::string_view name : names) {
            const std::size_t key = std::hash<std::string_view>{}(name);
            std::size_t at = key & (size - 1);
            while (slots_[at].used) at = (at + 1) & (size - 1);
            slots_[at] = {key, name, true};
        }
    }
    bool holds(std::string_view name) const {
        // An empty table has no slot to probe, and the mask below would be taken from a size of 0.
        if (slots_.empty()) return false;
        const std::size_t key = std::hash<std::string_view>{}(name);
        // Names are never removed, so the first unused slot proves that the name is absent. Equal
        // hashes are not enough for a match: the text is compared as well.
        for (std::size_t at = key & (slots_.size() - 1); slots_[at].used;
             at = (at + 1) & (slots_.size() - 1))
            if (slots_[at].key == key && slots_[at].name == name) return true;
        return false;
    }

  private:
    struct Slot {
        std::size_t key = 0;
        std::string_view name;
        bool used = false;
    };
    std::vector<Slot> slots_;  // at most half full, so every probe ends
};

// The set is ordered by name before page, so the whole of it is walked for one page. The
// structured binding is a reference, which makes the views point into the set's own strings and
// not into copies. A null set gives a table that holds nothing.
StaleNames stale_names_on_page(const std::set<std::pair<std::string, std::uint64_t>>* stale,
                               std::uint64_t page) {
    std::vector<std::string_view> names;
    if (stale)
        for (const auto& [name, on_page] : *stale)
            if (on_page == page) names.push_back(name);
    return StaleNames(std::move(names));
}

// Read-only fields, push buttons and signatures do not react to the pointer here.
bool hover_outlined(const forms::FormField& field) {
    return (field.flags & forms::kFlagReadOnly) == 0 &&
           field.kind != forms::FieldKind::PushButton && field.kind != forms::FieldKind::Signature;
}

}  // namespace

// Returns the first option to show and how many rows fit. The layout's top row is kept while the
// whole selection is in view from there; otherwise the list moves just far enough to show it.
ListRows list_box_rows(const forms::FormField& field, const forms::FieldWidget& widget) {
    const forms::ListBoxLayout layout = widget.list_layout.value_or(kDefaultListLayout);
    const double width = widget.rect[2] - widget.rect[0];
    const double height = widget.rect[3] - widget.rect[1];
    // In a widget turned by 90 or 270 degrees the rows are stacked along the rectangle's width, so
    // that is the height to fill.
    const double box = std::max(widget.rotation % 180 == 90 ? width : height, 1.0);
    const double fit = (box - layout.inset) / layout.row_height;
    std::uint64_t visible = 1;
    // A box of 60 with an inset of 2 and rows of 14 gives 58 / 14 = 4.14, so 4 rows. A zero or
    // negative row height leaves the single row set above, and the cap comes before the cast
    // because a double too large for the integer has no defined result.
    if (layout.row_height > 0 && std::isfinite(box) && std::isfinite(fit) && fit >= 1)
        visible = static_cast<std::uint64_t>(std::min(std::floor(fit), double(kMaxListRows)));
    std::vector<std::uint64_t> selected;
    for (const std::string& value : field.value) {
        const auto found =
            std::ranges::find(field.options, value, &forms::FieldOption::export_value);
        // A value that matches no option is passed over and does not move the list.
        if (found != field.options.end())
            selected.push_back(static_cast<std::uint64_t>(found - field.options.begin()));
    }
    const std::uint64_t top = layout.top_index;
    std::uint64_t first = top;
    if (!selected.empty()) {
        const auto [low, high] = std::ranges::minmax(selected);
        // low is tested against top first: the numbers are unsigned, and high - top would wrap
        // round for a selection above the top row.
        const bool all_shown = low >= top && high - top < visible;
        // With top 0 and 4 rows, a selection of row 6 alone gives 7 - 4 = 3, so rows 3 to 6 show
        // and it is the last. A selection above the top, or one spread over more rows than fit,
        // starts at its lowest row.
        if (!all_shown)
            first =
                low >= top && high - low < visible ? high + 1 - std::min(high + 1, visible) : low;
    }
    const std::uint64_t count = field.options.size();
    // Keeps the last rows filled: 10 options with 4 visible start at 6 at the latest, and a list
    // shorter than the box starts at 0.
    first = std::min(first, count > visible ? count - visible : 0);
    return {first, visible};
}

void form_fill_overlay(PageStepContext& step) {
    PagePaintInputs& in = step.inputs;
    if (!step.on_screen || !in.area_tools || !in.area_tools->form_fill) return;
    // The page number comes from the step, so it is checked before it indexes the pages.
    if (step.page >= in.pages.size()) return;
    const FormFillInputs& form = *in.area_tools->form_fill;
    const PageInfo& info = in.pages[step.page];
    ImDrawList& draw = *ImGui::GetWindowDrawList();
    const ImVec4 area_clip = draw.GetClipRectMax().x > 0
                                 ? ImVec4(draw.GetClipRectMin().x, draw.GetClipRectMin().y,
                                          draw.GetClipRectMax().x, draw.GetClipRectMax().y)
                                 : ImVec4(0, 0, 0, 0);
    const float scale = overlay_page_scale(step.geometry);
    const std::optional<ViewPoint>& pointer = in.area.overlays.pointer.latest;
    // A widget without a page is skipped along with the hidden ones; the optional is tested before
    // it is read.
    const auto on_this_page = [&](const forms::FieldWidget& widget) {
        return widget.page && *widget.page == step.page && !widget.hidden;
    };
    if (form.filling) {
        // Built once for the page, so that the loop over the fields does not walk the set again
        // for each of them.
        const StaleNames stale_here = stale_names_on_page(form.stale, step.page);
        for (const forms::FormField& field : form.fields) {
            const bool stale = stale_here.holds(field.name);
            for (std::size_t index = 0; index < field.widgets.size(); ++index) {
                const forms::FieldWidget& widget = field.widgets[index];
                if (!on_this_page(widget)) continue;
                const ViewRect r = widget_screen_rect(step.geometry, info, widget);
                if (!overlay_rect_finite(r)) continue;
                // Both name and index must match, since one field may have several widgets. The
                // frame goes one point out and is stroked outwards, so the value box drawn next
                // does not cover it.
                if (form.focus && form.focus->field == field.name &&
                    form.focus->widget_index == index)
                    stroke_rect(&draw, {r.min_x - 1, r.min_y - 1}, {r.max_x + 1, r.max_y + 1},
                                kFocusFrame, 2, 2.0f, StrokeKind::Outside);
                if (stale) {
                    // The overlap of the widget and the page area: a value may run past neither
                    // the widget's edge nor the visible area.
                    const ImVec4 clip{
                        std::max(r.min_x, area_clip.x), std::max(r.min_y, area_clip.y),
                        std::min(r.max_x, area_clip.z), std::min(r.max_y, area_clip.w)};
                    stale_value({draw, {r.min_x, r.min_y}, {r.max_x, r.max_y}, scale, clip}, field,
                                widget);
                } else if (hover_outlined(field) && pointer && r.contains(*pointer)) {
                    // Reached only for fields that are not stale, so a value box drawn here never
                    // gets the hover outline.
                    stroke_rect(&draw, {r.min_x, r.min_y}, {r.max_x, r.max_y}, kHoverOutline, 1,
                                1.0f, StrokeKind::Outside);
                }
            }
        }
    }
    // Separate from filling: highlights can be on while nothing is being filled, and the other way
    // round.
    if (!form.highlight) return;
    for (const forms::FormField& field : form.fields) {
        for (const forms::FieldWidget& widget : field.widgets) {
            if (!on_this_page(widget)) continue;
            const ViewRect r = widget_screen_rect(step.geometry, info, widget);
            if (overlay_rect_finite(r)) highlight_widget(draw, r, field);
        }
    }
}

}  // namespace ts::ui
