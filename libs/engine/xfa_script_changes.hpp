#pragma once
// The value changes form scripts make, kept in step across their three
// homes: the AcroForm fields bound to a node, the XFA data, and the script
// tree later runs see. Changes wait in the batch's context and are written
// into the document in one step.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/xfa_script_runs.hpp"
#include "xfa/data_changes.hpp"

namespace ts::engine {

// Records a script's change of the node at `som_path` to `value`.
void apply_value_change(ScriptRunContext& context, std::string_view som_path,
                        std::string_view value);

// Applies the change to the cached data and queues it for the write-back.
void queue_data_change(ScriptRunContext& context, xfa::XfaDataChange change);

// Writes the pending data changes, field values and overrides into the
// document, in that order; the first failure's text.
std::optional<std::string> flush_script_changes(ScriptRunContext& context);

// SOM path to field full name (the data path index is built with it).
const std::map<std::string, std::string>& script_field_index(ScriptRunContext& context);
const std::unordered_map<std::string, ScriptFieldState>& field_state_index(
    ScriptRunContext& context);

// Drops the three indexes (after a re-layout).
void drop_script_indexes(ScriptRunContext& context);

void append_log_lines(ScriptRunContext& context, std::vector<std::string> lines);

}  // namespace ts::engine
