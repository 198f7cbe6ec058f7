#pragma once
// The built-in stamps of the tools pane: three groups of full-width rows,
// each with a small coloured preview of its stamp; a row selects the stamp
// tool with that stamp.
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "ui/toolkit/color.hpp"
#include "ui/toolkit/response.hpp"

namespace ts::ui {

struct StampPaletteScope;
struct Workspace;

enum class StampGroup : std::uint8_t { StandardBusiness, SignHere, Dynamic };

struct StandardStamp {
    std::string_view name;  // shown as written, never translated
    StampGroup group;
    Color32 color;
};

// Index = the stamp kind (0 to 21).
std::span<const StandardStamp> standard_stamps();

inline constexpr float kStampRowHeight = 38.0f;

// The preview box of a row: 8 in from its left, 5 down, at most 200 wide.
ImRect stamp_preview_box(const ImRect& row);

// The name as it fits the preview box of that width; empty when not even
// "…" fits.
std::string stamp_name_text(std::uint8_t kind, float box_width);

// One row of the list, in the full available width.
Response stamp_row(Workspace& workspace, std::uint8_t kind);

// The three groups under their headings ("Dynamic", "Sign Here", "Standard
// Business"), then the rest of the stamp palette.
void standard_stamp_list(const StampPaletteScope& scope);

}  // namespace ts::ui
