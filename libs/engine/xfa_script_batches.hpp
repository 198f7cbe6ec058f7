#pragma once
// Batches of form-script runs: the three drivers (on opening, after an edit
// of field values, and the edit "Run form script"), the calculation pass
// that closes each, the re-layouts scripts ask for (at most 50 a batch) and
// the end every batch shares: the write-back and the notes about stopped
// runs and dropped output.
#include <chrono>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "engine/xfa_open.hpp"
#include "engine/xfa_script_runs.hpp"
#include "xfa/template_model.hpp"

namespace ts::engine {

inline constexpr std::chrono::milliseconds kBatchTimeLimit{3000};
inline constexpr std::chrono::milliseconds kNamedScriptsTimeLimit{5000};

// Copies of the scripts of the node at `som_path` for `activity`, in list order.
std::vector<xfa::ScriptEntry> scripts_for_event(ScriptRunContext& context,
                                                std::string_view som_path,
                                                std::string_view activity);

// Every "calculate" script once, in list order.
std::optional<std::string> run_calculate_scripts(ScriptRunContext& context);

// The end of a batch: the held-back layout, the write-back, the session
// closed and the notes on stopped runs and dropped texts; the counts.
std::expected<ScriptChangeCounts, std::string> scripts_stopped_message(ScriptRunContext& context);

// Lays the form out again unless 50 re-layouts were done in this batch.
std::optional<std::string> relayout_limit(ScriptRunContext& context);

// "1 field value, 2 shown, hidden or locked objects"; empty for no changes.
std::string change_summary(const ScriptChangeCounts& counts);

// The "initialize" and "docReady" scripts, then the calculation pass. The
// state's stopped flag tells whether a run was abandoned.
Guarded<ScriptChangeCounts> run_open_scripts(cos::Document& document,
                                             const xfa::XfaTemplate& form_template,
                                             FormScriptState& state);

// The "change", "exit" and "validate" scripts of each changed field, then
// the calculation pass.
std::optional<std::string> run_field_change_scripts(cos::Document& document,
                                                    const xfa::XfaTemplate& form_template,
                                                    FormScriptState& state,
                                                    const std::vector<std::string>& changed_fields);

// The scripts of one node for one activity ("Run form script").
std::optional<std::string> run_event_scripts(cos::Document& document,
                                             const xfa::XfaTemplate& form_template,
                                             std::string_view som_path, std::string_view activity,
                                             FormScriptState& state);

}  // namespace ts::engine
