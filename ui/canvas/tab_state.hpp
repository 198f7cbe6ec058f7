#pragma once
// One document tab: the document it shows, its view state, what it keeps of
// the rendered pages, and the per-frame records the drawing resets.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/document_edit.hpp"
#include "engine/engine.hpp"
#include "ui/canvas/comment_reading.hpp"
#include "ui/canvas/comment_selection.hpp"
#include "ui/canvas/field_draft.hpp"
#include "ui/canvas/page_caches.hpp"
#include "ui/canvas/page_info.hpp"
#include "ui/canvas/page_tool_state.hpp"
#include "ui/canvas/page_view_area.hpp"
#include "ui/canvas/tab_tool_records.hpp"
#include "ui/canvas/view_session.hpp"
#include "ui/canvas/view_state.hpp"

namespace ts::ui {

using DocumentId = engine::DocumentId;

// A Fill & Sign text being typed on a page: where its top-left corner goes
// (page space), its font size, and whether its editor is still to take the
// keyboard.
struct FillSignInput {
    std::string text;
    std::uint64_t page = 0;
    std::array<double, 2> position{0, 0};
    double font_size = 12;
    bool focus_requested = false;
};

// A page command waiting for the next frame: its code (0 to 12), its page
// argument, its flag (cut, clockwise) and, for code 12, a command id.
struct QueuedTabAction {
    std::uint8_t code = 0;
    std::uint64_t argument = 0;
    bool flag = false;
    std::string command;
    friend bool operator==(const QueuedTabAction&, const QueuedTabAction&) = default;
};

// A tab showing an earlier state of another document: one of its revisions
// (by number) or the version a signature covers (the signature's revision),
// with the file name of the document it was cut from.
struct TabSnapshot {
    bool revision = false;
    std::uint64_t number = 0;
    std::string source_name;
    friend bool operator==(const TabSnapshot&, const TabSnapshot&) = default;
};

struct DocumentTab {
    DocumentId document_id = 0;
    std::optional<TabSnapshot> snapshot;  // none for an ordinary tab
    std::uint64_t open_job = 0;           // the open-worker job that made it; 0 for other tabs
    std::vector<PageInfo> pages;
    ViewState view;
    PageCaches caches;
    PageViewFrame frame;  // the page area's layout and paint of the last frame
    bool drawn = false;   // the page area was drawn this frame
    // The tab takes the pointer: the active tab of a focused window without
    // a prompt or the palette over it. Set before each frame's drawing.
    bool takes_input = true;
    bool page_grid = false;
    bool changed_on_disk = false;
    std::optional<FillSignInput> fill_sign_input;
    bool advanced_search = false;           // the find bar searches in the side panel
    std::optional<FieldDraft> field_draft;  // a form text field being typed into
    std::optional<FieldDraft> last_committed_draft;
    std::string page_input_text;  // the page-number field of the view bar
    // Per-frame rendering records, reset at the start of every drawn frame.
    std::vector<std::size_t> thumbnail_demand;
    bool document_changed = false;

    // Page selection, the information banner and what the view reports.
    std::set<std::uint64_t> selected_pages;
    std::optional<std::uint64_t> selection_anchor;  // Shift-click ranges start here
    // The pages the Pages tab is dragging.
    std::optional<std::vector<std::uint64_t>> dragged_pages;
    std::optional<std::uint64_t> page_grid_target;   // the grid scrolls to it once
    std::optional<std::uint64_t> show_page_request;  // brought into view on the next drawing
    ViewPoint scroll_offset;                         // of the page area after drawing
    bool search_in_panel = false;                    // the Search tab shows the search
    bool highlight_fields = false;
    bool banner_dismissed = false;
    std::uint64_t banner_details_shown = 0;  // times the repair details were opened
    // Dropped pages: the zone that takes them, the position remembered per
    // source (0 page organizing, 1 drop zone), the position of the insertion
    // under way.
    std::optional<ViewRect> page_drop_zone;
    std::array<std::optional<std::uint64_t>, 2> drop_positions;
    std::optional<std::uint64_t> pending_insert_position;
    // The document's links and comments as the page overlays read them,
    // with the edit count they were read at.
    ViewSession view_session;
    std::optional<std::uint64_t> view_session_edit;
    // Set by launch options and tool commands: the document view's notice
    // hidden and the page grid's zoom.
    bool notice_hidden = false;
    bool scripts_off_notice_shown = false;  // the scripts' time-out notice, once per tab
    float grid_zoom = 1.0f;
    std::optional<float> grid_zoom_pending;  // taken by the page grid's next frame
    // Set when a reload rewrote page_input_text; the view bar clears it and
    // selects the new text while its field has the keyboard.
    bool page_text_reset = false;
    // The page tools: the edit made on the pages for the view to apply after
    // painting, and what the tools keep between frames.
    std::optional<engine::DocumentEdit> pending_edit;
    std::optional<QueuedTabAction> queued_action;
    PageToolState page_tools;
    // The document's comments as the overlays, the panels and the comment
    // tools read them.
    CommentReading comment_reading;
    // The selected comment and the card in edit mode, which the page, the
    // edit path and the Comments panel share.
    CommentSelection comment_selection;
    // The records the areas' tools keep for this tab, each declared by its
    // area (see tab_tool_records.hpp).
    TabToolRecords tool_records;
};

// The record of the given type that an area keeps for the tab: made on the
// first use; read through a const tab, an empty one until then.
template <class Record>
Record& tool_record(DocumentTab& tab) {
    return tab.tool_records.get<Record>();
}
template <class Record>
const Record& tool_record(const DocumentTab& tab) {
    return tab.tool_records.get<Record>();
}

// A tab on page 0 of the document with the given pages.
DocumentTab new_tab(DocumentId id, std::vector<PageInfo> pages, const ViewDefaults& defaults);

// The pages of an engine session as the view knows them.
std::vector<PageInfo> session_pages(const engine::Session& session);

}  // namespace ts::ui
