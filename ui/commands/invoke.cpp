/*
 * Runs commands behind a barrier that turns exceptions into a log line and a notice, and moves the
 * selection between tabs.
 */
#include "ui/commands/invoke.hpp"

#include <exception>
#include <string>

#include "base/log.hpp"
#include "ui/app/app.hpp"
#include "ui/commands/dispatcher.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

void report_fault(App& app, std::string_view message) {
    base::logf(base::LogLevel::error, "tessolan::commands", "command failed: {}", message);
    set_status_message(app.notice,
                       "That didn't work: an internal error stopped it ({m}). Your documents "
                       "are unchanged.",
                       {{"m", message}});
}

}  // namespace

bool invoke_command(App& app, std::string_view id) {
    base::logf(base::LogLevel::debug, "tessolan::commands", "running command {}", id);
    try {
        return run_command(app, id);
    } catch (const std::exception& fault) {
        report_fault(app, fault.what());
    } catch (...) {
        // Catches thrown values that do not derive from std::exception and so carry no message to
        // show.
        report_fault(app, "unknown error");
    }
    return true;
}

void cycle_tab(App& app, bool forward) {
    const std::size_t documents = app.documents.tabs.size();
    // Home takes the position after the last document. With 3 documents and Home open there are 4
    // positions: forward from document 2 gives 3, which is Home, and forward again gives (3 + 1) %
    // 4 = 0.
    const std::size_t positions = documents + (app.documents.home_tab_open ? 1 : 0);
    if (positions == 0) return;
    std::optional<std::size_t> current;
    if (app.documents.active_tab) {
        current = *app.documents.active_tab;
    } else if (app.documents.home_tab_open) {
        current = documents;
    }
    std::size_t target = 0;
    // With no known position, or an index past the end, cycling enters at the first position going
    // forward and at the last going backward.
    if (!current || *current >= positions) {
        target = forward ? 0 : positions - 1;
    } else if (forward) {
        target = (*current + 1) % positions;
    } else {
        // The zero case is separate because the index is unsigned and 0 - 1 would wrap to a huge
        // value.
        target = *current == 0 ? positions - 1 : *current - 1;
    }
    if (target < documents) {
        app.documents.active_tab = target;
    } else {
        app.documents.active_tab.reset();
        app.documents.home_tab_open = true;
    }
}

}  // namespace ts::ui
