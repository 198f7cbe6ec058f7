#pragma once
// One batch of XFA form-script runs: the context a batch carries, what the
// batches of one session share, and the single run that sends a script to
// the script session thread and carries out what it asked for. Scripts never
// touch the document themselves: their effects reach it through here and
// the write-back (xfa_script_changes.hpp).
#include <chrono>
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cos/document.hpp"
#include "engine/session_records.hpp"
#include "forms/field_model.hpp"
#include "js/script_node.hpp"
#include "js/script_records.hpp"
#include "js/script_session.hpp"
#include "xfa/data_changes.hpp"
#include "xfa/datasets.hpp"
#include "xfa/overrides.hpp"
#include "xfa/script_tree.hpp"
#include "xfa/som_path.hpp"
#include "xfa/template_model.hpp"

namespace ts::engine {

// The four lists scripts leave for the interface.
using ScriptOutput = ScriptEffects;

inline constexpr std::size_t kMaxScriptMessages = 100;
inline constexpr std::size_t kMaxScriptLogLines = 1000;
inline constexpr std::size_t kMaxScriptErrors = 100;
inline constexpr std::uint64_t kMaxBatchRuns = 2000;
inline constexpr std::uint64_t kMaxBatchRelayouts = 50;

// What the batches of one session share.
struct FormScriptState {
    ScriptOutput output;
    // What a newly started script session receives.
    js::ScriptHostInfo host;
    // The datasets stream an earlier data write made (see
    // write_changes_to_datasets), kept between batches.
    std::optional<cos::Reference> data_write_memo;
    // Set when a run exceeded its time; no later run of any batch sharing
    // this state is admitted.
    bool stopped = false;
    // The script session's settings (tests put their own runner in).
    js::ScriptSessionOptions session_options;
};

// A field as the value changes of one batch see it.
struct ScriptFieldState {
    forms::FieldKind kind = forms::FieldKind::Text;
    std::vector<std::string> values;
    std::string on_value;  // the first widget's on state, "1" without one
    bool multi_select = false;
};

struct ScriptChangeCounts {
    std::uint64_t values = 0;
    std::uint64_t rows = 0;
    std::uint64_t presence_or_access = 0;
    friend bool operator==(const ScriptChangeCounts&, const ScriptChangeCounts&) = default;
};

// One batch of runs; used by one thread, never shared.
struct ScriptRunContext {
    ScriptRunContext(cos::Document& document, const xfa::XfaTemplate& form_template,
                     FormScriptState& state, std::chrono::milliseconds time_limit);

    cos::Document& document;
    const xfa::XfaTemplate& form_template;
    FormScriptState& state;

    // The tree scripts see with the form's scripts; none while stale.
    std::optional<xfa::ScriptTree> tree;
    // None until the first run, and again after a time-out.
    std::optional<js::ScriptSession> session;
    std::vector<xfa::XfaDataChange> pending_data;
    std::optional<xfa::XfaDataNode> data;
    std::chrono::milliseconds time_limit;
    std::chrono::steady_clock::time_point start;
    std::uint64_t runs = 0;
    std::uint64_t skipped = 0;
    std::uint64_t relayouts = 0;
    std::uint64_t left_out = 0;
    xfa::XfaOverrides overrides;
    std::map<std::string, std::vector<std::string>> pending_values;
    // SOM path to full name, and data path (as xfa::data_path_key) to the full
    // names bound there; built together on first use.
    std::optional<std::map<std::string, std::string>> som_index;
    std::unordered_map<std::string, std::vector<std::string>> data_index;
    std::optional<std::unordered_map<std::string, ScriptFieldState>> field_states;
    // Resolves SOM paths against the template, which no run changes.
    xfa::SomPathResolver resolver;
    ScriptChangeCounts counts;
    bool relayout_note_given = false;
    bool budget_note_given = false;
    bool overrides_changed = false;
};

// What a run that took place answered.
struct FormScriptRun {
    bool skipped = false;  // a limit refused it; nothing else is set
    std::optional<std::string> completion;
    std::optional<std::string> run_error;
    std::optional<bool> validity;
    bool timed_out = false;
    // Its effects held a value change of its own node.
    bool set_own_value = false;
};

// The run's answer, or the text of a reset, write-back or re-layout that
// failed while its effects were applied.
std::expected<FormScriptRun, std::string> run_form_scripts(ScriptRunContext& context,
                                                           const xfa::ScriptEntry& entry,
                                                           std::string_view value);

// Builds the tree and the script list when they are stale.
void ensure_script_nodes(ScriptRunContext& context);

// The copy a request carries (the tree already uses the host's kinds).
js::ScriptNode clone_script_node(const js::ScriptNode& node);

// The first node below `root`, depth first, that is not a field and whose
// own SOM path is `path`; no deeper than 64 levels.
const js::ScriptNode* find_script_node(const js::ScriptNode& root, std::string_view path);

struct SomParent {
    std::vector<xfa::SomSegment> data_path;  // the resolved path without its last step
    std::string parent_text;                 // the text before the last "."
    xfa::SomSegment last;
};
// None when the path resolves to nothing.
std::optional<SomParent> split_som_parent(const xfa::XfaTemplate& form_template,
                                          std::string_view path);

// Whether a reset reference names the field at `som_path`.
bool reset_reference_matches(std::string_view reference, std::string_view som_path);

// The texts joined with line feeds, as a field's values become data text.
std::string joined_script_lines(const std::vector<std::string>& values);

// Appends unless the list holds `cap` texts; a dropped text is counted.
void push_capped(std::vector<std::string>& list, std::size_t cap, std::string text,
                 std::uint64_t& left_out);

}  // namespace ts::engine
