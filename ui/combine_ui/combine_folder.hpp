#pragma once
// Adding a folder to the Combine list: the folder dialog, and the scan that
// turns a folder into the sorted paths of the files the tool takes.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "ui/files/file_transfers.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

class ShellContext;

inline constexpr std::size_t kCombineFolderFileLimit = 1000;
inline constexpr std::size_t kCombineFolderDepthLimit = 16;

struct CombineFolderScan {
    std::vector<std::string> paths;  // in natural path order
    bool cut_short = false;          // more than the limit were found
};

// The regular files with a taken extension, depth first, subfolders to the
// depth limit; dot folders and links to folders are not entered, and what
// can't be read is passed over.
CombineFolderScan scan_combine_folder(const std::string& folder, bool include_subfolders);
// The folder's name for messages: its last component, or the whole path.
std::string combine_folder_display_name(const std::string& folder);

// The folder dialog; the chosen folder comes back as an AddCombineFolder pick.
void pick_combine_folder(FileTransfers& transfers, NoticeState& notice,
                         std::weak_ptr<ShellContext> shell, bool include_subfolders);

}  // namespace ts::ui
