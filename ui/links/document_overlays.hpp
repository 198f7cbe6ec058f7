#pragma once
// The document view's side of the page overlays: what it hands them each
// frame from the workspace, the comment tools and the session, and what it
// does with their outputs (the tooltip of the page area, a followed link).
#include <vector>

#include "engine/engine.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/canvas/page_overlays.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/comments/tool_state.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

// Reads the session's links and comments into the tab once per edit.
void refresh_view_session(DocumentTab& tab, const engine::Session& session);

// The overlays' inputs for the tab; links are not followed while `modal`;
// `signatures` holds the session's signature records for the frame.
PageToolInputs page_tool_inputs(const Workspace& workspace, const CommentToolState& comment_tools,
                                bool modal, const DocumentTab& tab, const engine::Session* session,
                                std::vector<SignatureMark>& signatures);

// Shows the frame's hover tip and performs a followed link.
void take_page_overlay_outputs(const AreaScope& scope, DocumentTab& tab);

}  // namespace ts::ui
