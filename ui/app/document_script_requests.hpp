#pragma once
// What the interface does with the effects a document's scripts leave:
// console lines and errors, the last message, and the requests (pages,
// printing, addresses, submitting, saving), some of which run commands.
#include "engine/engine.hpp"
#include "engine/session_records.hpp"

namespace ts::ui {

struct App;

// Consumes the effects taken out of the document's session.
void handle_document_script_requests(App& app, engine::DocumentId document,
                                     engine::ScriptEffects effects);

}  // namespace ts::ui
