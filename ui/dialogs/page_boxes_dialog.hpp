#pragma once
// The Set Page Boxes dialog: the margins of one box inside the MediaBox of
// the current page, in the chosen unit, the pages to change, and a small
// picture of the page with the box inset. OK only records the choice.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "organize/page_boxes.hpp"
#include "ui/dialogs/dialog_settings.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

// Points to the unit: in, mm, cm, pt.
double unit_factor(std::uint8_t unit);

// How far a margin field moves per point of drag: 0.01 for inches and
// centimetres, 0.5 for millimetres and points.
double unit_drag_step(std::uint8_t unit);

// "All", "Current page (n)" and "From" first "to" last, one below the other.
// Outside a range the number fields show 1 and the page count; they stay
// editable, and an edit (or "From") makes the choice the range from the
// smaller to the larger number. `choice`: 0 all, 1 current page, 2 range.
void page_range_choice(std::uint8_t& choice, std::uint64_t& from, std::uint64_t& to,
                       std::uint64_t current_page, std::uint64_t page_count);

// A margin typed in the unit, in points: never negative, 0 for a value
// that is not a number.
double margin_in_points(double shown, std::uint8_t unit);

// The margins of `kind` (organize::BoxKind) from the MediaBox, each at
// least 0 and rounded to two decimals; all 0 for the MediaBox itself.
std::array<double, 4> box_margins(const organize::PageBoxes& boxes, std::uint8_t kind);

// Loads the margins when the dialog was just opened (taking the unit
// preference), the box kind changed or the current page moved.
void reload_box_margins(PageBoxesDialogState& state, std::uint8_t unit_preference,
                        std::uint64_t current_page, const std::vector<organize::PageBoxes>& boxes);

// The preview's page and box rectangles inside its 200 × 200 square at
// `origin`; the box is absent when the margins meet or cross.
struct BoxPreview {
    std::array<float, 4> page;  // x0, y0, x1, y1 on screen, y downwards
    std::optional<std::array<float, 4>> box;
};
BoxPreview box_preview(const organize::PageBoxes& boxes, const std::array<double, 4>& margins,
                       float origin_x, float origin_y);

void page_boxes_body(PageBoxesDialogState& state, std::uint8_t unit_preference,
                     std::uint64_t current_page, const std::vector<organize::PageBoxes>& boxes,
                     DialogFrame& frame, const ThemePalette& palette);

// The dialog over the active document; OK sets the chosen box of the
// chosen pages.
std::span<const DialogEntry<PageBoxesDialogState>> page_boxes_dialogs();

}  // namespace ts::ui
