#pragma once
// The entries of the Prepare Form menu's Align, Distribute and Same size
// submenus: each one arranges the selected field widgets relative to the
// primary one.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "engine/document_edit.hpp"
#include "engine/engine.hpp"
#include "ui/canvas/selected_widget.hpp"

namespace ts::ui {

struct ArrangeEntry {
    std::string_view label;
    std::uint8_t operation;
};

inline constexpr std::array<ArrangeEntry, 6> kAlignEntries{{{"Left", 0},
                                                            {"Right", 1},
                                                            {"Top", 2},
                                                            {"Bottom", 3},
                                                            {"Center vertically", 5},
                                                            {"Center horizontally", 4}}};
inline constexpr std::array<ArrangeEntry, 2> kDistributeEntries{
    {{"Horizontally", 6}, {"Vertically", 7}}};
inline constexpr std::array<ArrangeEntry, 3> kSameSizeEntries{
    {{"Height", 9}, {"Width", 8}, {"Both", 10}}};

// What an entry works on.
struct ArrangeEntryContext {
    bool enabled = false;  // the document may be changed
    std::optional<engine::DocumentEdit>& pending_edit;
    const engine::Session* session = nullptr;
    std::span<const SelectedWidget> selection;  // the primary widget first
};

// One entry, disabled without `enabled`; a click replaces the pending edit
// with the arrangement (emptying it when there is none) and closes the menu.
void translated_check_menu_item(const ArrangeEntryContext& context, std::uint8_t operation,
                                std::string_view label);

}  // namespace ts::ui
