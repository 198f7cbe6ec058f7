#pragma once
// Result files written into a chosen folder on a worker of their own
// ("tessolan-write"): a later frame shows the outcome's notice and, once
// every file is written, runs what the caller asked to follow.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/files/result_files.hpp"
#include "ui/tool_run/tool_run.hpp"
#include "ui/widgets/notices.hpp"

namespace ts::ui {

struct AreaScope;

using FolderWriteRun = ToolRun<ToolRunCount, FolderWriteOutcome>;

struct FolderWrite {
    FolderWriteRun run;
    std::size_t total = 0;
    std::string folder;
    std::function<void(const AreaScope&)> then;  // only after every file was written
};

struct FolderWrites {
    std::vector<FolderWrite> running;  // oldest first
    // Called on the worker before each file is written, with its path:
    // tests hold a write there.
    std::function<void(const std::string& path)> before_write;
};

// Starts writing `files` into `folder`; writes started earlier go on.
void write_files_to_folder(FolderWrites& writes, const AreaScope& scope,
                           std::vector<ResultFile> files, const std::string& folder,
                           std::function<void(const AreaScope&)> then = {});

// Once a frame: each finished write shows its notice and, when all its
// files were written, runs its follow-up.
void poll_folder_writes(FolderWrites& writes, const AreaScope& scope);

// "Saving files… {d} of {t}" of the oldest write still running.
std::optional<ProgressNotice> folder_write_progress(const FolderWrites& writes);

}  // namespace ts::ui
