/*
 * Computes the grid's geometry as plain arithmetic, with no drawing and no stored state.
 * page_grid_layout comes first and fills in the sizes, gap and margins that the functions taking a
 * layout read. card_rect turns an index into a screen rectangle, from which the picture, check,
 * button and label positions follow. cards_in and grid_drop_index go the other way, from grid
 * space to card indexes.
 */
#include "ui/organize/page_grid_layout.hpp"

#include <algorithm>
#include <cmath>

namespace ts::ui {

namespace {

constexpr float kGridMargin = 20.0f;
constexpr float kCardGap = 16.0f;
constexpr float kCardPadding = 10.0f;
constexpr float kLabelHeight = 18.0f;
constexpr float kLabelGap = 4.0f;

// Gives 84. At zoom 0.5 the picture is only 80 wide, so there this row sets the card's width.
float button_row_width() { return 3 * kCardButtonSize + 2 * kCardButtonSpacing; }

}  // namespace

float clamp_grid_zoom(float zoom) {
    // Has to precede std::clamp, which hands a NaN back unchanged. Infinity gives 1 as well, not
    // the maximum.
    if (!std::isfinite(zoom)) return 1.0f;
    return std::clamp(zoom, kGridZoomMin, kGridZoomMax);
}

float PageGridLayout::height() const {
    const std::size_t n = rows();
    if (n == 0) return 2 * kGridMargin;
    // Each pitch includes a gap, so the one after the last row comes off: 3 rows at zoom 1 give 20
    // + 3 * 248 - 16 + 20 = 768.
    return top + static_cast<float>(n) * row_pitch() - gap + kGridMargin;
}

PageGridLayout page_grid_layout(std::size_t count, float zoom, float available) {
    PageGridLayout layout;
    layout.count = count;
    layout.side = std::round(kGridPictureSide * clamp_grid_zoom(zoom));
    // The button row must fit under the smallest picture.
    layout.card_width = std::max(layout.side, button_row_width()) + 2 * kCardPadding;
    layout.card_height = kCardPadding + layout.side + kLabelGap + kLabelHeight + kLabelGap +
                         kCardButtonSize + kCardPadding;
    layout.gap = kCardGap;
    const float room = std::isfinite(available) ? available - 2 * kGridMargin : 0.0f;
    // The added gap makes up for the last column having none. Width 1000 at zoom 1 gives (960 +
    // 16) / 196, about 4.98, so 4 columns, 768 used and left at 116.
    const float fit = std::floor((room + layout.gap) / layout.column_pitch());
    // At least one column, however narrow the room, because card_rect divides by this number.
    layout.columns = static_cast<std::size_t>(std::max(1.0f, fit));
    const float used = static_cast<float>(layout.columns) * layout.column_pitch() - layout.gap;
    layout.left = std::max(kGridMargin, (std::max(available, 0.0f) - used) / 2);
    layout.top = kGridMargin;
    return layout;
}

ImRect card_rect(const PageGridLayout& layout, ImVec2 origin, std::size_t index) {
    const float x =
        origin.x + layout.left + static_cast<float>(index % layout.columns) * layout.column_pitch();
    const float y =
        origin.y + layout.top + static_cast<float>(index / layout.columns) * layout.row_pitch();
    return ImRect(ImVec2(x, y), ImVec2(x + layout.card_width, y + layout.card_height));
}

std::pair<std::size_t, std::size_t> cards_in(const PageGridLayout& layout, float top,
                                             float bottom) {
    const std::size_t rows = layout.rows();
    if (rows == 0 || bottom < layout.top) return {0, 0};
    const float pitch = layout.row_pitch();
    // With the gap added, a row that ends exactly at top is passed over: at zoom 1 row 0 ends at
    // 252, and (252 - 20 + 16) / 248 is 1.
    const float first = std::floor((top - layout.top + layout.gap) / pitch);
    const float last = std::floor((bottom - layout.top) / pitch);
    const auto first_row = static_cast<std::size_t>(std::max(0.0f, first));
    if (first_row >= rows) return {layout.count, layout.count};
    const std::size_t end_row = std::min(rows, static_cast<std::size_t>(std::max(0.0f, last)) + 1);
    return {std::min(layout.count, first_row * layout.columns),
            std::min(layout.count, end_row * layout.columns)};
}

std::uint64_t grid_drop_index(const PageGridLayout& layout, ImVec2 point) {
    const std::size_t rows = layout.rows();
    if (rows == 0) return 0;
    const float row_at = std::floor((point.y - layout.top + layout.gap / 2) / layout.row_pitch());
    const auto row =
        static_cast<std::size_t>(std::clamp(row_at, 0.0f, static_cast<float>(rows - 1)));
    const float across = (point.x - layout.left + layout.gap / 2) / layout.column_pitch();
    const float column = std::floor(across);
    // At zoom 1 a card's centre is 90 from its left edge: (90 + 8) / 196 is 0.5, which already
    // picks the slot after it.
    const float slot = column + (across - column >= 0.5f ? 1.0f : 0.0f);
    const auto in_row =
        static_cast<std::size_t>(std::clamp(slot, 0.0f, static_cast<float>(layout.columns)));
    // The slot past the last column is the index that starts the next row. In a short last row the
    // count caps it: with 10 cards in 4 columns, 8 + 4 becomes 10.
    return std::min<std::uint64_t>(layout.count, row * layout.columns + in_row);
}

ImRect card_picture_rect(const PageGridLayout& layout, const ImRect& card, float page_width,
                         float page_height) {
    const float w = std::isfinite(page_width) ? std::max(page_width, 1.0f) : 1.0f;
    const float h = std::isfinite(page_height) ? std::max(page_height, 1.0f) : 1.0f;
    const float scale = layout.side / std::max(w, h);
    // A page of 1 by 1000 would round to a width of 0, hence the minimum of 1. At side 160 a page
    // of 612 by 792 becomes 124 by 160.
    const ImVec2 size(std::max(1.0f, std::round(w * scale)), std::max(1.0f, std::round(h * scale)));
    const ImVec2 square(card.GetCenter().x - layout.side / 2, card.Min.y + kCardPadding);
    const ImVec2 min(std::round(square.x + (layout.side - size.x) / 2),
                     std::round(square.y + (layout.side - size.y) / 2));
    return ImRect(min, ImVec2(min.x + size.x, min.y + size.y));
}

ImRect card_check_rect(const ImRect& card) {
    const ImVec2 min(card.Min.x + kCheckInset, card.Min.y + kCheckInset);
    return ImRect(min, ImVec2(min.x + kCheckSide, min.y + kCheckSide));
}

ImVec2 card_buttons_origin(const ImRect& card) {
    return ImVec2(std::round(card.GetCenter().x - button_row_width() / 2),
                  card.Max.y - kCardPadding - kCardButtonSize);
}

ImVec2 card_label_centre(const PageGridLayout& layout, const ImRect& card) {
    return ImVec2(card.GetCenter().x,
                  card.Min.y + kCardPadding + layout.side + kLabelGap + kLabelHeight / 2);
}

}  // namespace ts::ui
