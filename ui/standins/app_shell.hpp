#pragma once
// The shell's own steps whose features come later (automation): named, with neutral bodies.

namespace ts::ui {

struct App;
class ShellContext;

void run_automation_requests(App& app, ShellContext& context);

}  // namespace ts::ui
