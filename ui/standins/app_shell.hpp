#pragma once
// The shell's own steps whose features come later (automation, the print
// poll): named, with neutral bodies.

namespace ts::ui {

struct App;
class ShellContext;

void run_automation_requests(App& app, ShellContext& context);
void poll_printing(App& app);

}  // namespace ts::ui
