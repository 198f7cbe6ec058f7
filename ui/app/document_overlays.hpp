#pragma once
// The document view's side of the page overlays: what it hands them each
// frame from the App and the session, and what it does with their outputs
// (the tooltip of the page area, a followed link).
#include <vector>

#include "engine/engine.hpp"
#include "ui/canvas/page_overlays.hpp"
#include "ui/canvas/tab_state.hpp"

namespace ts::ui {

struct App;

// Reads the session's links and comments into the tab once per edit.
void refresh_view_session(DocumentTab& tab, const engine::Session& session);

// The overlays' inputs for the tab; `signatures` holds the session's
// signature records for the frame.
PageToolInputs page_tool_inputs(const App& app, const DocumentTab& tab,
                                const engine::Session* session,
                                std::vector<SignatureMark>& signatures);

// Shows the frame's hover tip and performs a followed link.
void take_page_overlay_outputs(App& app, DocumentTab& tab);

}  // namespace ts::ui
