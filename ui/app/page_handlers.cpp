/*
 * Runs the page and bookmark commands: a constant table pairs each command id with a function that
 * takes the App and the target pages. Some handlers apply an edit straight away through
 * edit_scope, others request a dialog, start a file picker or switch the page tool. The target
 * list holds 0-based page indexes. Every handler returns true, also when it found no tab or no
 * page to act on.
 */
#include <algorithm>
#include <array>

#include "ui/app/app.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/app/dispatcher.hpp"
#include "ui/app/handlers.hpp"
#include "ui/dialogs/extract_dialog.hpp"
#include "ui/dialogs/rotate_dialog.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/page_clipboard.hpp"
#include "ui/files/insert_pages.hpp"
#include "ui/organize/page_operations.hpp"
#include "ui/panels/bookmark_edit.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

namespace edits = engine::edits;

bool organize(App& app, const TargetPages&) {
    DocumentTab* tab = active_document_tab(app.documents);
    if (!tab) return true;
    if (tab->page_grid) {
        tab->page_grid = false;
    } else {
        select_current_page(*tab);
    }
    return true;
}

// The kind is a template argument because a table entry takes no further parameters; each
// instantiation is a plain function with the handler's signature.
template <BookmarkOp::Kind Kind>
bool bookmark(App& app, const TargetPages&) {
    apply_bookmark_edit(edit_scope(app), app.panels, BookmarkOp{Kind, {}, {}});
    return true;
}

// Degrees is signed: the table uses 90 for one direction and -90 for the other.
template <std::int64_t Degrees>
bool rotate(App& app, const TargetPages& pages) {
    apply_edit(edit_scope(app), edits::RotatePages{pages, Degrees});
    return true;
}

bool delete_pages(App& app, const TargetPages& pages) {
    apply_edit(edit_scope(app), edits::DeletePages{pages});
    return true;
}

bool duplicate(App& app, const TargetPages& pages) {
    apply_edit(edit_scope(app), edits::DuplicatePages{std::nullopt, pages});
    return true;
}

// Reversing fewer than two pages would change nothing, so an empty or single-page target stands
// for the whole document. With two or more targets, just those pages are passed on.
bool reverse(App& app, const TargetPages& pages) {
    if (pages.size() >= 2) {
        apply_edit(edit_scope(app), edits::ReversePages{pages});
        return true;
    }
    const DocumentTab* tab = active_document_tab(app.documents);
    if (!tab) return true;
    TargetPages every(tab->view.page_count);
    // For a document of 4 pages this yields 0, 1, 2, 3.
    for (std::uint64_t i = 0; i < every.size(); ++i) every[i] = i;
    apply_edit(edit_scope(app), edits::ReversePages{every});
    return true;
}

// Adds one blank page however many pages are targeted, placed by the last entry of the list: for
// targets 1 and 3 it is index 3 that counts.
bool insert_blank(App& app, const TargetPages& pages) {
    const DocumentTab* tab = active_document_tab(app.documents);
    if (!tab || pages.empty()) return true;
    const std::uint64_t last = pages.back();
    // The index must lie within both the view's page count and the tab's page list, since the list
    // is handed on together with it. Index 3 needs at least 4 in each; otherwise the command does
    // nothing.
    if (last >= tab->view.page_count || last >= tab->pages.size()) return true;
    apply_edit(edit_scope(app), blank_page_after(tab->pages, last));
    return true;
}

// The tool is switched and the hint shown even without an active tab; just the page grid needs
// one.
bool crop(App& app, const TargetPages&) {
    app.workspace.page_tool = PageTool::Crop;
    // The Organize panel offers it over the page grid, where a drag moves
    // pages: the rectangle is dragged on the pages themselves.
    if (DocumentTab* tab = active_document_tab(app.documents)) tab->page_grid = false;
    set_status_message(
        app.notice, "Drag a rectangle on a page to crop it; double-click a page for Set Page Boxes",
        {});
    return true;
}

bool page_boxes(App& app, const TargetPages&) {
    app.dialogs.dialog_states.page_boxes.boxes_loaded_kind = 5;
    app.requests.dialog = DialogKind{Dialog::PageBoxes, 0};
    return true;
}

bool insert_from_file(App& app, const TargetPages&) {
    pick_files_to_insert(app.transfers, app.notice, app.gui_context, app.documents);
    return true;
}

bool replace_from_file(App& app, const TargetPages&) {
    pick_replacement_pages(app.transfers, app.notice, app.gui_context, app.documents);
    return true;
}

// Turns a function that needs nothing but the App into a handler, by taking it as a template
// argument.
template <auto Operation>
bool call(App& app, const TargetPages&) {
    Operation(app);
    return true;
}

bool rotate_dialog(App& app, const TargetPages&) {
    open_rotate_pages_dialog(app.documents, app.dialogs, app.requests);
    return true;
}

bool extract(App& app, const TargetPages&) {
    open_extract_pages_dialog(app.documents, app.dialogs, app.requests);
    return true;
}

bool split(App& app, const TargetPages&) {
    app.requests.dialog = DialogKind{Dialog::Split, 0};
    return true;
}

bool number_pages(App& app, const TargetPages& pages) {
    // The dialog counts pages from 1, so targets 2, 3, 4 prefill the range 3 to 5. Without a tab
    // or targets the fields keep their earlier values, and the dialog is requested all the same.
    if (active_document_tab(app.documents) && !pages.empty()) {
        app.dialogs.dialog_states.number_pages.first_page = pages.front() + 1;
        app.dialogs.dialog_states.number_pages.last_page = pages.back() + 1;
    }
    app.requests.dialog = DialogKind{Dialog::NumberPages, 0};
    return true;
}

template <bool Cut>
bool copy_pages(App& app, const TargetPages&) {
    // The target pages are not passed on; copy_or_cut_pages gets just the edit scope and whether
    // to cut.
    copy_or_cut_pages(edit_scope(app), Cut);
    return true;
}

bool paste(App& app, const TargetPages&) {
    paste_pages(edit_scope(app));
    return true;
}

constexpr auto kHandlers = std::to_array<Handler>({
    {"page.organize", organize},
    {"bookmark.add", bookmark<BookmarkOp::Kind::NewBookmark>},
    {"bookmark.from_structure", bookmark<BookmarkOp::Kind::FromStructure>},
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

// The span stays valid for the whole run, because the table it views has static storage.
std::span<const Handler> page_handlers() { return kHandlers; }

}  // namespace ts::ui
