#pragma once
// The Combine list as a grid of cards in grid view: the cards of the rows
// near the visible band, the bands behind an expanded file's pages,
// dragging files and pages to new places, the toolbar's "Page size"
// control, and page-size changes that keep the card in view in place.
#include <cstdint>
#include <optional>
#include <vector>

#include "ui/canvas/page_mapping.hpp"
#include "ui/combine_grid/combine_card.hpp"
#include "ui/combine_grid/grid_geometry.hpp"
#include "ui/combine_grid/grid_state.hpp"
#include "ui/combine_ui/combine_frame.hpp"

namespace ts::ui {

// What the grid draws from in one frame, and what it reports back.
struct GridInputs {
    std::optional<CardDragPayload> drag;
    bool released = false;
    std::optional<ImVec2> pointer;
    ImRect visible;
    GridSizes sizes;
    const GridItems* items = nullptr;
    std::optional<std::uint64_t> reveal;
    std::vector<CombineEntry>* entries = nullptr;
    const std::vector<PageSelection>* taken = nullptr;
    const std::vector<bool>* selected = nullptr;
    const std::vector<bool>* duplicates = nullptr;
    const std::set<std::pair<std::uint64_t, std::uint64_t>>* selected_pages = nullptr;
    std::uint64_t list_revision = 0;
    bool prompt_open = false;  // the unlock or unreadable-files prompt
    float pixels_per_point = 1.0f;
    ThemePalette palette;
    ThumbnailStore* store = nullptr;
};
struct FocusedCard {
    ImGuiID id = 0;
    std::uint64_t entry_id = 0;
    std::uint64_t slot = 0;
};
struct GridOutputs {
    float available_width = 0.0f;
    std::uint64_t columns = 1;
    std::vector<Slot> slots;
    std::optional<CombineAction> action;
    std::optional<FocusedCard> focused;
};

// Draws into the scroll area's content; `viewport` is its visible part in
// content coordinates (top, bottom).
GridOutputs draw_page_grid(float viewport_top, float viewport_bottom, const GridInputs& inputs);

// "Smaller pages", the slider, its percentage and "Larger pages", laid out
// from the right-hand edge of the area it is drawn in.
void page_size_control(CombineFrame& frame, CombineGridState& grid);

// Ctrl with Plus, =, Minus or 0: the next page size up or down, or 100%.
// The presses are taken from the frame's keys, so nothing else acts on them.
void page_size_keys(CombineFrame& frame);

// The list area in grid view: the grid, then the page-size change.
void show_combine_grid(CombineFrame& frame, CombineGridState& grid);

}  // namespace ts::ui
