#pragma once
// The plain password prompts (the open password, and the permissions
// password that lifts restrictions): the document's name, a masked field,
// the request's message, OK and Cancel.
namespace ts::ui {

struct App;
class ShellContext;

void show_password_prompt(App& app, ShellContext& context);
void show_permissions_password_prompt(App& app, ShellContext& context);

}  // namespace ts::ui
