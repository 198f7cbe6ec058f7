#pragma once
// What a new tab reads of its session before it is first drawn: the pages
// as the view knows them, the document's initial view, the link and comment
// areas its overlays paint and the comment records its tools look up. On a
// large document that is a read of every page's annotations, so the open
// worker does it before it hands the session over: neither the frame that
// adds the tab nor the frames after it read the document again.
#include <cstdint>
#include <vector>

#include "annot/comment_list.hpp"
#include "engine/engine.hpp"
#include "organize/initial_view.hpp"
#include "ui/canvas/comment_threads.hpp"
#include "ui/canvas/page_info.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/canvas/view_session.hpp"

namespace ts::ui {

struct TabReading {
    std::vector<PageInfo> pages;
    organize::InitialView initial_view;  // all none without an editable document
    ViewSession view_session;            // of `pages`
    std::vector<annot::CommentRecord> comment_records;
    CommentThreads comment_threads;  // of `comment_records`
};

// Reads the tab's views of the session, and fills the session's own list of
// its links, which the page tools look up.
TabReading read_tab(engine::Session& session);

// A tab on page 0 showing what was read, its records taken as those of the
// session at `edit_count`: what changed the count since the reading (the
// reading colours, a made document's first change) left the document's
// pages and annotations as they were.
DocumentTab new_tab_from_reading(DocumentId id, TabReading reading, const ViewDefaults& defaults,
                                 std::uint64_t edit_count);

}  // namespace ts::ui
