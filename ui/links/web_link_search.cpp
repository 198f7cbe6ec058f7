/*
 * Runs the address search on a worker through the shared tool-run helpers and brings its state to
 * the interface by polling. Starting fills `running`; each take copies the progress out of the run
 * and, once a result is there, moves it to `finished` and clears `running`. The notice and the
 * cancel pointer read `running` alone, so both give nothing when no search runs.
 */
#include "ui/links/web_link_search.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "base/log.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"

namespace ts::ui {

void start_web_link_search(WebLinkSearch& search, engine::Session& session,
                           std::function<void()> wake) {
    using Reporter = ToolRunReporter<WebLinkCount, WebLinkOutcome>;
    engine::WebLinkJob job = engine::web_link_job(session);
    // Read here because `job` is moved into the worker's closure just below.
    const WebLinkCount count{0, job.pages.size()};
    auto body = [job = std::move(job), finder = search.finder,
                 wake](const Reporter& report) -> WebLinkOutcome {
        report({0, job.pages.size()});
        bool stopped = false;
        auto found = finder(job, [&](std::size_t done, std::size_t total) {
            // A false answer means stop. The flag outlives the callback, so a list cut short
            // becomes no outcome instead of passing for a full one.
            stopped = !report({done, total});
            if (wake) wake();
            return !stopped;
        });
        if (stopped) return std::nullopt;
        return found;
    };
    const auto failure = [](std::string text) -> WebLinkOutcome {
        base::logf(base::LogLevel::warn, "tessolan::links", "web address search failed: {}",
                   text);
        return std::nullopt;
    };
    // The old run goes before the new one starts, so two searches never overlap.
    search.running.reset();
    search.finished.reset();
    search.running.emplace(session.id, session.edit_count, count, false,
                           start_tool_run<WebLinkCount, WebLinkOutcome>(
                               "tessolan-weblinks", std::move(body), failure, std::move(wake)));
}

void take_web_link_search(WebLinkSearch& search) {
    if (!search.running) return;
    auto state = take_tool_run_state(search.running->run);
    search.running->count = state.progress;
    search.running->cancelling = state.cancelling;
    if (!state.result) return;
    search.finished = FinishedWebLinkSearch{search.running->document, search.running->edit_count,
                                            std::move(*state.result)};
    search.running.reset();
}

std::optional<ProgressNotice> web_link_search_notice(const WebLinkSearch& search) {
    if (!search.running) return std::nullopt;
    const WebLinkCount& count = search.running->count;
    // At least 1, which keeps the division below defined: 0 of 0 shows page 1 of 1 at share 0. The
    // page shown is the one being read, so 3 done of 10 shows 4, and 10 done stays at 10.
    const std::size_t total = std::max<std::size_t>(count.total, 1);
    const std::size_t shown = std::min(count.done + 1, total);
    return ProgressNotice{
        fill_placeholders(tr("Finding web addresses… page {d} of {t}"),
                          {{"d", std::to_string(shown)}, {"t", std::to_string(total)}}),
        static_cast<float>(count.done) / static_cast<float>(total), !search.running->cancelling,
        false};
}

OptimizationCancel* web_link_search_cancel(WebLinkSearch& search) {
    return search.running ? &search.running->run.shared->control : nullptr;
}

}  // namespace ts::ui
