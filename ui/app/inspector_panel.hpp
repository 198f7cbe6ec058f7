#pragma once
// The inspector panel over the program: it draws the inspector's frame for
// the active document, then carries out the requests its tabs raised, in a
// fixed order, over the areas they reach.
#include "ui/panels/inspector_frame.hpp"
#include "ui/panels/inspector_requests.hpp"

namespace ts::ui {

struct App;

// Nothing without an active tab, a chosen side panel or the tab's session.
void show_inspector_panel(App& app);

// Carries out the requests raised for the document's tab: closing the panel,
// the edit, field properties, the command, accessibility, comparison and
// signature requests, what the document view left in the tab, the bookmark,
// attachment, layer and navigation requests. A request for a tab or
// document that has gone, or for an index out of range, is skipped.
void carry_out_inspector_requests(App& app, DocumentId document, InspectorRequests requests);

}  // namespace ts::ui
