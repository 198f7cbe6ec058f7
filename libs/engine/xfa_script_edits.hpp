#pragma once
// Form scripts on the edit path: the edit "Run form script", and the
// scripts of the fields an edit changed.
#include <expected>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "engine/document_edit.hpp"
#include "engine/edit_context.hpp"
#include "engine/engine_error.hpp"
#include "engine/xfa_script_runs.hpp"

namespace ts::engine {

// What a batch of this edit shares with the session, and its hand-back:
// the batch's lists join the edit's, its memo and stop follow the session.
FormScriptState script_state_for_edit(const EditContext& context);
void take_back_script_state(EditContext& context, FormScriptState& state);

// The node's scripts for the activity, then the calculation pass.
std::expected<void, EngineError> run_form_script(cos::Document& document,
                                                 const edits::RunFormScript& edit,
                                                 EditContext& context);

// The full names of the fields whose value differs between the two.
std::vector<std::string> changed_field_names(const cos::Document& before,
                                             const cos::Document& after);

// The "change", "exit" and "validate" scripts of the changed fields, when
// the context lets scripts run; a batch's failure goes to the context's
// errors, a run that took too long switches the scripts off.
void run_field_scripts_after_edit(cos::Document& document,
                                  const std::vector<std::string>& changed_fields,
                                  EditContext& context);

}  // namespace ts::engine
