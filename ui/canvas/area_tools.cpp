/*
 * Turns clicks and drags on a page into edits and requests kept for the tab.
 * placement_and_area_drags takes the pointer facts and passes them to the handler of the active
 * tool; a waiting attachment is served whatever the tool is. Placing clicks fill pending_edit and
 * set click_consumed, while drags live in area_drag or sign_drag across frames and end as
 * area_result or sign_area. Points go from the screen to page units and on to PDF space, and
 * rectangles are sorted again after conversion because a turned page can swap their corners.
 */
#include "ui/canvas/area_tools.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "annot/stamps.hpp"
#include "ui/canvas/attachment_edit.hpp"
#include "ui/canvas/page_geometry.hpp"
#include "ui/canvas/page_painting.hpp"
#include "ui/canvas/page_point.hpp"
#include "ui/canvas/pointer_facts.hpp"
#include "ui/toolkit/painter.hpp"
#include "ui/toolkit/pointer.hpp"

namespace ts::ui {

namespace {

constexpr ImU32 kDragStroke = IM_COL32(20, 115, 230, 255);
constexpr ImU32 kSignFill = IM_COL32(2, 13, 25, 28);  // the blue at alpha 28, premultiplied
// Stamps 17 to 21, both ends included, carry a by-line; stamp_edit leaves it unset for the others.
constexpr std::uint8_t kFirstDynamicStamp = 17;
constexpr std::uint8_t kLastDynamicStamp = 21;

constexpr std::array<double, 3> kGreen{0.13, 0.55, 0.13};
constexpr std::array<double, 3> kBlue{0.1, 0.1, 0.8};
constexpr std::array<double, 3> kOrange{0.7, 0.3, 0.1};
constexpr std::array<double, 3> kLightBlue{0.05, 0.35, 0.85};
// Indexed by standard stamp, 0 to 20. stamp_colour answers a larger index with kOrange.
constexpr std::array<std::array<double, 3>, 21> kStampColours{
    kGreen,  kGreen,     kBlue,      kOrange, kGreen, kOrange, kOrange,
    kOrange, kBlue,      kBlue,      kOrange, kBlue,  kGreen,  kLightBlue,
    kBlue,   kLightBlue, kLightBlue, kGreen,  kBlue,  kGreen,  kGreen};

bool finite(ViewPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }
bool finite(const ViewRect& r) {
    return finite(ViewPoint{r.min_x, r.min_y}) && finite(ViewPoint{r.max_x, r.max_y});
}
bool finite(PdfPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Where the pointer is, when it is known and a number.
bool usable(const PointerFacts& f) { return f.known && finite(f.position); }

ViewRect units_rect(const PageGeometry& geometry, const ViewRect& screen) {
    // In a turned view the screen's upper left corner can be another corner in page units, so
    // minima and maxima are taken afresh. Otherwise a width or height could be negative.
    const ViewPoint a = screen_to_page_units(geometry, {screen.min_x, screen.min_y});
    const ViewPoint b = screen_to_page_units(geometry, {screen.max_x, screen.max_y});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void stroke_drag(const ViewRect& r) {
    stroke_rect(ImGui::GetWindowDrawList(), {r.min_x, r.min_y}, {r.max_x, r.max_y}, kDragStroke, 0,
                1.0f, StrokeKind::Middle);
}

void crosshair_over(bool over_page) {
    if (over_page) set_pointer_shape(ImGui::GetCurrentContext(), PointerShape::Crosshair);
}

// Whether this frame's click places something on the page under the pointer.
bool placing_click(const PageStepContext& step, const PointerFacts& f, bool over_page) {
    // Runs before the click test, so the crosshair shows while the pointer merely rests over the
    // page.
    crosshair_over(over_page);
    // The page index check is what lets the callers use inputs.pages[step.page] afterwards.
    return f.primary_click && over_page && step.page < step.inputs.pages.size();
}

void place_stamp(PageStepContext& step, const PointerFacts& f, bool over_page) {
    AreaToolInputs& tools = *step.inputs.area_tools;
    if (!placing_click(step, f, over_page)) return;
    const ViewPoint click = screen_to_page_units(step.geometry, f.position);
    // Comes before the size lookup, which takes the same index. A click refused here is not
    // consumed.
    if (!finite(click) || tools.tool.sub >= annot::kStandardStampCount) return;
    tools.pending_edit =
        stamp_edit(step.geometry, step.inputs.pages[step.page], step.page, click, tools.tool.sub,
                   annot::standard_stamp_size(tools.tool.sub), tools.author, tools.stamp_name_line);
    tools.click_consumed = true;
}

// The attachment leaves the tab with its click, so it is placed once.
void place_attachment(PageStepContext& step, const PointerFacts& f, bool over_page) {
    AreaToolInputs& tools = *step.inputs.area_tools;
    if (!placing_click(step, f, over_page)) return;
    const PdfPoint at =
        screen_to_page_point(step.geometry, step.inputs.pages, step.page, f.position);
    // Returns before the attachment is touched, so a click without a usable point leaves it
    // waiting.
    if (!finite(at)) return;
    const PendingAttachment attachment = std::move(*tools.state.pending_attachment);
    // Moving the value out leaves the optional engaged. Without this reset the next click would
    // place the moved-from attachment.
    tools.state.pending_attachment.reset();
    tools.pending_edit = attach_file_edit(attachment, tools.author, step.page, at.x, at.y);
    tools.click_consumed = true;
}

// The picture is centred on the click; the engine gives it its natural
// size, turned with the page.
void place_custom_stamp(PageStepContext& step, const PointerFacts& f, bool over_page) {
    // custom_stamp is dereferenced below without a test, so it must not be null;
    // placement_and_area_drags checks that before calling.
    AreaToolInputs& tools = *step.inputs.area_tools;
    if (!placing_click(step, f, over_page)) return;
    const PdfPoint at =
        screen_to_page_point(step.geometry, step.inputs.pages, step.page, f.position);
    if (!finite(at)) return;
    tools.pending_edit = custom_stamp_edit(*tools.custom_stamp, tools.author, step.page, at);
    tools.click_consumed = true;
}

void drag_area(PageStepContext& step, const PointerFacts& f, bool over_page) {
    PageToolState& state = step.inputs.area_tools->state;
    const ViewRect& page_rect = step.geometry.rect;
    crosshair_over(over_page);
    // The press point decides which page owns the drag. A press in the gap between pages starts
    // none, even if the pointer then moves onto a page.
    if (f.drag_started && page_rect.contains(f.press_origin))
        state.area_drag = {true, step.page, f.press_origin};
    if (state.area_drag.active && state.area_drag.page == step.page) {
        const ViewRect r = clamped_drag_rect(state.area_drag.start, f.position, page_rect);
        if (f.dragging && usable(f)) stroke_drag(r);
        if (f.drag_stopped) {
            // The drag ends even when the pointer is unknown at the release; only the result is
            // dropped then.
            state.area_drag.active = false;
            // Testing r alone would not do: std::min(50, NaN) and std::max(50, NaN) both return
            // 50, so an unknown end could pass as a finite rectangle at the start point.
            if (usable(f) && finite(r))
                state.area_result = AreaResult{r, step.page, units_rect(step.geometry, r)};
        }
        // Keeps the frame that ends a drag from also being handled as a click below.
        return;
    }
    // A click without a drag gives a rectangle whose corners coincide, with width and height 0.
    if (f.primary_click && over_page && usable(f)) {
        const ViewRect point{f.position.x, f.position.y, f.position.x, f.position.y};
        state.area_result = AreaResult{point, step.page, units_rect(step.geometry, point)};
    }
}

void drag_sign_area(PageStepContext& step, const PointerFacts& f) {
    PageToolState& state = step.inputs.area_tools->state;
    const ViewRect& page_rect = step.geometry.rect;
    if (f.drag_started && page_rect.contains(f.press_origin))
        state.sign_drag = {true, step.page, f.press_origin};
    if (!state.sign_drag.active || state.sign_drag.page != step.page) return;
    const ViewRect r = clamped_drag_rect(state.sign_drag.start, f.position, page_rect);
    if (f.dragging && usable(f)) {
        fill_rect(ImGui::GetWindowDrawList(), {r.min_x, r.min_y}, {r.max_x, r.max_y}, kSignFill, 0);
        stroke_drag(r);
    }
    if (!f.drag_stopped) return;
    // Cleared before the checks, so a refused rectangle does not leave the drag running. A drag of
    // 7.9 by 20 points is refused and sign_area keeps its earlier value; 8 by 8 passes.
    state.sign_drag.active = false;
    if (!usable(f) || !finite(r) || r.width() < kMinSignSide || r.height() < kMinSignSide ||
        step.page >= step.inputs.pages.size())
        return;
    const PageInfo& info = step.inputs.pages[step.page];
    const ViewRect units = units_rect(step.geometry, r);
    // The y axis turns over on the way to PDF space, so pdf_rect has to sort the corners: (50, 50)
    // to (58, 58) on an unturned page 300 high becomes 50, 242, 58, 250.
    const PdfPoint a = page_units_to_pdf(step.geometry, info, {units.min_x, units.min_y});
    const PdfPoint b = page_units_to_pdf(step.geometry, info, {units.max_x, units.max_y});
    state.sign_area = SignArea{step.page, pdf_rect(a, b)};
}

}  // namespace

std::array<double, 3> stamp_colour(std::uint8_t index) {
    return index < kStampColours.size() ? kStampColours[index] : kOrange;
}

engine::DocumentEdit stamp_edit(const PageGeometry& geometry, const PageInfo& info,
                                std::uint64_t page, ViewPoint click, std::uint8_t index,
                                std::array<double, 2> size, std::string_view author,
                                std::string_view name_line) {
    // The size applies to the page as shown. 40 by 20 around (50, 40) spans (30, 30) to (70, 50)
    // in page units, and on a page with /Rotate 90 that covers 20 by 40 in PDF space.
    const float half_w = float(size[0] / 2), half_h = float(size[1] / 2);
    const PdfPoint a = page_units_to_pdf(geometry, info, {click.x - half_w, click.y - half_h});
    const PdfPoint b = page_units_to_pdf(geometry, info, {click.x + half_w, click.y + half_h});
    const std::array<double, 4> r = pdf_rect(a, b);
    annot::kinds::StandardStamp stamp{index, {r[0], r[1]}, {r[2], r[3]}, std::nullopt};
    if (index >= kFirstDynamicStamp && index <= kLastDynamicStamp)
        stamp.by_line = std::string(name_line);
    annot::NewComment spec;
    spec.colour = stamp_colour(index);
    spec.width = 2.0;
    spec.author = std::string(author);
    spec.kind = std::move(stamp);
    spec.page = page;
    return engine::DocumentEdit{engine::edits::AddComment{std::move(spec)}};
}

engine::DocumentEdit custom_stamp_edit(const CustomStamp& stamp, std::string_view author,
                                       std::uint64_t page, PdfPoint at) {
    engine::edits::AddStamp add;
    add.contents = stamp.name;
    // The picture's bytes are copied into a block the edit shares, so they do not depend on how
    // long the CustomStamp lives.
    add.picture = engine::PictureSource{stamp.file, std::make_shared<const cos::Bytes>(stamp.data),
                                        stamp.page};
    add.author = std::string(author);
    add.page = page;
    // Both corners are the same point: the rectangle tells the place and no size.
    add.rectangle = {at.x, at.y, at.x, at.y};
    return engine::DocumentEdit{std::move(add)};
}

ViewRect clamped_drag_rect(ViewPoint a, ViewPoint b, const ViewRect& page_rect) {
    // std::clamp requires the lower bound not to exceed the upper, so page_rect must have its
    // corners in order. A drag wholly beside the page collapses to zero width on its edge.
    auto x = [&](float v) { return std::clamp(v, page_rect.min_x, page_rect.max_x); };
    auto y = [&](float v) { return std::clamp(v, page_rect.min_y, page_rect.max_y); };
    return {x(std::min(a.x, b.x)), y(std::min(a.y, b.y)), x(std::max(a.x, b.x)),
            y(std::max(a.y, b.y))};
}

void placement_and_area_drags(PageStepContext& step) {
    PagePaintInputs& in = step.inputs;
    if (!in.area_tools || in.view_locked) return;
    AreaToolInputs& tools = *in.area_tools;
    const PointerFacts& f = pointer_facts(tools.state, in.view_rect);
    const bool over_page = f.over_area && step.geometry.rect.contains(f.position);
    if (tools.tool.kind == PageToolKind::Stamp && tools.placement_enabled)
        place_stamp(step, f, over_page);
    if (tools.tool.kind == PageToolKind::CustomStamp && tools.custom_stamp &&
        tools.placement_enabled)
        place_custom_stamp(step, f, over_page);
    if (tools.state.pending_attachment && tools.placement_enabled)
        place_attachment(step, f, over_page);
    // These drags and the sign drag do not look at placement_enabled; they leave a rectangle in
    // the state, not an edit.
    if (tools.tool == PageTool::MarqueeZoom || tools.tool == PageTool::Snapshot)
        drag_area(step, f, over_page);
    if (tools.tool.kind == PageToolKind::Sign) drag_sign_area(step, f);
}

}  // namespace ts::ui
