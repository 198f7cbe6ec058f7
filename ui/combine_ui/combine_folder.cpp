/*
 * Finds the files in a folder that the Combine tool takes, names the folder for messages and opens
 * the dialog that picks one. The scan walks the tree with its own stack, skips what it can't read,
 * stops at the file limit and sorts what it found.
 */
#include "ui/combine_ui/combine_folder.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "ui/combine_ui/combine_list.hpp"
#include "ui/combine_ui/combine_order.hpp"
#include "ui/files/file_picker.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/requests/pick_actions.hpp"

namespace ts::ui {

namespace {

namespace fs = std::filesystem;

// The text after the name's last ".", none for "x", ".pdf" or "..".
std::string_view folder_entry_extension(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    // "a.pdf.zip" gives "zip". For ".." the last dot is at 1, so the rest is empty as well.
    if (dot == std::string_view::npos || dot == 0) return {};
    return name.substr(dot + 1);
}

}  // namespace

CombineFolderScan scan_combine_folder(const std::string& folder, bool include_subfolders) {
    CombineFolderScan scan;
    // Folders still to read, each with its depth; the chosen one is at 0.
    std::vector<std::pair<fs::path, std::size_t>> stack{{fs::path(folder), 0}};
    while (!stack.empty() && !scan.cut_short) {
        const auto [current, depth] = std::move(stack.back());
        stack.pop_back();
        std::error_code error;
        fs::directory_iterator it(current, error);
        if (error) continue;
        for (const fs::directory_entry& entry : it) {
            const fs::path& path = entry.path();
            const std::string name = path.filename().string();
            std::error_code status_error;
            // Doesn't follow links, so a link to a folder isn't taken for a folder here and a loop
            // of links can't trap the scan.
            const fs::file_status own = fs::symlink_status(path, status_error);
            if (status_error) continue;
            if (fs::is_directory(own)) {
                // A folder at depth 15 still adds its subfolders at 16; one at 16 adds none.
                if (include_subfolders && depth < kCombineFolderDepthLimit &&
                    !name.starts_with("."))
                    stack.emplace_back(path, depth + 1);
                continue;
            }
            if (!is_combinable_extension(folder_entry_extension(name))) continue;
            // Only what the link leads to counts, and only a regular file:
            // a pipe or a device would stop the reading of the whole folder.
            const fs::file_status followed = fs::status(path, status_error);
            if (status_error || !fs::is_regular_file(followed)) continue;
            // Tested only when one more file qualifies, so exactly 1000 files leave cut_short
            // false and the 1001st sets it. The break leaves this folder, and the loop condition
            // then ends the walk.
            if (scan.paths.size() >= kCombineFolderFileLimit) {
                scan.cut_short = true;
                break;
            }
            scan.paths.push_back(path.string());
        }
    }
    // Sorted after the cut, so which files a cut scan keeps depends on the order of the walk, not
    // on their names.
    std::ranges::stable_sort(scan.paths, natural_path_less);
    return scan;
}

std::string combine_folder_display_name(const std::string& folder) {
    fs::path path(folder);
    // "/home/me/Scans/" ends in an empty component, so its parent "/home/me/Scans" supplies the
    // name. "/" still has none and is returned whole.
    if (!path.has_filename()) path = path.parent_path();
    const std::string name = path.filename().string();
    return name.empty() ? folder : name;
}

void pick_combine_folder(FileTransfers& transfers, NoticeState& notice,
                         std::weak_ptr<ShellContext> shell, bool include_subfolders) {
    FileDialogRequest request{FileDialogKind::PickFolder, {}};
    request.options.title =
        std::string(tr(include_subfolders ? "Add folder and subfolders" : "Add folder"));
    // The subfolder choice travels with the pick, so it is still known when the dialog answers.
    start_file_dialog(transfers, notice, std::move(shell), std::move(request), {},
                      AddCombineFolder{include_subfolders});
}

}  // namespace ts::ui
