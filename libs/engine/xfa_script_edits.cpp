/*
 * Runs form scripts as part of a document edit: either one event of one node, or the scripts that
 * follow from the fields an edit changed. Both ways make a FormScriptState from the edit context,
 * run the batch inside a guarded step and hand the state back before they look at the outcome. A
 * failure ends the first kind of edit with an error, while the second only records it.
 */
#include "engine/xfa_script_edits.hpp"

#include <fmt/format.h>

#include <unordered_map>
#include <utility>
#include <variant>

#include "engine/open_session.hpp"
#include "engine/xfa_field_values.hpp"
#include "engine/xfa_script_batches.hpp"

namespace ts::engine {

// The memo goes in here and comes back in take_back_script_state, so the data writes of successive
// edits can replace one stream.
FormScriptState script_state_for_edit(const EditContext& context) {
    FormScriptState state;
    state.host.title = context.file_name;
    state.host.page_count = context.page_count;
    state.data_write_memo = context.data_write_memo;
    return state;
}

void take_back_script_state(EditContext& context, FormScriptState& state) {
    append_script_requests(context.script_requests, state.output);
    context.data_write_memo = state.data_write_memo;
    // A stopped batch switches scripts off in the context, so later calls here with the same
    // context refuse or return at once.
    if (state.stopped) {
        context.scripts_abandoned = true;
        context.scripts_allowed = false;
    }
}

std::expected<void, EngineError> run_form_script(cos::Document& document,
                                                 const edits::RunFormScript& edit,
                                                 EditContext& context) {
    if (!context.scripts_allowed) {
        return fail(EngineError::Kind::Message, "the form's scripts don't run for this document");
    }
    if (!context.script_session) {
        return fail(EngineError::Kind::Message,
                    fmt::format("{} has no {} script", edit.node, edit.event));
    }
    FormScriptState state = script_state_for_edit(context);
    // The batch reports failure as a text, which becomes the guarded step's error so that one
    // check below covers both.
    const Guarded<std::monostate> ran = run_guarded_step([&]() -> Guarded<std::monostate> {
        if (std::optional<std::string> failed =
                run_event_scripts(document, *context.script_session, edit.node, edit.event, state))
            return std::unexpected(GuardedFailure{std::move(*failed), false});
        return std::monostate{};
    });
    // Comes before the check of the outcome, so that requests, memo and a stop are kept even when
    // the run failed.
    take_back_script_state(context, state);
    if (!ran) return fail(EngineError::Kind::Message, ran.error().text);
    return {};
}

// Names come in the order of the later document. A field found only there counts as changed; one
// found only in the earlier document is not reported.
std::vector<std::string> changed_field_names(const cos::Document& before,
                                             const cos::Document& after) {
    std::unordered_map<std::string, xfa::XfaFieldValue> earlier;
    for (FieldValueEntry& entry : collect_field_values(before)) {
        earlier.emplace(std::move(entry.name), std::move(entry.value));
    }
    std::vector<std::string> changed;
    for (FieldValueEntry& entry : collect_field_values(after)) {
        const auto found = earlier.find(entry.name);
        if (found == earlier.end() || !(found->second == entry.value))
            changed.push_back(std::move(entry.name));
    }
    return changed;
}

void run_field_scripts_after_edit(cos::Document& document,
                                  const std::vector<std::string>& changed_fields,
                                  EditContext& context) {
    // Returns silently where run_form_script would fail, because here the scripts are a side
    // effect of an edit that stands without them.
    if (!context.scripts_allowed || !context.script_session || changed_fields.empty()) return;
    FormScriptState state = script_state_for_edit(context);
    const Guarded<std::monostate> ran = run_guarded_step([&]() -> Guarded<std::monostate> {
        if (std::optional<std::string> failed =
                run_field_change_scripts(document, *context.script_session, state, changed_fields))
            return std::unexpected(GuardedFailure{std::move(*failed), false});
        return std::monostate{};
    });
    take_back_script_state(context, state);
    if (!ran) context.script_requests.errors.push_back(ran.error().text);
}

}  // namespace ts::engine
