#pragma once
// Opening a revision of the active document.
#include <cstdint>
#include <optional>

#include "engine/engine.hpp"
#include "ui/canvas/document_tab.hpp"

namespace ts::ui {

struct App;

// Opens revision `revision` (from 1) of the active document in a new tab.
void open_revision(App& app, std::uint64_t revision);

}  // namespace ts::ui
