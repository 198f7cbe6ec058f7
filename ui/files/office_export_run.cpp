#include "ui/files/office_export_run.hpp"

#include <system_error>
#include <utility>

#include "base/thread_name.hpp"
#include "ui/shell/shell_context.hpp"

namespace ts::ui {

std::expected<OfficeExportRun, std::string> start_office_export(engine::OfficeExportJob job,
                                                                std::uint8_t format,
                                                                std::string base_name,
                                                                std::weak_ptr<ShellContext> shell) {
    OfficeExportRun run;
    run.base_name = std::move(base_name);
    run.format = format;
    run.slot->total = job.pages.size();
    const auto wake = [shell] {
        if (const auto alive = shell.lock()) alive->request_repaint();
    };
    try {
        run.thread = std::jthread(
            [job = std::move(job), format, slot = run.slot, wake](std::stop_token stop) {
                base::set_thread_name("tessolan-export");
                auto made = engine::export_document(job, engine::export_format(format),
                                                    [&](std::size_t done, std::size_t total) {
                                                        {
                                                            const std::lock_guard guard(slot->lock);
                                                            slot->done = done;
                                                            slot->total = total;
                                                        }
                                                        wake();
                                                        return !stop.stop_requested();
                                                    });
                {
                    const std::lock_guard guard(slot->lock);
                    slot->result = std::move(made);
                }
                wake();
            });
    } catch (const std::system_error& error) {
        return std::unexpected(std::string(error.what()));
    }
    return run;
}

}  // namespace ts::ui
