#pragma once
// The document view of a tab whose file was reloaded from disk.
#include "engine/engine.hpp"
#include "ui/canvas/tab_state.hpp"

namespace ts::ui {

// A fresh tab for the reloaded session, keeping where the user was and how
// the pages were shown.
void rebuild_tab_after_reload(DocumentTab& tab, const engine::Session& session);

}  // namespace ts::ui
