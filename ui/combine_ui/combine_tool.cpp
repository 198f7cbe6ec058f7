/*
 * Joins the Combine tool's state to the rest of the program: it builds the records the view and
 * the worker run on, gathers files from chosen paths or a folder, and turns a finished combine
 * into a new tab. The gathering functions change no shared state; they return the files read, plus
 * notices as callbacks that get the NoticeState later. add_combine_folder wraps scanning and
 * reading in one closure and hands it over, while poll_combine_job brings finished work back into
 * CombineState and so has to be called repeatedly.
 */
#include "ui/combine_ui/combine_tool.hpp"

#include <sys/stat.h>

#include <filesystem>

#include "base/log.hpp"
#include "ui/combine_ui/combine_adding.hpp"
#include "ui/combine_ui/combine_folder.hpp"
#include "ui/combine_ui/combine_job.hpp"
#include "ui/combine_ui/combine_list.hpp"
#include "ui/files/chosen_files.hpp"
#include "ui/files/pick_purposes.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/settings/user_settings.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

// Gives whole seconds, or nothing when stat fails, so a file that disappears after being read is
// still added, just without a time.
std::optional<std::int64_t> modified_seconds(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return static_cast<std::int64_t>(info.st_mtime);
}

// Whether a chosen file still fits into the Combine list: the list's room
// is taken before the file is read, so nothing past it is read at all.
bool fits_combine_list(const std::string& path, std::uint64_t& room) {
    std::error_code error;
    // When the size can't be told, the file passes as long as room is left, and the read that
    // follows decides. The first file that is too big sets the room to 0, which shuts out the
    // rest: with 100 bytes of room, files of 60, 50 and 10 leave 40, then 0, so the 10-byte file
    // is refused too.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size > room) room = 0;
    if (room == 0) return false;
    if (!error) room -= size;
    return true;
}

}  // namespace

CombineScope combine_scope(CombineState& combine, CombineGridHooks grid, const AreaScope& scope) {
    // Work runs inline when there is no shell or the scope asks for it, the same condition as in
    // combine_work; the two have to stay alike. combine_zoom goes in as a pointer, so the settings
    // must outlive the scope.
    return {combine,
            scope.documents,
            scope.notice,
            scope.transfers,
            scope.shell,
            scope.user_settings.combine_view,
            scope.user_settings.combine_columns,
            !scope.shell || scope.synchronous_work,
            &scope.user_settings.combine_zoom,
            std::move(grid)};
}

CombineWork combine_work(const AreaScope& scope) {
    return {scope.shell, !scope.shell || scope.synchronous_work};
}

void poll_combine_job(CombineState& combine, const AreaScope& scope, OpenGenerated open) {
    take_checked_combine_files(combine, scope.documents, scope.notice);
    take_tried_unlock(combine, scope.notice);
    std::optional<FinishedCombine> finished = take_finished_combine(combine);
    if (!finished) return;
    // A failed combine leaves the list as it is. The file names go to the log, while the notice
    // carries just the error.
    if (!finished->result) {
        std::string names;
        for (const CombineEntry& entry : combine.combine_files)
            names += (names.empty() ? "" : ", ") + entry.name;
        base::logf(base::LogLevel::info, "tessolan::combine", "combining {} failed: {}", names,
                   finished->result.error().message());
        set_status_message(scope.notice, "Couldn't combine files: {e}",
                           {{"e", finished->result.error().message()}});
        return;
    }
    const std::string notice =
        fill_placeholders(tr("Combined {n} files"), {{"n", std::to_string(finished->files)}});
    // The callback holds `combine` by reference, so the state has to outlive the moment it is run.
    open(scope, "Combined.pdf", std::move(*finished->result), notice,
         [&combine](const AreaScope& opened) { close_combine_tool(opened.documents, combine); });
}

CombineGathered read_chosen_combine_files(const std::vector<std::string>& paths,
                                          std::uint64_t room) {
    CombineGathered gathered;
    for (const std::string& path : paths) {
        std::string name = path_file_name(path, kUnnamedChosenFile);
        // A refusal doesn't end the loop: the room is 0 from then on, so each later path is
        // refused in turn with a notice of its own.
        if (!fits_combine_list(path, room)) {
            gathered.before.push_back(
                [name](NoticeState& notice) { refuse_past_combine_limit(notice, name); });
            continue;
        }
        auto bytes =
            read_for_purpose(static_cast<std::uint8_t>(FilePickPurpose::CombineFiles), path);
        if (!bytes) {
            // The callbacks run after this function has returned, so they hold copies of the name
            // and the error.
            gathered.before.push_back([name, e = bytes.error()](NoticeState& notice) {
                set_status_message(notice, kCouldNotRead, {{"name", name}, {"e", e}});
            });
            // Refusals noted so far stay in `before`; just the files already read are dropped.
            gathered.inputs.clear();
            return gathered;
        }
        gathered.inputs.push_back({CombineFromFile{}, std::move(name), std::nullopt,
                                   std::make_shared<const cos::Bytes>(std::move(*bytes)),
                                   modified_seconds(path)});
    }
    return gathered;
}

void add_combine_folder(CombineState& combine, const AreaScope& scope, const std::string& folder,
                        bool include_subfolders) {
    // The room is worked out here, while the closure is made, and the strings are copied, so the
    // gathering itself never touches `combine`.
    CombineGather gather = [folder, include_subfolders, room = combine_room_left(combine)] {
        const CombineFolderScan scan = scan_combine_folder(folder, include_subfolders);
        const std::string name = combine_folder_display_name(folder);
        if (scan.paths.empty()) {
            CombineGathered none;
            none.before.push_back([name](NoticeState& notice) {
                set_status_message(notice, "No PDFs, images or text files found in {folder}",
                                   {{"folder", name}});
            });
            return none;
        }
        CombineGathered gathered = read_chosen_combine_files(scan.paths, room);
        if (scan.cut_short) {
            gathered.after.push_back([name](NoticeState& notice) {
                set_status_message(
                    notice, "Added the first {n} files in {folder}",
                    {{"n", std::to_string(kCombineFolderFileLimit)}, {"folder", name}});
            });
        }
        return gathered;
    };
    add_gathered_combine_files(combine, scope.documents, scope.notice, 0, std::move(gather),
                               combine_work(scope));
}

void combine_folder_picked(CombineState& combine, const AreaScope& scope, bool include_subfolders,
                           const std::vector<std::string>& paths) {
    if (!paths.empty()) add_combine_folder(combine, scope, paths.front(), include_subfolders);
}

std::optional<ProgressNotice> combine_progress(const CombineState& combine) {
    if (!combine.job) return std::nullopt;
    return ProgressNotice{std::string(tr("Combining files…")), 0.0f, false, true};
}

std::optional<ProgressNotice> combine_checking_progress(const CombineState& combine) {
    if (!combine_files_checking(combine)) return std::nullopt;
    return ProgressNotice{std::string(tr("Checking files…")), 0.0f, false, true};
}

}  // namespace ts::ui
