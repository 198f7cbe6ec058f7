#pragma once
// The entries of the Prepare Form menu's Align, Distribute and Same size
// submenus: each one arranges the selected field widgets relative to the
// primary one.
#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "engine/document_edit.hpp"
#include "forms/field_model.hpp"
#include "ui/prepare/arrange_fields.hpp"
#include "ui/prepare/prepare_state.hpp"

namespace ts::ui {

struct ArrangeEntry {
    std::string_view label;
    ArrangeOp operation;
};

inline constexpr std::array<ArrangeEntry, 6> kAlignEntries{
    {{"Left", ArrangeOp::AlignLeft},
     {"Right", ArrangeOp::AlignRight},
     {"Top", ArrangeOp::AlignTop},
     {"Bottom", ArrangeOp::AlignBottom},
     {"Center vertically", ArrangeOp::CenterVertically},
     {"Center horizontally", ArrangeOp::CenterHorizontally}}};
inline constexpr std::array<ArrangeEntry, 2> kDistributeEntries{
    {{"Horizontally", ArrangeOp::DistributeHorizontally},
     {"Vertically", ArrangeOp::DistributeVertically}}};
inline constexpr std::array<ArrangeEntry, 3> kSameSizeEntries{{{"Height", ArrangeOp::SameHeight},
                                                               {"Width", ArrangeOp::SameWidth},
                                                               {"Both", ArrangeOp::SameSize}}};

// What an entry works on.
struct ArrangeEntryContext {
    bool enabled = false;  // the document may be changed
    std::optional<engine::DocumentEdit>& pending_edit;
    std::span<const forms::FormField> fields;  // the document's current list
    const PrepareState& selection;
};

// One entry, disabled without `enabled`; a click replaces the pending edit
// with the arrangement (emptying it when there is none) and closes the menu.
void translated_check_menu_item(const ArrangeEntryContext& context, ArrangeOp operation,
                                std::string_view label);

}  // namespace ts::ui
