/*
 * Draws one frame: title, tab strip, mode bar, main area, then the command palette and the
 * overlays on top, or the active document alone in full screen. Per-tab records are emptied before
 * the drawing that fills them, and the focus keys are taken last. Until the fonts are ready it
 * only asks for another frame. State that must outlast a frame, such as the palette's selected row
 * and its rectangle, lives in the shell context's memory under string keys, while the open flag
 * and the query live in the app.
 */
#include "ui/app/frame_ui.hpp"

#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/log.hpp"
#include "ui/app/app.hpp"
#include "ui/comments/comment_summary.hpp"
#include "ui/combine_ui/combine_tool.hpp"
#include "ui/compare_ui/compare_tool.hpp"
#include "ui/app/control/control_channel.hpp"
#include "ui/files/create_combined.hpp"
#include "ui/app/frame_logic.hpp"
#include "ui/app/main_area.hpp"
#include "ui/app/mode_bar.hpp"
#include "ui/document_files/document_reloads.hpp"
#include "ui/document_files/save_run.hpp"
#include "ui/files/folder_writes.hpp"
#include "ui/optimize_ui/optimize_run.hpp"
#include "ui/app/prompt_pass.hpp"
#include "ui/app/tab_strip_calls.hpp"
#include "ui/chrome/chrome_frame.hpp"
#include "ui/chrome/tab_strip.hpp"
#include "ui/chrome/workspace_mode.hpp"
#include "ui/app/dispatcher.hpp"
#include "ui/commands/command_palette_list.hpp"
#include "ui/files/convert_into_folder.hpp"
#include "ui/i18n/languages.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/local_ai/assistant_host.hpp"
#include "ui/optimize_ui/optimize_run.hpp"
#include "ui/organize/extract_run.hpp"
#include "ui/organize/queued_tab_actions.hpp"
#include "ui/organize/split_run.hpp"
#include "ui/page_tools/document_frame.hpp"
#include "ui/panels/panel_layout.hpp"
#include "ui/redact_ui/redaction_search_worker.hpp"
#include "ui/shell/text_util.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/keyboard_focus.hpp"
#include "ui/toolkit/named_keys.hpp"
#include "ui/widgets/notices.hpp"

namespace ts::ui {

namespace {

constexpr std::string_view kTitleSuffix = " - Tessolan Local";
constexpr std::string_view kPlainTitle = "Tessolan Local";
constexpr float kPaletteTopOffset = 96.0f;
// Memory key of the rows last logged. draw_frame erases it while the palette is closed.
constexpr std::string_view kLoggedPaletteRows = "palette_logged_rows";

// The rectangle starts at (0, 0) and takes only its size from the inner rectangle, so positions
// are relative to the window and not to the desktop. ImGui's display size serves when the shell
// reports none.
ViewportRect screen_rect(const ShellContext& context) {
    if (context.viewport().inner_rect) {
        const ViewportRect& inner = *context.viewport().inner_rect;
        return {ImVec2(0, 0), ImVec2(inner.width(), inner.height())};
    }
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    return {ImVec2(0, 0), size};
}

// Empties the shell's list of web links to open after logging them, so the links gathered before
// this call are not opened.
void drop_web_links(ShellContext& context) {
    for (const OpenUrlRequest& request : context.output_urls()) {
        base::logf(base::LogLevel::debug, "tessolan", "web link not opened: {}", request.url);
    }
    context.output_urls().clear();
}

// Runs before the content is drawn, so what these records hold afterwards comes from this frame
// alone. Called later, it would wipe the pages just asked for.
void reset_frame_records(App& app) {
    for (DocumentTab& tab : app.documents.tabs) {
        tab.thumbnail_demand.clear();
        tab.caches.wanted_pages.clear();
        // Set again by the Pages tab while it shows, so a closed tab takes
        // no drops.
        tab.page_drop_zone.reset();
        tab.drop_positions[1].reset();
        tab.document_changed = false;
    }
}

// The command goes out only when the text changes, not every frame. It gets a copy of the title,
// because the string itself is then moved into the record.
void send_title(App& app, ShellContext& context) {
    std::string title = window_title(app);
    if (title == app.chrome.last_window_title) return;
    context.send(command::SetTitle{title});
    app.chrome.last_window_title = std::move(title);
}

// A progress box of this frame: the job it belongs to (which keeps its bar
// and its Cancel apart from the other boxes'), and where its Cancel goes
// (nowhere when nullptr).
struct ProgressBox {
    std::string_view job;
    ProgressNotice notice;
    OptimizationCancel* cancel = nullptr;
};

// The jobs that show a progress box, in drawing order.
std::vector<ProgressBox> progress_boxes(App& app) {
    std::vector<ProgressBox> boxes;
    // A job with nothing to show gives no notice and gets no box, so the calls below need no
    // checks of their own.
    const auto add = [&boxes](std::string_view job, std::optional<ProgressNotice> notice,
                              OptimizationCancel* cancel) {
        if (notice) boxes.push_back({job, std::move(*notice), cancel});
    };
    add("progress-notice", app.progress_notice, optimization_cancel(app.optimize));
    if (app.editing.running_edit) {
        // The Cancel pointer leads into the running edit's work, so the boxes must not be kept
        // past the frame that built them.
        RunningEdit& running = *app.editing.running_edit;
        add("running-edit", running_edit_notice(running, std::chrono::steady_clock::now()),
            &running.work->cancel_button);
    }
    add("redaction-search", redaction_search_notice(app.redaction.dialogs), nullptr);
    if (!app.transfers.image_pdf_jobs.empty())
        add("images-to-pdf",
            ProgressNotice{std::string(tr("Creating PDF from images…")), 0.0f, false, true},
            nullptr);
    add("combine", combine_progress(app.combine), nullptr);
    add("combine-checks", combine_checking_progress(app.combine), nullptr);
    add("comparison", comparison_progress(app.compare), comparison_cancel(app.compare));
    add("web-links", web_link_search_notice(app.web_link_search),
        web_link_search_cancel(app.web_link_search));
    add("split", split_progress(app.organize.split_runs), split_cancel(app.organize.split_runs));
    add("saving", save_progress(app.files.saves, std::chrono::steady_clock::now()), nullptr);
    add("folder-writes", folder_write_progress(app.files.folder_writes), nullptr);
    add("conversions", conversion_progress(app.transfers), conversion_cancel(app.transfers));
    add("combined-creations", combined_creation_progress(app.combined_creations),
        combined_creation_cancel(app.combined_creations));
    add("reload", reload_progress(app.files.reloads, std::chrono::steady_clock::now()), nullptr);
    add("extract", extract_progress(app.organize.extract_runs),
        extract_cancel(app.organize.extract_runs));
    add("comment-summary", comment_summary_progress(app.comment_summary_runs),
        comment_summary_cancel(app.comment_summary_runs));
    return boxes;
}

void draw_overlays(App& app, ShellContext& context) {
    show_permissions_password_prompt(app, context);
    // The boxes ask for frames while they show, so they change and go away
    // without input.
    const RepaintAfter repaint = [&context](double seconds) {
        context.request_repaint_after(seconds);
    };
    // Collected once, so that the boxes drawn and the flag that lifts the toast agree within the
    // frame.
    const std::vector<ProgressBox> boxes = progress_boxes(app);
    for (const ProgressBox& box : boxes)
        progress_notice_bar(box.job, box.notice, box.cancel, repaint);
    // Whichever box shows, the toast stays above it.
    notice_toast(app.notice, !boxes.empty(), repaint);
    // Comes after the content in both the windowed and the full-screen path, when this frame's
    // wanted pages, emptied at its start, have been recorded again.
    drive_page_rendering(area_scope(app), app.combine, *app.combine_grid, context);
}

// Gives nullptr both for a missing key and for a value of another type. The pointer leads into the
// memory itself, so it has to be used before the same key is written or erased.
template <typename T>
const T* memory_value(ShellContext& context, std::string_view id) {
    const auto it = context.memory().find(id);
    return it == context.memory().end() ? nullptr : std::get_if<T>(&it->second);
}

// The listed labels go to the debug log whenever they change (not every
// frame), so a run's log tells what the palette offered.
void log_palette_rows(ShellContext& context, std::string_view query_key,
                      const std::vector<PaletteEntry>& entries) {
    // Leaves before the labels are joined, so the work is spared when debug logging is off.
    if (!base::log_enabled(base::LogLevel::debug)) return;
    std::string rows;
    for (const PaletteEntry& entry : entries) {
        if (!rows.empty()) rows += " | ";
        rows += entry.label;
    }
    const auto* logged = memory_value<std::string>(context, kLoggedPaletteRows);
    // Only the rows are compared: a changed query that lists the same rows is not logged again.
    if (logged && *logged == rows) return;
    base::logf(base::LogLevel::debug, "tessolan", "palette rows for {:?}: {}", query_key,
               rows.empty() ? std::string_view("none") : std::string_view(rows));
    context.memory().insert_or_assign(std::string(kLoggedPaletteRows), std::move(rows));
}

// Handles the keys and the outside click before drawing, so a palette closed by them is not drawn
// in that frame. Escape keeps the query, while an outside click and a pick clear it. The pick is
// carried out after the window has ended.
void show_palette(App& app, ShellContext& context) {
    if (named_key_pressed(ImGuiKey_Escape)) {
        // The query stays, so that reopening shows it again.
        app.chrome.palette_open = false;
        return;
    }
    const std::string query_key = palette_query_key(app.chrome.palette_query);
    const std::vector<PaletteEntry> entries =
        collect_palette_entries(app.documents, app.combine, query_key);

    // With no entries the last index is 0 rather than a wrapped -1, so the clamps below still
    // hold.
    const std::size_t last = entries.empty() ? 0 : entries.size() - 1;
    std::size_t index = 0;
    const auto* stored_query = memory_value<std::string>(context, "palette_selected_query");
    const auto* stored_index = memory_value<std::uint64_t>(context, "palette_selected");
    // The selected row is kept only while the query stays the same; a new query starts at row 0.
    // This has to come before the write below, which replaces the text stored_query points to.
    if (stored_query && *stored_query == query_key && stored_index) index = *stored_index;
    // The list can shrink under the same query: a stored row 9 with five entries left becomes 4.
    index = std::min(index, last);
    context.memory().insert_or_assign("palette_selected_query", query_key);
    if (named_key_pressed(ImGuiKey_DownArrow)) {
        index = std::min(index + 1, last);
    } else if (named_key_pressed(ImGuiKey_UpArrow)) {
        // The index is unsigned, so going up from row 0 must stop here instead of wrapping.
        // Neither arrow goes round to the other end.
        index = index == 0 ? 0 : index - 1;
    }
    context.memory().insert_or_assign("palette_selected", std::uint64_t{index});

    // The rectangle is the one the palette had when last drawn, since its size follows its content
    // and is known only after drawing. Before the first drawing there is none, and no click closes
    // it.
    const auto* rect = memory_value<ViewportRect>(context, "palette_rect");
    if (rect && ImGui::IsMouseClicked(ImGuiMouseButton_Left) && ImGui::IsMousePosValid() &&
        !rect->contains(ImGui::GetIO().MousePos)) {
        app.chrome.palette_open = false;
        app.chrome.palette_query.clear();
        return;
    }

    const ViewportRect screen = screen_rect(context);
    // The pivot (0.5, 0) puts the middle of the top edge at this point, so the palette stays
    // centred at any width. In a window 1200 wide the point is (600, 96).
    ImGui::SetNextWindowPos(
        ImVec2((screen.min.x + screen.max.x) * 0.5f, screen.min.y + kPaletteTopOffset),
        ImGuiCond_Always, ImVec2(0.5f, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(10, 10));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 12.0f);
    ImGui::Begin("palette", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings);
    // Begin has already taken the padding and the rounding. Popping both here keeps them from
    // windows opened inside the palette, and the count has to match the two pushes.
    ImGui::PopStyleVar(2);
    // Focus is taken only when the palette appears; doing so every frame would pull it back from
    // any other window.
    if (ImGui::IsWindowAppearing()) ImGui::SetWindowFocus();
    std::optional<PalettePick> pick;
    const ThemePalette theme = theme_palette(context.imgui());
    const PaletteColours colours{theme.text_primary, theme.text_secondary, theme.text_muted,
                                 theme.icon};
    palette_list(colours, app.chrome.palette_query, entries, index, pick);
    log_palette_rows(context, query_key, entries);
    const ImVec2 pos = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    context.memory().insert_or_assign("palette_rect",
                                      ViewportRect{pos, ImVec2(pos.x + size.x, pos.y + size.y)});
    ImGui::End();

    // The pick is acted on only after End, so a command does not run in the middle of the
    // palette's window. A pick can name a group, an item or both, and they are handled apart.
    if (!pick) return;
    app.chrome.palette_open = false;
    app.chrome.palette_query.clear();
    if (pick->group) open_tools_pane(area_scope(app), *pick->group);
    if (pick->item) explain_command(app, *pick->item);
}

void draw_full_screen(App& app, ShellContext& context) {
    const ThemePalette palette = theme_palette(context.imgui());
    PanelLayout layout(screen_rect(context));
    // The light theme does not use its own background here but a fixed dark grey, 32 of 255 in
    // each channel, so full screen is dark around the page in both themes.
    const ImU32 fill = palette.dark ? to_imgui(palette.subtle_bg) : IM_COL32(32, 32, 32, 255);
    layout.begin_central("central", {0, 0, 0, 0, fill, std::nullopt});
    show_full_screen_content(app);
    layout.end();
}

}  // namespace

// An active document tab comes before the combine tab. If tab_title finds no title for it, the
// plain title is used, without a look at the combine tab.
std::string window_title(const App& app) {
    if (app.documents.active_tab) {
        if (auto title = tab_title(app.documents, *app.documents.active_tab))
            return *title + std::string(kTitleSuffix);
        return std::string(kPlainTitle);
    }
    if (app.documents.combine_tab_open && app.documents.combine_tab_selected) {
        return std::string(tr("Combine files")) + std::string(kTitleSuffix);
    }
    return std::string(kPlainTitle);
}

// Opens nothing: the address goes to the debug log and the context is not used.
void request_open_url(ShellContext&, std::string_view url) {
    base::logf(base::LogLevel::debug, "tessolan", "web link not opened: {}", url);
}

namespace {

void draw_frame(App& app, ShellContext& context) {
    drop_web_links(context);
    // Set before anything is drawn, so the translated texts of this frame, the window title among
    // them, are in one language.
    set_current_language(language_or_detected(app.user_settings.language));
    // apply_frame_settings sets this flag on its second call. The repaint request makes sure that
    // call comes without waiting for input.
    if (!app.look.fonts_ready) {
        context.request_repaint();
        return;
    }
    show_local_ai_panel(app.documents, app.assistant, app.requests.assistant, context);
    reset_frame_records(app);
    send_title(app, context);

    // Full screen needs an active tab. When the last one closes the normal window is drawn again,
    // even with the flag still set.
    if (app.chrome.full_screen && app.documents.active_tab) {
        draw_full_screen(app, context);
        draw_overlays(app, context);
        take_focus_keys(context.keys());
        return;
    }

    const ThemePalette palette = theme_palette(context.imgui());
    // The layout hands out space in the order of the calls: the tab strip first, the mode bar
    // below it, and the main area gets what is left.
    PanelLayout layout(screen_rect(context));
    draw_window_frame(app.chrome, app.notice, context);
    layout.begin_top("tab_strip", kTabStripHeight,
                     {8, 10, 0, 0, to_imgui(palette.chrome_bg), std::nullopt});
    tab_strip_body(app.documents, app.combine, app.chrome, context, palette,
                   tab_strip_calls(app, context));
    layout.end();
    const ImU32 separator = to_imgui(palette.separator);
    layout.begin_top("mode_bar", kModeBarHeight, {10, 10, 0, 0, std::nullopt, separator});
    show_mode_bar(app, separator);
    layout.end();
    show_main_area(app, palette, layout);
    // Runs once the strip and the main area are drawn, so that an action does not change the tabs
    // halfway through drawing them. It comes before the overlays, which can then show what it has
    // started.
    run_pending_tab_action(area_scope(app), tab_action_services(app));
    if (app.chrome.palette_open) {
        show_palette(app, context);
    } else {
        // A palette opened again logs its rows again.
        if (const auto it = context.memory().find(kLoggedPaletteRows);
            it != context.memory().end()) {
            context.memory().erase(it);
        }
    }
    draw_overlays(app, context);
    take_focus_keys(context.keys());
}

}  // namespace

// draw_frame has two early returns, so the control hook stands here, where none of them can skip
// it. Without a control channel no widget tree is taken.
void frame_ui(App& app, ShellContext& context) {
    draw_frame(app, context);
    // Every frame counts, the full-screen ones and those before the fonts too.
    if (app.control)
        control_output_hook(*app.control->queue, take_widget_tree(context.imgui()),
                            context.input_held());
}

}  // namespace ts::ui
