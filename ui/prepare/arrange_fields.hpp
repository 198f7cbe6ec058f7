#pragma once
// Aligning, distributing and sizing the selected widgets relative to the
// primary one, as one batch of field-property edits.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "engine/document_edit.hpp"
#include "forms/field_model.hpp"
#include "ui/prepare/prepare_state.hpp"

namespace ts::ui {

enum class ArrangeOp : std::uint8_t {
    AlignLeft = 0,
    AlignRight = 1,
    AlignTop = 2,
    AlignBottom = 3,
    CenterHorizontally = 4,
    CenterVertically = 5,
    DistributeHorizontally = 6,
    DistributeVertically = 7,
    SameWidth = 8,
    SameHeight = 9,
    SameSize = 10,
};

// "Align fields", "Distribute fields" or "Match field sizes".
std::string_view arrange_undo_label(ArrangeOp op);

// The batch moving the `others` (and, to distribute, the primary with
// them); none when the primary's widget is gone, no other widget is found,
// fewer than three widgets are distributed, or nothing would move.
std::optional<engine::DocumentEdit> arrange_fields_command(std::span<const forms::FormField> fields,
                                                           const SelectedWidget& primary,
                                                           std::span<const SelectedWidget> others,
                                                           ArrangeOp op);

}  // namespace ts::ui
