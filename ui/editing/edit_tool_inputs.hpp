#pragma once
// What the edit tool's page steps get besides the page painter's inputs:
// the tab they work in and its document's session.
#include "engine/engine.hpp"
#include "ui/canvas/tab_state.hpp"

namespace ts::ui {

struct EditToolInputs {
    DocumentTab& tab;
    const engine::Session& session;
};

}  // namespace ts::ui
