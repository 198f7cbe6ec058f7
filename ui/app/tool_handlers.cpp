// The handlers of the tool commands: comments, forms, Fill & Sign and
// page-content editing (the protect and other tools are beside it).
#include "ui/app/tool_handlers.hpp"

#include <algorithm>
#include <array>

#include "base/log.hpp"
#include "engine/render_settings.hpp"
#include "engine/session_queries.hpp"
#include "ui/app/app.hpp"
#include "ui/app/export_actions.hpp"
#include "ui/app/image_picks.hpp"
#include "ui/app/measure_commands.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/canvas/side_panels.hpp"
#include "ui/chrome/view_operations.hpp"
#include "ui/chrome/workspace_mode.hpp"
#include "ui/commands/dispatcher.hpp"
#include "ui/commands/handlers.hpp"
#include "ui/comments/measure_tool.hpp"
#include "ui/comments/text_markups.hpp"
#include "ui/comments/tool_commands.hpp"
#include "ui/dialogs/property_outcomes.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/fill_sign/fill_sign_state.hpp"
#include "ui/forms/tool_commands.hpp"
#include "ui/i18n/labels.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/js_ui/script_requests.hpp"
#include "ui/prepare/form_tools.hpp"
#include "ui/sign_ui/signature_capture_area.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

// The selection's page and quadrilaterals, taken off the tab; none without one.
std::optional<std::pair<std::uint64_t, std::vector<Quad>>> take_selection(App& app) {
    DocumentTab* tab = active_document_tab(app.documents);
    // Both are needed: the tab holds the selection, and the session shows that a document stands
    // behind it.
    if (!tab || !active_session(app.documents)) return std::nullopt;
    auto selection = selection_quads(*tab, tab->pages);
    // Cleared only when quadrilaterals were found. Once taken, the same selection cannot be marked
    // a second time by choosing another tool.
    if (selection) tab->view.text_selection.reset();
    return selection;
}

// The tool is remembered as its group's current one and becomes the page tool. For a text markup,
// text that is already selected is marked at once, and the tool stays chosen for further use.
void choose_comment_tool(App& app, std::uint8_t tool) {
    app.comment_tools.group_tools[comment_tool_group(tool)] = tool;
    app.workspace.page_tool = comment_page_tool(tool);
    // The comments panel opens only into an empty side, so it never replaces another panel, and it
    // stays away while comments_panel_closed is set.
    if (app.workspace.side_panel == kNoSidePanel && !app.workspace.comments_panel_closed) {
        show_side_panel(app.workspace, kCommentsPanel);
    }
    if (!is_text_markup_tool(static_cast<CommentKind>(tool))) return;
    auto selection = take_selection(app);
    if (!selection) return;
    apply_edit(edit_scope(app),
               text_markup_edit(selection->first, std::move(selection->second),
                                static_cast<CommentKind>(tool), app.comment_tools));
}

// `kind` indexes kFormFieldKindNames, so it must be a real field kind. run_tool_command filters
// out FormTool::None before the call.
void choose_form_field_tool(App& app, std::uint8_t kind) {
    app.workspace.page_tool = PageTool{PageToolKind::FormField, kind, 0};
    open_tools_pane(area_scope(app), "form");
    if (DocumentTab* tab = active_document_tab(app.documents)) tab->field_draft.reset();
    // The name lands in the middle of a sentence, so it is lowered by the rules of the current
    // language after translation.
    const std::string name = lower_for_language(tr(kFormFieldKindNames[kind]));
    set_status_message(app.notice, "Click on the page to add a {tool}, or drag to set its size",
                       {{"tool", name}});
}

void choose_fill_sign_tool(App& app, std::uint8_t tool) {
    app.workspace.page_tool = PageTool{PageToolKind::FillSign, tool, 0};
    // The tool is set first, even when there is no saved graphic to place. In that case the
    // capture opens empty, for initials or a signature according to the tool.
    if ((tool == kFillSignSignature && !app.user_settings.signature) ||
        (tool == kFillSignInitials && !app.user_settings.initials)) {
        open_signature_capture(app.fill_sign, area_scope(app), tool == kFillSignInitials,
                               std::nullopt);
    }
}

// ---- Comments ----

bool stamp(App& app, const TargetPages&) {
    open_tools_pane(area_scope(app), "stamp");
    return true;
}

// The one flag fills both fields of the edit, so exactly one kind is flattened: true gives {true,
// false} for comments, false gives {false, true} for form fields.
template <bool Comments>
bool flatten(App& app, const TargetPages&) {
    apply_edit(edit_scope(app), engine::edits::Flatten{Comments, !Comments});
    return true;
}

bool import_data(App& app, const TargetPages&) {
    pick_data_to_import(app);
    return true;
}

// As with flatten, the flag and its opposite are passed together, so a command exports either
// comments or form data and not both.
template <bool Comments>
bool export_data(App& app, const TargetPages&) {
    export_comment_or_form_data(app, Comments, !Comments);
    return true;
}

bool hide_comments(App& app, const TargetPages&) {
    DocumentTab* tab = active_document_tab(app.documents);
    const engine::Session* session = active_session(app.documents);
    if (!tab || !session) return true;
    // A toggle based on the session's own option: hidden comments are shown, shown ones hidden.
    // Page images are dropped only when the engine call returns true, so a call that returns false
    // costs no redraw.
    const bool hidden = session->render_options.hide_comments;
    if (engine::set_comments_hidden(app.documents.engine, tab->document_id, !hidden)) {
        invalidate_page_images(*tab);
    }
    return true;
}

// This only records which dialog is wanted; nothing is run until the user answers it.
template <Dialog Kind>
bool open_dialog(App& app, const TargetPages&) {
    app.requests.dialog = DialogKind{Kind, 0};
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

// If the pending text cannot be committed, the flatten is skipped, since fields turned into page
// content could no longer take it. The command counts as handled either way.
bool flatten_fields(App& app, const TargetPages&) {
    // What was typed goes in before the fields turn into page content.
    if (commit_pending_text_edit(edit_scope(app)))
        apply_edit(edit_scope(app), engine::edits::Flatten{false, true});
    return true;
}

bool prepare_form(App& app, const TargetPages&) {
    open_tools_pane(area_scope(app), "form");
    show_side_panel(app.workspace, kFieldsPanel);
    const engine::Session* session = active_session(app.documents);
    // Detection starts only while the document has no fields, so running the command again on a
    // prepared form does not detect on top of the existing ones. The document is tested before
    // form_fields is followed.
    if (session && session->document && session->form_fields->empty()) {
        detect_form_fields_command(edit_scope(app));
    }
    return true;
}

template <std::uint8_t Order>
bool tab_order(App& app, const TargetPages&) {
    // The order applies to the whole document, so every page index is listed: three pages give 0,
    // 1, 2. Without a session the list stays empty.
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
    // With no field selected the command does nothing but still reports itself handled.
    if (tab && tab->prepare.selected) {
        open_field_properties(app.documents, app.dialogs, app.requests, app.notice, tab->prepare.selected->field,
                              tab->prepare.selected->widget);
    }
    return true;
}

// ---- Fill & Sign ----

template <bool Initials>
bool change_graphic(App& app, const TargetPages&) {
    // The saved graphic is handed to the capture here, while choose_fill_sign_tool passes none
    // because it opens the capture only when nothing is saved.
    open_signature_capture(app.fill_sign, area_scope(app), Initials,
                           Initials ? app.user_settings.initials : app.user_settings.signature);
    return true;
}

template <bool Initials>
bool remove_graphic(App& app, const TargetPages&) {
    (Initials ? app.user_settings.initials : app.user_settings.signature).reset();
    // Once the setting is empty, choosing the matching tool opens the capture again, as
    // choose_fill_sign_tool tests this same value.
    return true;
}

// ---- Page content ----

template <PageToolKind Tool>
bool content_tool(App& app, const TargetPages&) {
    // The edit pane picks its sections by the page tool, so the two are set together.
    app.workspace.page_tool = PageTool{Tool, 0, 0};
    open_tools_pane(area_scope(app), "edit");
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

// Kind is 0 for header and footer, 1 for watermark and 2 for background, the same numbers
// remove_marks passes on.
template <std::uint8_t Kind, bool Update>
bool marks_dialog(App& app, const TargetPages&) {
    // Written for both values of Update, so a flag left by an earlier update command cannot leak
    // into a plain add.
    app.dialogs.tool_dialogs.marks.update = Update;
    app.requests.dialog = DialogKind{Dialog::Marks, Kind};
    return true;
}

template <std::uint8_t Kind>
bool remove_marks(App& app, const TargetPages&) {
    apply_edit(edit_scope(app), engine::edits::RemoveDecoration{Kind});
    return true;
}

// Opens the same dialog as the header and footer command, with a Bates number already filled in.
bool bates(App& app, const TargetPages&) {
    MarksDialogState& marks = app.dialogs.tool_dialogs.marks;
    marks.update = false;
    HeaderFooterState& state = marks.header_footer;
    // Only the start of the token is searched for, so a number with other digits or another start
    // value is found too. A token in any box is enough to leave all the texts as the user set
    // them.
    const bool has_bates = std::ranges::any_of(state.texts, [](const std::string& text) {
        return text.find("<<Bates") != std::string::npos;
    });
    // Without a token, whatever the right footer box held is replaced. The box also becomes the
    // target below, even when the token was found elsewhere.
    if (!has_bates) state.texts[kRightFooterBox] = "<<Bates Number#6#1##>>";
    state.target_box = kRightFooterBox;
    app.requests.dialog = DialogKind{Dialog::Marks, 0};
    return true;
}

// Ids map to plain functions, and template arguments give commands that differ by a flag or number
// their own entry. The two import commands share one function. Comment, form field, Fill & Sign
// and measure tools are matched by run_tool_command instead and have no entry here.
constexpr auto kHandlers = std::to_array<Handler>({
    {"comment.stamp", stamp},
    {"comment.flatten", flatten<true>},
    {"comment.import", import_data},
    {"comment.export", export_data<true>},
    {"comment.hide_all", hide_comments},
    {"comment.summarize", open_dialog<Dialog::SummarizeComments>},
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
    {"sign.fill.signature.change", change_graphic<false>},
    {"sign.fill.initials.change", change_graphic<true>},
    {"sign.fill.signature.remove", remove_graphic<false>},
    {"sign.fill.initials.remove", remove_graphic<true>},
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

// The table has static storage, so the span stays valid for the whole program.
std::span<const Handler> tool_handlers() { return kHandlers; }

// Tries the tool families in turn, and the first match takes the command. False means that no
// family knows the id, so the caller can look elsewhere.
bool run_tool_command(App& app, std::string_view id) {
    // The prefix alone decides: an id starting with "measure." returns true whatever
    // run_measure_command makes of it.
    if (id.starts_with("measure.")) {
        run_measure_command(app, id);
        return true;
    }
    if (const auto tool = comment_tool_for_command(id)) {
        choose_comment_tool(app, *tool);
        return true;
    }
    // This lookup answers FormTool::None for no match, where its neighbours return an empty
    // optional, so it needs an explicit comparison.
    if (const FormTool tool = form_tool_from_command_id(id); tool != FormTool::None) {
        choose_form_field_tool(app, static_cast<std::uint8_t>(tool));
        return true;
    }
    if (const auto tool = fill_sign_tool_from_command_id(id)) {
        choose_fill_sign_tool(app, static_cast<std::uint8_t>(*tool));
        return true;
    }
    return false;
}

}  // namespace ts::ui
