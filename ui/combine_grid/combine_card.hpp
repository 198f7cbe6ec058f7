#pragma once
// One card of the Combine grid: a whole file, or one page of an expanded
// file. It paints its page picture (or why there is none), its title
// lines, a button bar while the pointer is over it, its tooltip and
// context menu, starts drags and reports at most one change of the list.
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdint>
#include <optional>

#include "ui/combine_grid/card_text.hpp"
#include "ui/combine_grid/thumbnail_store.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

inline constexpr const char* kCardPayload = "combine-card";

struct CardInfo {
    CardKind kind = CardKind::File;
    std::uint64_t slot = 0;
    std::uint64_t page = 0;
    TakenPages taken = std::uint64_t{0};
    std::uint64_t position = 0;
    ImRect rect;
    std::uint64_t list_revision = 0;
    ImVec2 thumb_box{132.0f, 172.0f};
    float pixels_per_point = 1.0f;
    bool selected = false;
    bool duplicate = false;
    // The unlock or unreadable-files prompt is shown: no hover bar, no tooltip.
    bool prompt_open = false;
};

// The toolkit's drag-and-drop payload while a card is dragged.
struct CardDragPayload {
    CardKind kind = CardKind::File;
    std::uint64_t entry_id = 0;
    std::uint64_t slot = 0;
    std::uint64_t list_revision = 0;
};

// Where the picture goes in the cell, and the pixel size and scale it is
// rendered at; a page without a usable size is laid out as 612 × 792.
struct CardPicture {
    ImRect rect;
    bool has_size = false;
    float width = 612.0f;  // page points
    float height = 792.0f;
    float scale = 0.0f;  // pixels per page point
    std::uint32_t pixel_width = 0;
    std::uint32_t pixel_height = 0;
};
CardPicture card_picture(const CardInfo& info, const CombineEntry& entry, std::uint64_t page);

// Rounded up to a multiple of 16, at least 16; saturates.
std::uint32_t round_up_to_16(double pixels);

struct CardResult {
    std::optional<CombineAction> action;
    ImGuiID id = 0;
    bool has_focus = false;
};
CardResult combine_card(const CardInfo& info, const ThemePalette& palette, CombineEntry& entry,
                        ThumbnailStore& store, bool in_view);

// The context menu's entries: the buttons last first, then "Unlock…" for a
// locked file. The chosen entry's action goes into `slot`.
void card_context_menu(const std::vector<CardButton>& buttons, std::optional<CombineAction>& slot,
                       bool locked, const CardInfo& info, ImVec2 anchor);

}  // namespace ts::ui
