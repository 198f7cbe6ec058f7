/*
 * Links the combine tool's list, settings and background work to the application's state. Polling
 * collects checked files and tried unlocks first, then takes a finished combine and either reports
 * its failure or hands the result to the opener. Adding a folder builds a closure that does the
 * scan and the reading later, and returns its notices as functions to be applied to the notice
 * state. The scope and work builders derive their synchronous flag from the same test.
 */
#include "ui/app/combine_tool.hpp"

#include "base/log.hpp"
#include "ui/app/app.hpp"
#include "ui/app/chosen_file_actions.hpp"
#include "ui/combine_grid/page_grid.hpp"
#include "ui/combine_grid/page_preview.hpp"
#include "ui/combine_ui/combine_adding.hpp"
#include "ui/combine_ui/combine_folder.hpp"
#include "ui/combine_ui/combine_job.hpp"
#include "ui/combine_ui/combine_list.hpp"
#include "ui/files/pick_purposes.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"

namespace ts::ui {

// The zoom setting and the palette flag go in by address and the lambdas keep their own copy of
// the grid handle, so the returned scope must not outlive the app.
CombineScope combine_scope(App& app) {
    return {
        app.combine,
        app.documents,
        app.notice,
        app.transfers,
        app.gui_context,
        app.user_settings.combine_view,
        app.user_settings.combine_columns,
        !app.gui_context || app.synchronous_work,
        &app.user_settings.combine_zoom,
        {[grid = app.combine_grid](CombineFrame& frame) { show_combine_grid(frame, *grid); },
         [grid = app.combine_grid](CombineFrame& frame) { page_size_control(frame, *grid); },
         [grid = app.combine_grid, palette = &app.chrome.palette_open](CombineFrame& frame) {
             // The flag is read at each call, so a palette opened after the scope was built still
             // hides the preview.
             if (*palette) return hide_combine_preview();
             show_combine_preview(frame, *grid);
         },
         [grid = app.combine_grid] { return zoom_slider_has_keyboard(*grid); }, page_size_keys}};
}

// The flag is true without a GUI context or when synchronous work is asked for. Change this test
// together with the one in combine_scope, or the two will disagree about where work runs.
CombineWork combine_work(const App& app) {
    return {app.gui_context, !app.gui_context || app.synchronous_work};
}

void poll_combine_job(App& app, OpenGenerated open) {
    take_checked_combine_files(app.combine, app.documents, app.notice);
    take_tried_unlock(app.combine, app.notice);
    std::optional<FinishedCombine> finished = take_finished_combine(app.combine);
    // The two calls above have already run by now, so checked files and unlocks are taken even
    // while no combine has finished.
    if (!finished) return;
    if (!finished->result) {
        std::string names;
        // The names are for the log alone and come from the list as it stands now, joined like
        // "a.pdf, b.pdf".
        for (const CombineEntry& entry : app.combine.combine_files)
            names += (names.empty() ? "" : ", ") + entry.name;
        base::logf(base::LogLevel::info, "tessolan::combine", "combining {} failed: {}", names,
                   finished->result.error().message());
        set_status_message(app.notice, "Couldn't combine files: {e}",
                           {{"e", finished->result.error().message()}});
        return;
    }
    const std::string notice =
        fill_placeholders(tr("Combined {n} files"), {{"n", std::to_string(finished->files)}});
    // The result is moved out here, so it must not be read afterwards; the notice text is built
    // beforehand. The callback holds the combine state by reference, which must still exist when
    // it runs.
    open(area_scope(app), "Combined.pdf", std::move(*finished->result), notice,
         [&combine = app.combine](const AreaScope& opened) {
             close_combine_tool(opened.documents, combine);
         });
}

void add_combine_folder(App& app, const std::string& folder, bool include_subfolders) {
    // Folder, flag and remaining room are copied now, so the closure reads nothing from the app
    // when it runs. The room is the one measured at this moment.
    CombineGather gather = [folder, include_subfolders, room = combine_room_left(app.combine)] {
        const CombineFolderScan scan = scan_combine_folder(folder, include_subfolders);
        const std::string name = combine_folder_display_name(folder);
        if (scan.paths.empty()) {
            CombineGathered none;
            // The closure has no access to the app's notice state, so it hands back a function
            // that sets the message.
            none.before.push_back([name](NoticeState& notice) {
                set_status_message(notice, "No PDFs, images or text files found in {folder}",
                                   {{"folder", name}});
            });
            return none;
        }
        CombineGathered gathered = read_chosen_combine_files(scan.paths, room);
        // The files read are still added; the notice comes after them and names the scan's limit,
        // not the number that fitted into the room.
        if (scan.cut_short) {
            gathered.after.push_back([name](NoticeState& notice) {
                set_status_message(
                    notice, "Added the first {n} files in {folder}",
                    {{"n", std::to_string(kCombineFolderFileLimit)}, {"folder", name}});
            });
        }
        return gathered;
    };
    add_gathered_combine_files(app.combine, app.documents, app.notice, 0, std::move(gather),
                               combine_work(app));
}

void combine_folder_picked(App& app, bool include_subfolders,
                           const std::vector<std::string>& paths) {
    // An empty answer leaves the tool as it was.
    if (!paths.empty()) add_combine_folder(app, paths.front(), include_subfolders);
}

std::optional<ProgressNotice> combine_progress(const App& app) {
    if (!app.combine.job) return std::nullopt;
    return ProgressNotice{std::string(tr("Combining files…")), 0.0f, false, true};
}

std::optional<ProgressNotice> combine_checking_progress(const App& app) {
    if (!combine_files_checking(app.combine)) return std::nullopt;
    return ProgressNotice{std::string(tr("Checking files…")), 0.0f, false, true};
}

}  // namespace ts::ui
