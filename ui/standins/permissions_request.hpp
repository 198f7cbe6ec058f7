#pragma once
// Stand-in until the password prompts land: asking for a document's
// permissions password only raises the prompt's flag.
#include "engine/engine.hpp"

namespace ts::ui {

struct App;

void ask_permissions_password(App& app, engine::DocumentId document);

}  // namespace ts::ui
