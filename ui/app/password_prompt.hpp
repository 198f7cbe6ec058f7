#pragma once
// A plain open-password prompt: the document's name, a masked field, the
// request's message, OK and Cancel.
namespace ts::ui {

struct App;
class ShellContext;

void show_password_prompt(App& app, ShellContext& context);

}  // namespace ts::ui
