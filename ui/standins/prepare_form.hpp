#pragma once
// Stand-in for the Prepare Form tool's arrangement of selected field
// widgets until that tool lands: no widget is found, so nothing is
// arranged.
#include <cstdint>
#include <optional>
#include <span>

#include "engine/document_edit.hpp"
#include "engine/engine.hpp"
#include "ui/canvas/selected_widget.hpp"

namespace ts::ui {

// The edit that aligns, distributes or sizes the widgets (the primary one
// first) by the operation code 0 to 10; none when the fields are gone.
std::optional<engine::DocumentEdit> arrange_fields_command(const engine::Session* session,
                                                           std::span<const SelectedWidget> widgets,
                                                           std::uint8_t operation);

}  // namespace ts::ui
