#pragma once
// The Layers tab: one row per optional-content group with an eye icon; a
// click asks for the layer's visibility to flip. Visibility belongs to the
// view: nothing is written into the document.
#include <optional>
#include <span>

#include "inspect/summary.hpp"
#include "ui/panels/inspector_requests.hpp"

namespace ts::ui {

void show_layers_tab(const ThemePalette& palette, std::span<const inspect::LayerEntry> layers,
                     std::optional<LayerSlot>& request);

}  // namespace ts::ui
