/*
 * Paints three kinds of marks on one page: comparison tints, then the flash frame, then signature
 * badges, so later marks lie over earlier ones. Each takes its rectangle from PDF space through
 * to_page_fraction and is widened or outlined in screen units. Only the flash has a lifetime: it
 * is stored with start time zero, stamped when its page is first painted, and removed by the first
 * paint after its fade. Signature records are filtered before they are mapped, so the drawing code
 * sees only coordinates that fit a float.
 */
#include "ui/canvas/page_marks.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "ui/canvas/page_painting.hpp"
#include "ui/canvas/page_steps.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/theme/icons.hpp"
#include "ui/toolkit/painter.hpp"

namespace ts::ui {

namespace {

constexpr float kCompareGrowth = 1.5f;
constexpr float kCompareFactor = 0.28f;
constexpr float kFlashGrowth = 4.0f;
constexpr float kFlashWidth = 2.5f;
constexpr float kBadgeWidth = 1.5f;
constexpr float kBadgeTipReach = 2.0f;

ImVec2 lo(const ViewRect& r) { return {r.min_x, r.min_y}; }
ImVec2 hi(const ViewRect& r) { return {r.max_x, r.max_y}; }

std::string_view status_label(SignatureStatus status) {
    switch (status) {
        case SignatureStatus::Valid:
            return "Signature is valid";
        case SignatureStatus::Invalid:
            return "Signature is invalid";
        default:
            return "Signature validity is unknown";
    }
}

// The badges are narrowed to float before mapping, and converting a double outside float's range
// is undefined. FLT_MAX itself is refused too.
bool usable_coordinate(double v) { return std::isfinite(v) && std::abs(v) < double(FLT_MAX); }

// The pointer refers into the inputs' own page list; an index past its end gives null, and the
// step then paints nothing.
const PageInfo* page_info(const PagePaintInputs& in, std::uint64_t page) {
    return page < in.pages.size() ? &in.pages[page] : nullptr;
}

void compare_marks(PageStepContext& step, ImDrawList& draw, const PageInfo& info) {
    for (const CompareMark& mark : step.inputs.area.overlays.compare_marks) {
        if (mark.page != step.page) continue;
        const ViewRect r = to_page_fraction(step.geometry, info, mark.rect).grown(kCompareGrowth);
        // Alpha is scaled along with the colour channels, which keeps a premultiplied colour
        // premultiplied.
        fill_rect(&draw, lo(r), hi(r), to_imgui(scale(mark.colour, kCompareFactor)), 2);
    }
}

void flash_frame(PageStepContext& step, ImDrawList& draw, const PageInfo& info) {
    PagePaintInputs& in = step.inputs;
    std::optional<FlashMark>& flash = in.area.overlays.flash_mark;
    if (!flash || flash->page != step.page) return;
    const double now = in.area.overlays.pointer.now;
    // Zero stands for "not painted yet", so a jump to a page still out of view loses none of its
    // fade while the view gets there.
    if (flash->start_time == 0.0) flash->start_time = now;
    const std::optional<Color32> colour = flash_colour(now - flash->start_time);
    if (!colour) {
        // Dropping the mark also ends the repaint requests below, which are made only while a
        // colour is left.
        flash.reset();
        return;
    }
    const ViewRect r = to_page_fraction(step.geometry, info, flash->rect).grown(kFlashGrowth);
    stroke_rect(&draw, lo(r), hi(r), to_imgui(*colour), 3, kFlashWidth, StrokeKind::Outside);
    // The colour changes with time alone, without any input, so each painted step of the fade has
    // to ask for the next frame.
    in.area.repaint_wanted = true;
}

void badges(PageStepContext& step, ImDrawList& draw, const PageInfo& info) {
    PagePaintInputs& in = step.inputs;
    const std::optional<ViewPoint> pointer = in.area.overlays.pointer.latest;
    for (const SignatureBadge& badge : signature_badges(in.tools.signatures, step.page)) {
        const std::array<float, 4> rect{float(badge.rect[0]), float(badge.rect[1]),
                                        float(badge.rect[2]), float(badge.rect[3])};
        const ViewRect r = to_page_fraction(step.geometry, info, rect);
        const Color32 colour = status_colour(badge.status);
        stroke_rect(&draw, lo(r), hi(r), to_imgui(colour), 2, kBadgeWidth, StrokeKind::Outside);
        const std::optional<float> side = badge_icon_side(r.width(), r.height());
        // A field too small for an icon keeps its frame but gets no tooltip either, as the tip
        // belongs to the icon's square.
        if (!side) continue;
        const ViewPoint c = r.centre();
        const ViewRect square{c.x - *side / 2, c.y - *side / 2, c.x + *side / 2, c.y + *side / 2};
        icon_image(ImRect(lo(square), hi(square)), status_icon(badge.status), 0.64f * *side,
                   colour);
        // The hit area is the icon square plus 2 on each side, not the field. Where icons overlap,
        // the last badge's label replaces the earlier ones.
        if (pointer && square.grown(kBadgeTipReach).contains(*pointer))
            in.area.tooltip_slot = std::string(tr(badge.label));
    }
}

}  // namespace

std::optional<Color32> flash_colour(double elapsed) {
    // Written as a negation so that a NaN counts as faded out.
    if (!(elapsed < kFlashSeconds)) return std::nullopt;
    // Halfway, at 0.8 s, this is 127.5, truncated to 127; red is then 198 * 127 / 255 = 98.6,
    // rounded to 99. The upper clamp matters for a negative elapsed time, which stays at full
    // alpha.
    const double alpha = std::clamp((kFlashSeconds - elapsed) / kFlashSeconds * 255.0, 0.0, 255.0);
    const auto a = static_cast<std::uint8_t>(alpha);
    const auto times = [a](std::uint8_t c) {
        return static_cast<std::uint8_t>(std::lround(c * (a / 255.0)));
    };
    return Color32{times(kFlashColour.r), times(kFlashColour.g), times(kFlashColour.b), a};
}

void flash_jump_target(PageOverlayState& overlays, std::uint64_t page,
                       const std::array<float, 4>& rect) {
    // There is one flash at a time: a new jump replaces a frame still fading, on whichever page it
    // was.
    overlays.flash_mark = FlashMark{rect, page, 0.0};
}

std::vector<SignatureBadge> signature_badges(std::span<const SignatureMark> marks,
                                             std::uint64_t page) {
    std::vector<SignatureBadge> out;
    for (const SignatureMark& mark : marks) {
        // One unusable coordinate drops the whole record.
        if (!mark.is_signed || mark.page != page || !mark.validated ||
            !std::all_of(mark.rect.begin(), mark.rect.end(), usable_coordinate))
            continue;
        // The label views a string literal, so it stays valid however long the badge is kept.
        out.push_back({status_label(mark.status), mark.rect, mark.status});
    }
    return out;
}

std::string_view status_icon(SignatureStatus status) {
    switch (status) {
        case SignatureStatus::Valid:
            return "circle-check";
        case SignatureStatus::Invalid:
            return "circle-x";
        default:
            return "triangle-alert";
    }
}

Color32 status_colour(SignatureStatus status) {
    switch (status) {
        case SignatureStatus::Valid:
            return {45, 157, 120, 255};
        case SignatureStatus::Invalid:
            return {215, 55, 63, 255};
        default:
            return {230, 134, 25, 255};
    }
}

std::optional<float> badge_icon_side(float width, float height) {
    if (!(width >= 4 && height >= 4)) return std::nullopt;
    // The lower bound wins on small fields: 10 by 10 would give 8 but gets 24, so the icon reaches
    // beyond the field.
    return std::clamp(0.8f * std::min(width, height), 24.0f, 192.0f);
}

void page_marks_step(PageStepContext& step) {
    const PageInfo* info = page_info(step.inputs, step.page);
    if (!info) return;
    ImDrawList& draw = *ImGui::GetWindowDrawList();
    compare_marks(step, draw, *info);
    flash_frame(step, draw, *info);
    badges(step, draw, *info);
}

}  // namespace ts::ui
