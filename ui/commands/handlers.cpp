/*
 * Finds the handler for an id by searching the groups in order, where the first match wins and
 * supplies the result. It does not test availability; run_command does that beforehand.
 */
#include "ui/commands/handlers.hpp"

#include <array>

#include "base/log.hpp"
#include "ui/commands/tool_handlers.hpp"

namespace ts::ui {

bool run_handler(App& app, std::string_view id, const TargetPages& pages) {
    const std::array groups{file_handlers(),  edit_handlers(), view_handlers(),
                            page_handlers(),  help_handlers(), tool_handlers(),
                            protect_tool_handlers()};
    for (const std::span<const Handler> group : groups) {
        for (const Handler& handler : group) {
            if (handler.id == id) return handler.run(app, pages);
        }
    }
    // Reached when no group lists the id. The result is true on this path even if run_tool_command
    // declines too, in which case a warning in the log is the only trace.
    if (!run_tool_command(app, id)) {
        base::logf(base::LogLevel::warn, "tessolan::commands", "no handler for {}", id);
    }
    return true;
}

}  // namespace ts::ui
