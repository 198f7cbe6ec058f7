#pragma once
// Stand-ins for what the window chrome calls until it lands elsewhere: the
// command entry point's body (declared in ui/commands/invoke.hpp; here only
// the theme commands and the community link act), the Open dialog and the
// document's display title.
#include <string>
#include <string_view>

#include "engine/engine.hpp"
#include "ui/commands/invoke.hpp"

namespace ts::ui {

struct App;

// The Open dialog: nothing yet.
void show_open_dialog(App& app);

// The document's display name: its file name.
std::string document_title(const engine::Session& session);

}  // namespace ts::ui
