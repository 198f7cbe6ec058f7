#include "ui/commands/handlers.hpp"

#include <array>

#include "ui/standins/command_services.hpp"

namespace ts::ui {

bool run_handler(App& app, std::string_view id, const TargetPages& pages) {
    const std::array groups{file_handlers(), edit_handlers(), view_handlers(), page_handlers(),
                            help_handlers()};
    for (const std::span<const Handler> group : groups) {
        for (const Handler& handler : group) {
            if (handler.id == id) return handler.run(app, pages);
        }
    }
    run_tool_command(app, id, pages);
    return true;
}

}  // namespace ts::ui
