#include "ui/app/combine_tool.hpp"

#include "ui/app/app.hpp"
#include "ui/combine_ui/combine_job.hpp"
#include "ui/combine_ui/combine_list.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"

namespace ts::ui {

CombineScope combine_scope(App& app) {
    return {app.combine,
            app.documents,
            app.notice,
            app.transfers,
            app.gui_context,
            app.user_settings.combine_view,
            !app.gui_context || app.synchronous_work};
}

void poll_combine_job(App& app, OpenGenerated open) {
    std::optional<FinishedCombine> finished = take_finished_combine(app.combine);
    if (!finished) return;
    if (!finished->result) {
        set_status_message(app.notice, "Couldn't combine files: {e}",
                           {{"e", finished->result.error().message()}});
        return;
    }
    const std::string notice =
        fill_placeholders(tr("Combined {n} files"), {{"n", std::to_string(finished->files)}});
    if (open(app, "Combined.pdf", std::move(*finished->result), notice))
        close_combine_tool(app.documents, app.combine);
}

std::optional<ProgressNotice> combine_progress(const App& app) {
    if (!app.combine.job) return std::nullopt;
    return ProgressNotice{std::string(tr("Combining files…")), 0.0f, false, true};
}

}  // namespace ts::ui
