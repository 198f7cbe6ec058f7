#pragma once
// Where the page grid puts its cards: equal cards in rows, as many to a row
// as the width holds, sized by the grid's zoom. Everything is computed from
// a card's index, so a frame finds the cards in view without walking the
// document's pages.
#include <imgui.h>
#include <imgui_internal.h>

#include <cstddef>
#include <cstdint>
#include <utility>

namespace ts::ui {

inline constexpr float kGridZoomMin = 0.5f;
inline constexpr float kGridZoomMax = 3.0f;
// The side of the square a page's picture fits into at zoom 1.
inline constexpr float kGridPictureSide = 160.0f;
inline constexpr float kCardButtonSize = 26.0f;
inline constexpr float kCheckSide = 20.0f;
inline constexpr float kCheckInset = 8.0f;
inline constexpr float kCardButtonSpacing = 3.0f;

// The zoom limited to 50 to 300 %; a value that is not a number gives 100 %.
float clamp_grid_zoom(float zoom);

struct PageGridLayout {
    std::size_t count = 0;
    std::size_t columns = 1;
    float side = kGridPictureSide;  // the picture square of a card
    float card_width = 0;
    float card_height = 0;
    float gap = 0;   // between cards, both ways
    float left = 0;  // the first column's left edge from the grid's origin
    float top = 0;   // the first row's top edge from the grid's origin
    std::size_t rows() const { return columns == 0 ? 0 : (count + columns - 1) / columns; }
    float row_pitch() const { return card_height + gap; }
    float column_pitch() const { return card_width + gap; }
    // The grid's full height, its margin below the last row included.
    float height() const;
};

// The layout of `count` cards at `zoom` in a width of `available` points.
PageGridLayout page_grid_layout(std::size_t count, float zoom, float available);

// The card of index `index` on the screen, for the grid's origin.
ImRect card_rect(const PageGridLayout& layout, ImVec2 origin, std::size_t index);

// The first and one past the last card whose row reaches into [top, bottom]
// (grid space, from the origin).
std::pair<std::size_t, std::size_t> cards_in(const PageGridLayout& layout, float top, float bottom);

// The insertion index for a point in grid space: the row under it (the
// nearest at either end), then the gap between cards nearest to it, so that
// a point at or right of a card's centre inserts after it.
std::uint64_t grid_drop_index(const PageGridLayout& layout, ImVec2 point);

// The page's picture inside its card: the page (w × h points, each side at
// least 1) fitted into the picture square, centred in it.
ImRect card_picture_rect(const PageGridLayout& layout, const ImRect& card, float page_width,
                         float page_height);

// The selection check button: a square 8 points in from the card's top-left
// corner.
ImRect card_check_rect(const ImRect& card);

// The top-left corner of the card's button row, centred under its label.
ImVec2 card_buttons_origin(const ImRect& card);

// Where the card's label is centred.
ImVec2 card_label_centre(const PageGridLayout& layout, const ImRect& card);

}  // namespace ts::ui
