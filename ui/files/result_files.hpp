#pragma once
// Several result files (split parts, pages extracted one per file) written
// into a folder the user chooses: every name checked before the dialog,
// each file written without replacing anything already there, and one
// notice for the outcome.
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/files/output_names.hpp"
#include "ui/requests/pick_actions.hpp"
#include "ui/tool_run/tool_run.hpp"

namespace ts::ui {

struct FileTransfers;
struct NoticeState;
class ShellContext;

inline constexpr std::size_t kMaxFileNameBytes = 255;

// `base` cut on a character boundary so that `base` + `suffix`, with room
// for two " (9999)" that numbering may add, fits kMaxFileNameBytes.
std::string fitted_file_name(std::string_view base, std::string_view suffix);

// Checks every name, then asks for the folder under `title` (shown as
// given); the pick writes the files there (write_files_to_folder). No
// files, nothing asked.
void save_files_to_folder(FileTransfers& transfers, NoticeState& notice,
                          std::weak_ptr<ShellContext> shell, std::vector<ResultFile> files,
                          const std::string& title);

// The first name that is not a plain file name, with its notice shown.
bool names_are_plain(NoticeState& notice, const std::vector<ResultFile>& files);

struct FolderWriteFailure {
    std::string name;  // the file's wanted name
    OutputWriteError error;
};

// How far writing a list of files went: the files written, in order, and
// the one that could not be.
struct FolderWriteOutcome {
    std::size_t written = 0;
    std::optional<FolderWriteFailure> failure;
};

// Told (files written, of how many) before each file; false stops there.
using FolderWriteProgress = std::function<bool(ToolRunCount)>;

// Each file under its name, or the first free "{stem} ({k}).{ext}"
// (output_candidate) when that is taken, up to the first that fails. Runs
// on any thread: it touches nothing but the folder.
// `before_write` is write_to_free_name's.
FolderWriteOutcome write_result_files(
    const std::vector<ResultFile>& files, const std::string& folder,
    const FolderWriteProgress& go_on = {},
    const std::function<void(const std::string& path)>& before_write = {});

// The outcome's notice: the failed file and why, or "Wrote {n} files to
// {dir}" once all `total` were written; true only then.
bool show_folder_write(NoticeState& notice, const FolderWriteOutcome& outcome, std::size_t total,
                       const std::string& folder);

// One file of an export into `folder`: a name that is not a plain file name
// is refused, and a name already taken there gets the first free "{stem}
// ({k}).{ext}", so nothing is replaced. None when written, else "{name}: "
// and why not (English, as the write reports it).
std::optional<std::string> write_export_file(const std::string& folder, const std::string& name,
                                             std::span<const std::uint8_t> bytes);

}  // namespace ts::ui
