// The Page menu's commands: the page grid, turning, deleting, duplicating,
// reversing and inserting pages, the page dialogs, and the page clipboard.
#include <algorithm>
#include <array>

#include "ui/canvas/documents.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/dialogs/dialogs.hpp"
#include "ui/dialogs/extract_dialog.hpp"
#include "ui/dialogs/rotate_dialog.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/page_clipboard.hpp"
#include "ui/files/insert_pages.hpp"
#include "ui/organize/organize_area.hpp"
#include "ui/organize/page_action_buttons.hpp"
#include "ui/requests/requests.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

namespace edits = engine::edits;

// Leaves the page grid when it is showing, and otherwise passes the tab to select_current_page.
// Like every command here it returns true even when there was nothing to do, such as with no
// document open.
bool organize(OrganizeArea&, const AreaScope& scope, const TargetPages&) {
    DocumentTab* tab = active_document_tab(scope.documents);
    if (!tab) return true;
    if (tab->page_grid) {
        tab->page_grid = false;
    } else {
        select_current_page(*tab);
    }
    return true;
}

// The angle is a template argument so that each direction is a plain function of its own, which
// the command table can point to: 90 for one entry, -90 for the other.
template <std::int64_t Degrees>
bool rotate(OrganizeArea&, const AreaScope& scope, const TargetPages& pages) {
    apply_edit(scope.edit_scope(), edits::RotatePages{pages, Degrees});
    return true;
}

bool delete_pages(OrganizeArea&, const AreaScope& scope, const TargetPages& pages) {
    apply_edit(scope.edit_scope(), edits::DeletePages{pages});
    return true;
}

bool duplicate(OrganizeArea&, const AreaScope& scope, const TargetPages& pages) {
    apply_edit(scope.edit_scope(), edits::DuplicatePages{std::nullopt, pages});
    return true;
}

// Reversing fewer than two pages would change nothing, so the command then takes the whole
// document: in a five-page document with one target page, the list becomes 0, 1, 2, 3, 4.
bool reverse(OrganizeArea&, const AreaScope& scope, const TargetPages& pages) {
    if (pages.size() >= 2) {
        apply_edit(scope.edit_scope(), edits::ReversePages{pages});
        return true;
    }
    const DocumentTab* tab = active_document_tab(scope.documents);
    // Only the whole-document case needs the tab, for its page count.
    if (!tab) return true;
    TargetPages every(tab->view.page_count);
    for (std::uint64_t i = 0; i < every.size(); ++i) every[i] = i;
    apply_edit(scope.edit_scope(), edits::ReversePages{every});
    return true;
}

bool insert_blank(OrganizeArea&, const AreaScope& scope, const TargetPages& pages) {
    const DocumentTab* tab = active_document_tab(scope.documents);
    if (!tab || pages.empty()) return true;
    // The blank page goes after the last entry of the list, so targets 1 and 3 put it after index
    // 3.
    const std::uint64_t last = pages.back();
    // The index must lie within both the page count and the page list handed to blank_page_after;
    // with four pages, 3 is the highest accepted. Anything beyond that inserts nothing.
    if (last >= tab->view.page_count || last >= tab->pages.size()) return true;
    apply_edit(scope.edit_scope(), blank_page_after(tab->pages, last));
    return true;
}

bool crop(OrganizeArea&, const AreaScope& scope, const TargetPages&) {
    // The tool is set on the workspace, not on a tab, so it changes even when no document is open.
    scope.workspace.page_tool = PageTool::Crop;
    // The Organize panel offers it over the page grid, where a drag moves
    // pages: the rectangle is dragged on the pages themselves.
    if (DocumentTab* tab = active_document_tab(scope.documents)) tab->page_grid = false;
    set_status_message(
        scope.notice,
        "Drag a rectangle on a page to crop it; double-click a page for Set Page Boxes", {});
    return true;
}

bool page_boxes(OrganizeArea&, const AreaScope& scope, const TargetPages&) {
    scope.dialogs.dialog_states.page_boxes.boxes_loaded_kind = 5;
    // Commands only leave a request for a dialog. There is one slot, so a later request replaces
    // an earlier one.
    scope.requests.dialog = DialogKind{Dialog::PageBoxes, 0};
    return true;
}

bool insert_from_file(OrganizeArea&, const AreaScope& scope, const TargetPages&) {
    pick_files_to_insert(scope.transfers, scope.notice, scope.shell, scope.documents);
    return true;
}

bool replace_from_file(OrganizeArea&, const AreaScope& scope, const TargetPages&) {
    pick_replacement_pages(scope.transfers, scope.notice, scope.shell, scope.documents);
    return true;
}

bool rotate_dialog(OrganizeArea&, const AreaScope& scope, const TargetPages&) {
    open_rotate_pages_dialog(scope.documents, scope.dialogs, scope.requests);
    return true;
}

// The target pages are not passed on: run_extract_pages reads the tab's selection when the extract
// starts, so a selection changed before then is what counts.
bool extract(OrganizeArea&, const AreaScope& scope, const TargetPages&) {
    open_extract_pages_dialog(scope.documents, scope.dialogs, scope.requests);
    return true;
}

bool split(OrganizeArea&, const AreaScope& scope, const TargetPages&) {
    scope.requests.dialog = DialogKind{Dialog::Split, 0};
    return true;
}

bool number_pages(OrganizeArea&, const AreaScope& scope, const TargetPages& pages) {
    if (active_document_tab(scope.documents) && !pages.empty()) {
        // Prefills the range from the ends of the list, counting from 1: targets 2, 3 and 4 give 3
        // to 5. Gaps are lost, so targets 0 and 4 give 1 to 5. With no targets or no document the
        // dialog's earlier values stay, and it is still requested.
        scope.dialogs.dialog_states.number_pages.first_page = pages.front() + 1;
        scope.dialogs.dialog_states.number_pages.last_page = pages.back() + 1;
    }
    scope.requests.dialog = DialogKind{Dialog::NumberPages, 0};
    return true;
}

// Copy and cut differ only in this flag, fixed at compile time so that both fit the table. The
// target list is ignored, and copy_or_cut_pages gets only the edit scope.
template <bool Cut>
bool copy_pages(OrganizeArea&, const AreaScope& scope, const TargetPages&) {
    copy_or_cut_pages(scope.edit_scope(), Cut);
    return true;
}

bool paste(OrganizeArea&, const AreaScope& scope, const TargetPages&) {
    paste_pages(scope.edit_scope());
    return true;
}

// Ties each command's name to its function. All entries share one signature, which is why handlers
// take a target list even when they ignore it. The array's length is deduced, so a new command
// needs just its function and a row here.
constexpr auto kOrganizeCommands = std::to_array<AreaCommand<OrganizeArea>>({
    {"page.organize", organize},
    {"page.rotate", rotate<90>},
    {"page.rotate_ccw", rotate<-90>},
    {"page.delete", delete_pages},
    {"page.duplicate", duplicate},
    {"page.reverse", reverse},
    {"page.insert_blank", insert_blank},
    {"page.rotate_dialog", rotate_dialog},
    {"page.crop", crop},
    {"page.boxes", page_boxes},
    {"page.insert", insert_from_file},
    {"page.replace", replace_from_file},
    {"page.extract", extract},
    {"page.split", split},
    {"page.number", number_pages},
    {"page.copy", copy_pages<false>},
    {"page.cut", copy_pages<true>},
    {"page.paste", paste},
});

}  // namespace

// The span refers to a constant array with static lifetime, so callers may keep it as long as the
// program runs.
std::span<const AreaCommand<OrganizeArea>> organize_commands() { return kOrganizeCommands; }

}  // namespace ts::ui
