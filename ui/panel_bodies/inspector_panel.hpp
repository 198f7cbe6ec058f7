#pragma once
// The inspector panel over the areas: it draws the inspector's frame for
// the active document, then carries out the requests its tabs raised, in a
// fixed order, over the areas they reach. The commands the requests chose
// are handed back, for the caller to explain once the requests are done.
#include <string>
#include <vector>

#include "ui/panels/inspector_frame.hpp"
#include "ui/panels/inspector_requests.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

struct CommentToolState;
struct CompareRuns;
struct Panels;
struct SignState;

// The commands a panel's clicks chose, in the order chosen.
using PanelCommands = std::vector<std::string>;

// The areas' records the inspector's requests reach besides the scope.
struct InspectorRecords {
    Panels& panels;
    CompareRuns& compare;
    SignState& sign;
    CommentToolState& comment_tools;
    bool palette_open = false;  // the command palette covers the panel
};

// Nothing without an active tab, a chosen side panel or the tab's session.
PanelCommands show_inspector_panel(const InspectorRecords& records, const AreaScope& scope);

// Carries out the requests raised for the document's tab: closing the panel,
// the edit, field properties, the command, accessibility, comparison and
// signature requests, what the document view left in the tab, the bookmark,
// attachment, layer and navigation requests. A request for a tab or
// document that has gone, or for an index out of range, is skipped.
PanelCommands carry_out_inspector_requests(const InspectorRecords& records, const AreaScope& scope,
                                           DocumentId document, InspectorRequests requests);

}  // namespace ts::ui
