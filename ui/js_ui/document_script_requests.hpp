#pragma once
// What the interface does with the effects a document's scripts leave:
// console lines and errors, the last message, and the requests (pages,
// printing, addresses, submitting, saving), some of which run commands.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.hpp"
#include "engine/session_records.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

struct PrintDialogState;

// What the effects go to besides the scope: the Print dialog's record, the
// console's lines, and the notice of whether a command may run now (a
// document may only ask to be saved; the user decides).
struct ScriptEffectTargets {
    PrintDialogState& print_dialog;
    std::vector<std::string>& console_log;
    std::function<void(std::string_view command)> tell_command_availability;
};

// Consumes the effects taken out of the document's session.
void handle_document_script_requests(const AreaScope& scope, const ScriptEffectTargets& targets,
                                     engine::DocumentId document, engine::ScriptEffects effects);

}  // namespace ts::ui
