/*
 * Builds the JSON snapshot that "ui.state" answers with, reading a const App and the records it
 * holds. build_ui_state puts the object together: document_entries gives the tabs,
 * active_view_json the tab in front, combine_json the Combine tool, and small helpers turn enums
 * into fixed names. Pages and comments are numbered from 1 for the client, while tab indices and
 * Combine positions count from 0. What is absent, such as a closed dialog or panel, is reported as
 * null, so its key stays in the object.
 */
#include "ui/app/control/ui_state.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "ui/app/app.hpp"
#include "ui/app/control/control_requests.hpp"
#include "ui/automation/control_params.hpp"
#include "ui/canvas/page_caches.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/chrome/side_panel.hpp"
#include "ui/chrome/workspace_mode.hpp"
#include "ui/combine_grid/grid_state.hpp"
#include "ui/combine_grid/thumbnail_service.hpp"
#include "ui/combine_ui/combine_list.hpp"
#include "ui/comments/comment_layer_state.hpp"
#include "ui/docking/dock_json.hpp"
#include "ui/editing/state_texts.hpp"
#include "ui/page_tools/quick_tool.hpp"

namespace ts::ui {

namespace {

// These names are part of what clients read, so renaming one changes the protocol. A value outside
// the enumerators falls through the switch and reads as "AllTools".
std::string_view mode_name(WorkspaceMode mode) {
    switch (mode) {
        case WorkspaceMode::All:
            return "AllTools";
        case WorkspaceMode::Read:
            return "Read";
        case WorkspaceMode::Edit:
            return "Edit";
        case WorkspaceMode::Convert:
            return "Convert";
        case WorkspaceMode::Sign:
            return "Sign";
    }
    return "AllTools";
}

// Custom means that no fit rule holds the zoom, hence "None"; the zoom itself is reported
// separately as zoom_percent.
std::string_view fit_name(ZoomMode mode) {
    switch (mode) {
        case ZoomMode::FitWidth:
            return "Width";
        case ZoomMode::FitPage:
            return "Page";
        case ZoomMode::FitHeight:
            return "Height";
        case ZoomMode::Custom:
            return "None";
    }
    return "None";
}

// Indexed by the workspace's side panel number, so the order must follow the numbering of the
// panels. A name too many fails to compile, but one too few would leave an empty name at the end.
constexpr std::array<std::string_view, kSidePanelCount> kSidePanelNames = {
    "Comments",   "Bookmarks",     "Pages", "Fields", "Layers", "Attachments",
    "Signatures", "Accessibility", "Tags",  "Search", "Compare"};

// Gives null for no dialog, the bare name for a kind without a payload, and otherwise the name
// with its page in brackets. A Marks dialog with payload 1, for example, ends in "(Watermark)".
nlohmann::json dialog_json(const std::optional<DialogKind>& dialog) {
    if (!dialog) return nullptr;
    const std::string_view name = dialog_name(dialog->kind);
    if (!carries_payload(dialog->kind)) return name;
    static constexpr std::array<std::string_view, 5> kPropertiesPages = {
        "Description", "InitialView", "Security", "Fonts", "Advanced"};
    static constexpr std::array<std::string_view, 3> kMarks = {"HeaderFooter", "Watermark",
                                                               "Background"};
    static constexpr std::array<std::string_view, 3> kExports = {"Image", "Text", "AllImages"};
    // The export names are the default, so a new kind that carries a payload needs its own line
    // here, or it would be described with them.
    std::span<const std::string_view> pages = kExports;
    if (dialog->kind == Dialog::Properties) pages = kPropertiesPages;
    if (dialog->kind == Dialog::Marks) pages = kMarks;
    // A payload past the end of the table gives the bare name instead of reading outside the
    // array.
    if (dialog->payload >= pages.size()) return name;
    return fmt::format("{}({})", name, pages[dialog->payload]);
}

// Four numbers in the order min x, min y, max x, max y. Each passes through finite_or_null because
// JSON has no way to write infinity or NaN.
nlohmann::json rect_json(const ViewRect& r) {
    return {finite_or_null(r.min_x), finite_or_null(r.min_y), finite_or_null(r.max_x),
            finite_or_null(r.max_y)};
}

// Describes one tab's view as of its last drawn frame. The program counts pages from 0, so 1 is
// added wherever a page goes out: page 2 in the records is page 3 for the client.
nlohmann::json active_view_json(const DocumentTab& tab) {
    std::vector<std::uint64_t> selected;
    for (const std::uint64_t page : tab.selected_pages) selected.push_back(page + 1);
    nlohmann::json on_screen = nlohmann::json::array();
    for (const PageScreenRect& page : tab.view.page_screen_rects)
        on_screen.push_back({{"page", page.page + 1}, {"rect", rect_json(page.rect)}});
    // The zoom is a factor, reported as whole percent: 1.254 becomes 125.
    const float percent = std::round(tab.view.zoom * 100.0f);
    nlohmann::json errors = nlohmann::json::array();
    for (const auto& [page, error] : page_error_list(tab.caches))
        errors.push_back({{"error", error}, {"page", page + 1}});
    // The eight figures are read by position below, so their order must stay in step with
    // texture_memory_stats.
    const std::array<std::uint64_t, 8> memory = texture_memory_stats(tab);
    nlohmann::json selected_comment = nullptr;
    // The key holds the page first and the comment's index on that page second, both from 0. The
    // pair {2, 0} is reported as page 3, index 1.
    if (const auto& key = tab.comment_selection.selected)
        selected_comment = {{"index", key->second + 1}, {"page", key->first + 1}};
    const auto& text_request = tool_record<CommentLayerState>(tab).text_request;
    return {{"doc", tab.document_id},
            {"page", tab.view.current_page + 1},
            {"zoom_percent", finite_or_null(percent)},
            {"fit", fit_name(tab.view.zoom_mode)},
            {"layout", tab.view.two_up ? "TwoUp" : "Single"},
            {"organize", tab.page_grid},
            {"grid_zoom", finite_or_null(tab.grid_zoom)},
            {"page_errors", std::move(errors)},
            {"raster_memory",
             {{"thumbnail_count", memory[0]},
              {"thumbnail_bytes", memory[1]},
              {"page_count", memory[2]},
              {"page_bytes", memory[3]},
              {"tile_count", memory[4]},
              {"tile_bytes", memory[5]},
              {"thumbnail_demand", memory[6]},
              {"pending_requests", memory[7]}}},
            {"selected_pages", index_list_json(selected)},
            // The view scrolls by itself while a text selection is dragged to its edges.
            {"auto_scrolling", tab.frame.area.selection_dragging},
            {"viewport", rect_json(tab.view.visible_rect)},
            {"find_open", tab.view.find.has_value()},
            {"pages_on_screen", std::move(on_screen)},
            {"selected_comment", std::move(selected_comment)},
            {"comment_composer_open", text_request && text_request->editor_open}};
}

// Reports the tool's files and selection even while its view is not shown; "showing" tells the two
// cases apart. The grid state is dereferenced without a test, so it must exist for the whole life
// of the App.
nlohmann::json combine_json(const App& app) {
    const CombineState& combine = app.combine;
    const CombineGridState& grid = *app.combine_grid;
    nlohmann::json files = nlohmann::json::array();
    for (const CombineEntry& entry : combine.combine_files) files.push_back(entry.name);
    nlohmann::json thumbnails = nlohmann::json::array();
    for (const ThumbnailStatus& status : combine_first_page_statuses(combine, grid))
        thumbnails.push_back(thumbnail_status_text(status));
    nlohmann::json expanded = nlohmann::json::array();
    // Positions become names here, and one beyond the list is left out rather than read.
    for (const std::uint64_t at : combine_expanded_positions(combine))
        if (at < combine.combine_files.size()) expanded.push_back(combine.combine_files[at].name);
    nlohmann::json preview = nullptr;
    // Stays null when nothing is previewed, or when the previewed file has left the list.
    if (const auto shown = combine_preview_state(combine, grid))
        preview = {{"file", shown->name},
                   {"page", shown->page + 1},
                   {"render", thumbnail_status_text(shown->status)}};
    // A setting of 1 means the list; every other value reads as the grid.
    return {{"showing", combine_view_shown(app.documents)},
            {"view", app.user_settings.combine_view == 1 ? "list" : "grid"},
            {"zoom", finite_or_null(app.user_settings.combine_zoom)},
            {"files", std::move(files)},
            {"selected", index_list_json(combine_selected_indices(app))},
            {"thumbnails", std::move(thumbnails)},
            {"expanded", std::move(expanded)},
            {"preview", std::move(preview)}};
}

}  // namespace

nlohmann::json index_list_json(std::span<const std::uint64_t> values) {
    // Starts as an explicit array, because a default json is null and an empty list has to be
    // written as [].
    nlohmann::json list = nlohmann::json::array();
    for (const std::uint64_t value : values) list.push_back(value);
    return list;
}

// The selection holds file ids, and this turns them into list positions. Walking the files rather
// than the selection gives ascending order and drops ids whose file is gone: with files 10, 11, 12
// and the selection {12, 10, 99} the result is 0, 2.
std::vector<std::uint64_t> combine_selected_indices(const App& app) {
    std::vector<std::uint64_t> positions;
    const auto& files = app.combine.combine_files;
    for (std::uint64_t at = 0; at < files.size(); ++at)
        if (app.combine.selection.contains(files[at].id)) positions.push_back(at);
    return positions;
}

nlohmann::json document_entries(const App& app) {
    nlohmann::json entries = nlohmann::json::array();
    const Documents& documents = app.documents;
    for (std::size_t index = 0; index < documents.tabs.size(); ++index) {
        const auto& sessions = documents.engine.sessions;
        const auto found =
            std::ranges::find(sessions, documents.tabs[index].document_id, &engine::Session::id);
        // A tab whose document the engine no longer holds gets no entry. The "tab" value is the
        // real index, so it can skip a number: tabs 0 and 2 if the session of tab 1 is missing.
        if (found == sessions.end()) continue;
        const engine::Session* session = &*found;
        nlohmann::json path = nullptr;
        if (session->file_path) path = *session->file_path;
        // active_tab is an optional; when it is empty the comparison is false for each tab, so
        // none is marked active.
        entries.push_back({{"active", documents.active_tab == index},
                           {"dirty", session->dirty},
                           {"doc", session->id},
                           {"name", session->file_name},
                           {"pages", documents.tabs[index].pages.size()},
                           {"path", std::move(path)},
                           {"tab", index}});
    }
    return entries;
}

nlohmann::json build_ui_state(const App& app) {
    nlohmann::json state;
    state["documents"] = document_entries(app);
    nlohmann::json pending = nlohmann::json::array();
    for (const PendingOpen& open : app.opening.pending_opens) {
        nlohmann::json path = nullptr;
        if (open.path) path = *open.path;
        pending.push_back({{"name", open.name}, {"path", std::move(path)}, {"token", open.job_id}});
    }
    state["docking"] = dock_layout_to_json(app.docking);
    state["pending_opens"] = std::move(pending);
    const auto& active = app.documents.active_tab;
    // An index can be set and yet lie past the last tab. Both are tested before the tab is read,
    // and "active" is null otherwise.
    const bool shown = active && *active < app.documents.tabs.size();
    state["active"] =
        shown ? active_view_json(app.documents.tabs[*active]) : nlohmann::json(nullptr);
    state["combine"] = combine_json(app);
    state["quick_tool"] = quick_tool_name(app.workspace.page_tool);
    // Depends on whether an active tab is set, not on `shown`: an index out of range gives a null
    // "active" without reporting the home view.
    state["home"] = !active.has_value();
    state["mode"] = mode_name(app.workspace.mode);
    state["default_mode"] = workspace_mode_name(app.workspace.default_mode);
    // The pane keeps its value while the panel is closed, so the open flag decides whether it is
    // reported.
    if (!app.workspace.tools_panel_open) {
        state["left_panel"] = nullptr;
    } else {
        state["left_panel"] = left_panel_text(app.workspace.tools_pane);
    }
    state["tools_side"] = tools_panel_side(app.docking) ? "right" : "left";
    // Any number past the table means that no side panel is open. Both branches are wrapped in
    // json because a conditional needs one common type.
    state["right_panel"] = app.workspace.side_panel < kSidePanelNames.size()
                               ? nlohmann::json(kSidePanelNames[app.workspace.side_panel])
                               : nlohmann::json(nullptr);
    state["dialog"] = dialog_json(app.requests.dialog);
    state["palette_open"] = app.chrome.palette_open;
    state["language"] = app.user_settings.language;
    // "theme" is what is drawn now; "theme_preference" below is the setting, which can be
    // "System".
    state["theme"] = app.look.dark_applied ? "Dark" : "Light";
    static constexpr std::array<std::string_view, 3> kThemeSettings = {"System", "Light", "Dark"};
    // Clamped to the last name, so a stored value of 7 reads as "Dark" instead of indexing past
    // the table.
    state["theme_preference"] = kThemeSettings[std::min<std::size_t>(app.settings.theme, 2)];
    state["notice"] =
        app.notice.notice ? nlohmann::json(*app.notice.notice) : nlohmann::json(nullptr);
    state["progress"] =
        app.progress_notice
            ? nlohmann::json{{"fraction", finite_or_null(app.progress_notice->fraction)},
                             {"label", app.progress_notice->message}}
            : nlohmann::json(nullptr);
    // The prompts are reported as flags, which keeps the typed password and the file's name out of
    // the snapshot.
    state["password_prompt"] = app.requests.password_request.has_value();
    state["close_prompt"] = app.requests.pending_close.has_value();
    return state;
}

}  // namespace ts::ui
