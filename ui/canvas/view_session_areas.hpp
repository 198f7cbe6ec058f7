#pragma once
// The view's followable links and comment areas, read from the engine's
// summary of the document.
#include <vector>

#include "inspect/summary.hpp"
#include "ui/canvas/view_session.hpp"

namespace ts::ui {

// A destination's view as the document view takes it; an unrecognised view
// shows the page as it is.
Destination destination_of(const inspect::DestinationView& view);

// The link annotations in the summary's order, each with what it does.
std::vector<LinkArea> link_areas_of(const inspect::StructureSummary& summary);

// The comments in the summary's order.
std::vector<CommentArea> comment_areas_of(const inspect::StructureSummary& summary);

// The view's session of those pages, with the summary's links and comments
// indexed by page.
ViewSession view_session_of(std::vector<PageInfo> pages, const inspect::StructureSummary& summary);

}  // namespace ts::ui
