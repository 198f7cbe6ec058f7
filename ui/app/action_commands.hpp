#pragma once
// The Action Wizard's records as the App holds them.
namespace ts::ui {

struct App;
struct ActionsScope;

ActionsScope action_scope(App& app);
void poll_action_run(App& app);

}  // namespace ts::ui
