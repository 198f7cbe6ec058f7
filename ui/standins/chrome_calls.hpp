#pragma once
// Stand-ins for what the window chrome calls until it lands elsewhere: the
// command dispatcher, the Open dialog and the document's display title.
#include <string>
#include <string_view>

#include "engine/engine.hpp"

namespace ts::ui {

struct App;

// Runs a command by id: only the theme commands and the community link
// act here.
bool invoke_command(App& app, std::string_view id);

// The Open dialog: nothing yet.
void show_open_dialog(App& app);

// The document's display name: its file name.
std::string document_title(const engine::Session& session);

}  // namespace ts::ui
