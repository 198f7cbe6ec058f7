#pragma once
// What the link tool's drags and double-clicks on a page open.
#include "ui/canvas/page_tool_state.hpp"

namespace ts::ui {

struct App;

// A new link's area opens "Create Link"; a change opens "Link Properties"
// for the topmost link of the active document under the point, and
// nothing where no link is.
void take_link_tool_request(App& app, const LinkToolRequest& request);

}  // namespace ts::ui
