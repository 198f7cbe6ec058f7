// The handlers of the tool commands that still run over the App: importing
// and exporting comment and form data, the forms' commands and page-content
// editing (the protect and other tools are beside it).
#include "ui/app/tool_handlers.hpp"

#include <algorithm>
#include <array>

#include "engine/session_queries.hpp"
#include "ui/app/app.hpp"
#include "ui/app/export_actions.hpp"
#include "ui/app/image_picks.hpp"
#include "ui/app/workspace_mode.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/side_panels.hpp"
#include "ui/chrome/view_operations.hpp"
#include "ui/commands/dispatcher.hpp"
#include "ui/commands/handlers.hpp"
#include "ui/dialogs/property_outcomes.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/js_ui/script_requests.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

// ---- Comments ----

bool import_data(App& app, const TargetPages&) {
    pick_data_to_import(app);
    return true;
}

template <bool Comments>
bool export_data(App& app, const TargetPages&) {
    export_comment_or_form_data(app, Comments, !Comments);
    return true;
}

// ---- Forms ----

bool detect_fields(App& app, const TargetPages&) {
    detect_form_fields_command(edit_scope(app));
    return true;
}

bool merge_data(App& app, const TargetPages&) {
    pick_data_files_to_merge(app);
    return true;
}

bool flatten_fields(App& app, const TargetPages&) {
    // What was typed goes in before the fields turn into page content.
    if (commit_pending_text_edit(edit_scope(app)))
        apply_edit(edit_scope(app), engine::edits::Flatten{false, true});
    return true;
}

bool prepare_form(App& app, const TargetPages&) {
    open_tools_pane(app, "form");
    show_side_panel(app.workspace, kFieldsPanel);
    const engine::Session* session = active_session(app.documents);
    if (session && session->document && session->form_fields->empty()) {
        detect_form_fields_command(edit_scope(app));
    }
    return true;
}

template <std::uint8_t Order>
bool tab_order(App& app, const TargetPages&) {
    engine::Pages pages;
    if (active_session(app.documents)) {
        const DocumentTab* tab = active_document_tab(app.documents);
        for (std::uint64_t page = 0; page < tab->pages.size(); ++page) pages.push_back(page);
    }
    apply_edit(edit_scope(app), engine::edits::SetPagesTabOrder{std::move(pages), Order});
    return true;
}

bool field_properties(App& app, const TargetPages&) {
    DocumentTab* tab = active_document_tab(app.documents);
    if (tab && tab->prepare.selected) {
        open_field_properties(app.documents, app.dialogs, app.requests, app.notice, tab->prepare.selected->field,
                              tab->prepare.selected->widget);
    }
    return true;
}

// ---- Page content ----

template <PageToolKind Tool>
bool content_tool(App& app, const TargetPages&) {
    app.workspace.page_tool = PageTool{Tool, 0, 0};
    open_tools_pane(app, "edit");
    return true;
}

bool link_tool(App& app, const TargetPages&) {
    app.workspace.page_tool = PageTool::Link;
    set_status_message(app.notice,
                       "Drag a rectangle to create a link; double-click a link to edit it", {});
    return true;
}

bool add_image(App& app, const TargetPages&) {
    pick_image_to_add(app);
    return true;
}

template <std::uint8_t Kind, bool Update>
bool marks_dialog(App& app, const TargetPages&) {
    app.dialogs.tool_dialogs.marks.update = Update;
    app.requests.dialog = DialogKind{Dialog::Marks, Kind};
    return true;
}

template <std::uint8_t Kind>
bool remove_marks(App& app, const TargetPages&) {
    apply_edit(edit_scope(app), engine::edits::RemoveDecoration{Kind});
    return true;
}

bool bates(App& app, const TargetPages&) {
    MarksDialogState& marks = app.dialogs.tool_dialogs.marks;
    marks.update = false;
    HeaderFooterState& state = marks.header_footer;
    const bool has_bates = std::ranges::any_of(state.texts, [](const std::string& text) {
        return text.find("<<Bates") != std::string::npos;
    });
    if (!has_bates) state.texts[kRightFooterBox] = "<<Bates Number#6#1##>>";
    state.target_box = kRightFooterBox;
    app.requests.dialog = DialogKind{Dialog::Marks, 0};
    return true;
}

constexpr auto kHandlers = std::to_array<Handler>({
    {"comment.import", import_data},
    {"comment.export", export_data<true>},
    {"form.import_data", import_data},
    {"form.export_data", export_data<false>},
    {"form.detect", detect_fields},
    {"form.merge_data", merge_data},
    {"form.flatten", flatten_fields},
    {"form.prepare", prepare_form},
    {"form.tab_order.row", tab_order<0>},
    {"form.tab_order.column", tab_order<1>},
    {"form.tab_order.structure", tab_order<2>},
    {"form.field.properties", field_properties},
    {"edit.text", content_tool<PageToolKind::AddText>},
    {"edit.edit_text", content_tool<PageToolKind::EditText>},
    {"edit.link", link_tool},
    {"edit.image", add_image},
    {"edit.header_footer", marks_dialog<0, false>},
    {"edit.header_footer.update", marks_dialog<0, true>},
    {"edit.watermark", marks_dialog<1, false>},
    {"edit.watermark.update", marks_dialog<1, true>},
    {"edit.background", marks_dialog<2, false>},
    {"edit.background.update", marks_dialog<2, true>},
    {"edit.header_footer.remove", remove_marks<0>},
    {"edit.watermark.remove", remove_marks<1>},
    {"edit.background.remove", remove_marks<2>},
    {"edit.bates", bates},
});

}  // namespace

std::span<const Handler> tool_handlers() { return kHandlers; }

}  // namespace ts::ui
