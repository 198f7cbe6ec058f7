#pragma once
// One PDF per chosen image or text file, written into a chosen folder under
// a free name, on a worker of its own ("tessolan-convert") with an engine
// of its own. Files that are PDFs already, that the engine cannot convert
// or that cannot be written are left out and listed in one notice.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/requests/area_scope.hpp"
#include "ui/requests/read_file.hpp"
#include "ui/tool_run/tool_run.hpp"
#include "ui/widgets/notices.hpp"

namespace ts::ui {

struct Documents;
struct FileTransfers;
struct NoticeState;
class ShellContext;

struct ConversionLeftOut {
    std::string name;
    std::string_view ours;  // our own reason, translated when shown
    std::string theirs;     // else the reader's, engine's or writer's words
};

// What the worker did with the files it reached: Cancel stops it between
// files, and each file written stays whole.
struct ConversionOutcome {
    std::size_t written = 0;
    std::vector<ConversionLeftOut> left_out;
};

using ConversionRun = ToolRun<ToolRunCount, ConversionOutcome>;

struct FileConversion {
    ConversionRun run;
    std::optional<std::string> folder;
};

// Starts converting; conversions started earlier go on. The engine's clock
// is the one the PDFs are dated by.
void convert_files_into_folder(FileTransfers& transfers, const Documents& documents,
                               std::weak_ptr<ShellContext> shell, std::vector<std::string> paths,
                               const std::string& folder);

// Asks for the folder the PDFs go into, then converts the files there.
void pick_folder_and_convert(const AreaScope& scope, std::vector<std::string> paths);

// Files already in memory have no folder to go to: nothing is written, and
// each is listed with its reason.
void convert_read_files_without_folder(FileTransfers& transfers, const Documents& documents,
                                       std::weak_ptr<ShellContext> shell,
                                       std::vector<ReadFile> files);

// Once a frame: each finished conversion shows "Left out: {names}", else
// "Wrote {n} files to {dir}" when any was written.
void poll_conversions(FileTransfers& transfers, NoticeState& notice);

// "Converting… {d} of {t}" of the oldest conversion running, and its Cancel.
std::optional<ProgressNotice> conversion_progress(const FileTransfers& transfers);
OptimizationCancel* conversion_cancel(FileTransfers& transfers);

}  // namespace ts::ui
