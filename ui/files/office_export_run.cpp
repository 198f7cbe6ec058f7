/*
 * Runs an office export on a worker thread and returns the run that the frame watches. The body
 * owns the job, and what it returns becomes the outcome. Progress reports work both ways: they
 * publish the count, and their result tells the export whether to go on.
 */
#include "ui/files/office_export_run.hpp"

#include <utility>

#include "ui/shell/shell_context.hpp"

namespace ts::ui {

OfficeExportRun start_office_export(engine::OfficeExportJob job, std::uint8_t format,
                                    std::string base_name, std::weak_ptr<ShellContext> shell) {
    const auto wake = repaint_from_worker(shell);
    // The job is moved into the closure because this function returns while the thread may still
    // be working on it.
    auto body = [job = std::move(job), format,
                 wake](const ToolRunReporter<OfficeExportCount, OfficeExportOutcome>& report) {
        // Publishes the total before the first page is done, so 12 pages start as 0 of 12.
        report({0, job.pages.size()});
        return engine::export_document(job, engine::export_format(format),
                                       [&](std::size_t done, std::size_t total) {
                                           const bool go_on = report({done, total});
                                           // Woken after the count is stored, so the repaint finds
                                           // the new value.
                                           wake();
                                           return go_on;
                                       });
    };
    const auto failure = [](std::string text) -> OfficeExportOutcome {
        return std::unexpected(
            engine::EngineError::with_text(engine::EngineError::Kind::Message, std::move(text)));
    };
    return {std::move(base_name), format,
            start_tool_run<OfficeExportCount, OfficeExportOutcome>("tessolan-export",
                                                                   std::move(body), failure, wake)};
}

}  // namespace ts::ui
