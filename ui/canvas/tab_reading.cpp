/*
 * Gathers in one pass what a tab needs from its session, then moves it into a new tab, so the
 * second step reads no document.
 */
#include "ui/canvas/tab_reading.hpp"

#include <utility>

#include "engine/web_links.hpp"
#include "ui/canvas/view_session_areas.hpp"

namespace ts::ui {

TabReading read_tab(engine::Session& session) {
    TabReading reading;
    reading.pages = session_pages(session);
    if (session.document) reading.initial_view = organize::read_initial_view(*session.document);
    // Built from the pages just read, as the threads below are from the records.
    reading.view_session = view_session_of(reading.pages, session.structure.inspected);
    reading.comment_records = session_comment_records(session);
    reading.comment_threads = index_comment_threads(reading.comment_records);
    // Called for its effect on the session; the result is not needed here.
    engine::session_links(session);
    return reading;
}

DocumentTab new_tab_from_reading(DocumentId id, TabReading reading, const ViewDefaults& defaults,
                                 std::uint64_t edit_count) {
    // The initial view is not carried into the tab.
    DocumentTab tab = new_tab(id, std::move(reading.pages), defaults);
    tab.view_session = std::move(reading.view_session);
    tab.view_session_edit = edit_count;
    tab.comment_reading.records = std::move(reading.comment_records);
    tab.comment_reading.threads = std::move(reading.comment_threads);
    tab.comment_reading.records_edit = edit_count;
    return tab;
}

}  // namespace ts::ui
