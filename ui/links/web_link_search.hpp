#pragma once
// The search for unlinked web addresses that "Create links from URLs"
// makes: it reads every page's text on a worker, from a copy of the
// document taken when it starts, counts the pages it has read, and its
// Cancel stops it after the page it is on. Dropping a search stops it and
// waits for its thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/web_links.hpp"
#include "ui/tool_run/tool_run.hpp"
#include "ui/widgets/notices.hpp"

namespace ts::ui {

using WebLinkCount = ToolRunCount;

// The addresses found; none when the search was stopped or failed.
using WebLinkOutcome = std::optional<std::vector<engine::WebLinkCandidate>>;

// What runs on the worker; tests put a held one in.
using WebLinkFinder = std::function<std::vector<engine::WebLinkCandidate>(
    const engine::WebLinkJob&, const engine::WebLinkProgress&)>;

// A search of one document as it was at one edit count.
struct WebLinkRun {
    engine::DocumentId document = 0;
    std::uint64_t edit_count = 0;
    WebLinkCount count;  // as the last frame saw it
    bool cancelling = false;
    ToolRun<WebLinkCount, WebLinkOutcome> run;
};

// A search that has ended, taken out of its run.
struct FinishedWebLinkSearch {
    engine::DocumentId document = 0;
    std::uint64_t edit_count = 0;
    WebLinkOutcome outcome;
};

struct WebLinkSearch {
    std::optional<WebLinkRun> running;
    // Ended while another tab was active: it waits for its own.
    std::optional<FinishedWebLinkSearch> finished;
    WebLinkFinder finder = engine::find_web_links;
};

// Starts searching the session's pages (a running or waiting search is
// dropped).
// `wake` asks for a frame from the worker.
void start_web_link_search(WebLinkSearch& search, engine::Session& session,
                           std::function<void()> wake);

// Copies the running search's count and moves it to `finished` once it has
// ended.
void take_web_link_search(WebLinkSearch& search);

// "Finding web addresses… page {d} of {t}" with the share of pages read and
// Cancel while a search runs.
std::optional<ProgressNotice> web_link_search_notice(const WebLinkSearch& search);

// Where the progress box's Cancel goes while a search runs.
OptimizationCancel* web_link_search_cancel(WebLinkSearch& search);

}  // namespace ts::ui
