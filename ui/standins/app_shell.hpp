#pragma once
// The shell's own steps whose features come later (start-up conversion,
// automation, the print poll): named, with neutral bodies.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ts::ui {

struct App;
class ShellContext;

std::optional<std::string> convert_launch_inputs(App& app, const std::vector<std::string>& files);

void run_automation_requests(App& app, ShellContext& context);
void poll_printing(App& app);

}  // namespace ts::ui
