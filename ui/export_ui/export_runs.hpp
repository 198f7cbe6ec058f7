#pragma once
// The exports of page pictures, text and embedded images the App tracks,
// each writing into its folder on a thread of its own.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/tool_run/tool_run.hpp"

namespace ts::ui {

enum class ExportKind : std::uint8_t { PagePictures = 0, Text = 1, AllImages = 2 };

using ExportCount = ToolRunCount;

// The worker's outcome is the final message, folder included.
using ExportShared = ToolRunShared<ExportCount, std::string>;
using ExportRun = ToolRun<ExportCount, std::string>;

struct ExportRuns {
    // The export whose progress and final message the notice shows.
    std::optional<ExportRun> tracked;
    // Exports a newer one took the notice from: they still run to their end
    // and write their files, unseen, and are let go once they finish.
    std::vector<ExportRun> replaced;
};

}  // namespace ts::ui
