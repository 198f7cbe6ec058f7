#include "ui/standins/app_shell.hpp"

namespace ts::ui {

std::optional<std::string> convert_launch_inputs(App&, const std::vector<std::string>&) {
    return std::nullopt;
}

void run_automation_requests(App&, ShellContext&) {}
void poll_printing(App&) {}

}  // namespace ts::ui
