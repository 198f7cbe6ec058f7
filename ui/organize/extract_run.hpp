#pragma once
// Extract pages copied on a worker of their own ("tessolan-extract") from a
// copy of the document taken in the frame; a later frame opens the one new
// document or asks for the folder of the separate files. Cancel, or a newer
// extract, drops them.
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/derived_documents.hpp"
#include "ui/files/result_files.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/tool_run/tool_run.hpp"
#include "ui/widgets/notices.hpp"

namespace ts::ui {

using ExtractCount = ToolRunCount;

// One file to make: its name and its pages (0-based, in order).
struct ExtractPart {
    std::string name;
    std::vector<std::uint64_t> pages;
};

using ExtractOutcome = std::expected<std::vector<ResultFile>, engine::EngineError>;
using ExtractRun = ToolRun<ExtractCount, ExtractOutcome>;

// What the frame does with the files once made.
struct ExtractPlan {
    engine::DocumentId source = 0;
    std::uint64_t edit_count = 0;  // the source's when its copy was taken
    std::vector<std::uint64_t> pages;
    bool delete_pages = false;
    bool separate = false;  // one file per page, into a chosen folder
};

struct ExtractRuns {
    std::optional<ExtractRun> current;  // the extract whose files will be used
    ExtractPlan plan;                   // the current one's
    // Extracts a newer one replaced: told to stop and let go once they have.
    std::vector<ExtractRun> dropped;
};

// What runs once the made files are where they go, over the program as it
// is then.
using AfterExtract = std::function<void(const AreaScope& scope)>;

// The services of the program the made files are handed to: `open` opens
// the one new document as an unsaved tab, shows `notice` and then runs
// `then` (false when the open failed at once); `write_to_folder` writes the
// separate files into the chosen folder and runs `then` once every file
// was written. An empty `then` runs nothing.
using OpenExtracted = std::function<bool(const std::string& name, cos::SharedBytes bytes,
                                         const std::string& notice, AfterExtract then)>;
using WriteExtracted = std::function<void(std::vector<ResultFile> files, const std::string& folder,
                                          AfterExtract then)>;
struct ExtractHandOver {
    OpenExtracted open;
    WriteExtracted write_to_folder;
};

// Starts making `parts` from `source` on the worker as the current extract;
// one running before stops unseen.
void start_extract(ExtractRuns& runs, const AreaScope& scope, engine::SplitSource source,
                   std::vector<ExtractPart> parts, ExtractPlan plan);

// Once a frame: one document opens through `hand_over.open` ("Extracted {n}
// pages"), then its pages are deleted when asked and the source is as it
// was; the separate files go to the folder dialog; an error shows
// "Couldn't extract pages: {e}"; a cancelled extract says nothing.
void poll_extract(ExtractRuns& runs, const AreaScope& scope, const ExtractHandOver& hand_over);

// "Extracting pages…", or "Extracting… {d} of {t}" for separate files, while
// an extract runs, and its Cancel.
std::optional<ProgressNotice> extract_progress(const ExtractRuns& runs);
OptimizationCancel* extract_cancel(ExtractRuns& runs);

}  // namespace ts::ui
