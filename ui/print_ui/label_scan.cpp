/*
 * Keeps the label layout's printed areas in step with the pages to print, with the drawing left to
 * a worker. A call first takes in a finished run, then compares the tidied page list with the one
 * answered and the one under way. A new run starts only when the list matches neither.
 */
#include "ui/print_ui/label_scan.hpp"

#include <algorithm>

#include "engine/label_areas.hpp"

namespace ts::ui {

std::vector<std::uint64_t> label_scan_pages(const std::vector<std::uint64_t>& printed) {
    std::vector<std::uint64_t> pages = printed;
    std::ranges::sort(pages);
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    // Cut after sorting, so the lowest page indexes are the ones kept.
    if (pages.size() > kLabelScanPages) pages.resize(kLabelScanPages);
    return pages;
}

void drive_label_scan(LabelAreas& labels, const engine::Session& session,
                      const std::vector<std::uint64_t>& printed, std::function<void()> wake) {
    if (labels.scan) {
        auto state = take_tool_run_state(labels.scan->run);
        if (state.result) {
            // A scan that failed finds no areas: its pages are not tried again.
            labels.areas = std::move(*state.result).value_or(std::vector<print::LabelArea>{});
            labels.pages = std::move(labels.scan->pages);
            labels.scan.reset();
        }
    }
    std::vector<std::uint64_t> pages = label_scan_pages(printed);
    // An unset `labels.pages` equals no list, so the first call goes on even with nothing to
    // print.
    if (labels.pages == pages || (labels.scan && labels.scan->pages == pages)) return;
    if (pages.empty()) {
        labels.scan.reset();
        labels.areas.clear();
        labels.pages = std::move(pages);
        return;
    }
    // The drawing happens on the worker, from the pages as the view draws them now.
    auto body = [snapshot = engine::render_snapshot(session), pages](
                    const ToolRunReporter<std::monostate,
                                          std::optional<std::vector<print::LabelArea>>>& report) {
        return engine::scan_label_areas(snapshot, pages, [&] { return report({}); });
    };
    const auto failure = [](std::string) { return std::optional<std::vector<print::LabelArea>>{}; };
    // Dropped before the next run is started, not during the emplace. The areas of the earlier
    // list stay until the new ones arrive.
    labels.scan.reset();
    labels.scan.emplace(
        pages, start_tool_run<std::monostate, std::optional<std::vector<print::LabelArea>>>(
                   "tessolan-labels", std::move(body), failure, std::move(wake)));
}

}  // namespace ts::ui
