#pragma once
// The content of the command palette window: the search field, one row per
// entry, and "No matching tools" when there is none.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "ui/commands/command_palette.hpp"
#include "ui/toolkit/color.hpp"

namespace ts::ui {

struct PaletteColours {
    Color32 text;
    Color32 secondary;
    Color32 weak;
    Color32 icon;
};

inline constexpr float kPaletteWidth = 560.0f;
inline constexpr float kPaletteRowHeight = 36.0f;

// The room of a row's hint: 42 % of the row, at most 220 points.
float palette_hint_room(float row_width);
// The label's room beside a hint of `hint_width` (never negative).
float palette_label_room(float row_width, float hint_width);

// The search field bound to `query`; Enter picks the selected entry.
void palette_search_row(const PaletteColours& colours, std::string& query,
                        const std::vector<PaletteEntry>& entries, std::size_t selected,
                        std::optional<PalettePick>& pick);

// Draws the list; a click or Enter fills `pick` (a click wins).
void palette_list(const PaletteColours& colours, std::string& query,
                  const std::vector<PaletteEntry>& entries, std::size_t selected,
                  std::optional<PalettePick>& pick);

}  // namespace ts::ui
