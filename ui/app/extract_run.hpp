#pragma once
// Extract pages copied on a worker of their own ("tessolan-extract") from a
// copy of the document taken in the frame; a later frame opens the one new
// document or asks for the folder of the separate files. Cancel, or a newer
// extract, drops them.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "engine/derived_documents.hpp"
#include "ui/files/generated_document.hpp"
#include "ui/files/result_files.hpp"
#include "ui/tool_run/tool_run.hpp"
#include "ui/widgets/notices.hpp"

namespace ts::ui {

struct App;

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

// Starts making `parts` from `source` on the worker as the current extract;
// one running before stops unseen.
void start_extract(App& app, engine::SplitSource source, std::vector<ExtractPart> parts,
                   ExtractPlan plan);

// Once a frame: one document opens through `open` ("Extracted {n} pages"),
// then its pages are deleted when asked and the source is as it was; the
// separate files go to the folder dialog; an error shows "Couldn't extract
// pages: {e}"; a cancelled extract says nothing.
void poll_extract(App& app, OpenGenerated open = open_generated_document);

// "Extracting pages…", or "Extracting… {d} of {t}" for separate files, while
// an extract runs, and its Cancel.
std::optional<ProgressNotice> extract_progress(const App& app);
OptimizationCancel* extract_cancel(App& app);

}  // namespace ts::ui
