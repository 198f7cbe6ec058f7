#pragma once
// An export to an office format running on a thread of its own: the thread
// counts the pages it has done and leaves the file's bytes (or why not);
// the frame then asks where to save them.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <string>

#include "cos/object.hpp"
#include "engine/engine_error.hpp"
#include "engine/office_export.hpp"
#include "ui/tool_run/tool_run.hpp"

namespace ts::ui {

class ShellContext;

using OfficeExportCount = ToolRunCount;

using OfficeExportOutcome = std::expected<engine::OfficeExport, engine::EngineError>;

// Destroying a run stops its export after the page it is on and waits for
// the thread.
struct OfficeExportRun {
    std::string base_name;  // of the suggested file name
    std::uint8_t format = 0;
    ToolRun<OfficeExportCount, OfficeExportOutcome> run;
};

// Starts the export of the job; the shell is woken after each page and at
// the end. A thread that cannot start leaves its failure as the outcome.
OfficeExportRun start_office_export(engine::OfficeExportJob job, std::uint8_t format,
                                    std::string base_name, std::weak_ptr<ShellContext> shell);

}  // namespace ts::ui
