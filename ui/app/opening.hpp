#pragma once
// The front door for documents: opening by path (at once before the first
// frame, else through the open worker), taking the worker's answers, and the
// open-password prompt's answers.
#include <optional>
#include <string>

#include "cos/document.hpp"

namespace ts::ui {

struct App;

// Activates the tab that shows the file, or opens it.
void open_paths(App& app, const std::string& path,
                std::optional<std::string> after_command = std::nullopt);
void switch_or_open_path(App& app, const std::string& path);

// Opens the bytes and adds the tab, or makes the password prompt; the error
// text otherwise.
std::optional<std::string> open_with_password(App& app, const std::string& name,
                                              const std::optional<std::string>& path,
                                              const cos::SharedBytes& bytes,
                                              const std::optional<std::string>& password,
                                              bool activate);

// The prompt's OK (with the typed password) or Cancel (none).
void submit_password_prompt(App& app, std::optional<std::string> password);

// The permissions prompt's OK (with the typed password) or Cancel (none):
// lifts the document's restrictions, or asks again after a wrong password.
void lift_restrictions(App& app, std::optional<std::string> password);

// Applies every answer of the open worker that arrived, in submission order,
// unless the App is in a modal state.
void take_open_results(App& app);

// The display name of a path: its file name, else the whole path.
std::string display_name(const std::string& path);

}  // namespace ts::ui
