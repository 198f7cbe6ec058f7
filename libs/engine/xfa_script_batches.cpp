#include "engine/xfa_script_batches.hpp"

#include <fmt/format.h>

#include <utility>

#include "base/white_space.hpp"
#include "engine/xfa_field_values.hpp"
#include "engine/xfa_script_changes.hpp"
#include "xfa/form_layout.hpp"

namespace ts::engine {

namespace {

std::vector<xfa::ScriptEntry> scripts_with_activity(ScriptRunContext& context,
                                                    std::string_view first,
                                                    std::string_view second = {}) {
    ensure_script_nodes(context);
    std::vector<xfa::ScriptEntry> chosen;
    for (const xfa::ScriptEntry& entry : context.tree->scripts) {
        if (entry.activity == first || (!second.empty() && entry.activity == second)) {
            chosen.push_back(entry);
        }
    }
    return chosen;
}

// Runs each entry with `value`; the first failed run's text.
std::optional<std::string> run_script_entries(ScriptRunContext& context,
                                              const std::vector<xfa::ScriptEntry>& entries,
                                              std::string_view value) {
    for (const xfa::ScriptEntry& entry : entries) {
        std::expected<FormScriptRun, std::string> run = run_form_scripts(context, entry, value);
        if (!run) return std::move(run.error());
    }
    return std::nullopt;
}

std::optional<std::string> run_validate_scripts(ScriptRunContext& context,
                                                const std::string& field_name,
                                                const std::string& som, const std::string& value) {
    for (const xfa::ScriptEntry& entry : scripts_for_event(context, som, "validate")) {
        std::expected<FormScriptRun, std::string> run = run_form_scripts(context, entry, value);
        if (!run) return std::move(run.error());
        if (run->skipped) continue;
        const bool refused = run->run_error || run->validity == false;
        if (!refused || base::trim_white_space(value).empty()) continue;
        push_capped(context.state.output.messages, kMaxScriptMessages,
                    entry.message.value_or(fmt::format("{}: the value is not valid", field_name)),
                    context.left_out);
    }
    return std::nullopt;
}

std::string script_summary_part(std::uint64_t count, std::string_view one, std::string_view many) {
    return fmt::format("{} {}", count, count == 1 ? one : many);
}

}  // namespace

std::vector<xfa::ScriptEntry> scripts_for_event(ScriptRunContext& context,
                                                std::string_view som_path,
                                                std::string_view activity) {
    ensure_script_nodes(context);
    std::vector<xfa::ScriptEntry> chosen;
    for (const xfa::ScriptEntry& entry : context.tree->scripts) {
        if (entry.som == som_path && entry.activity == activity) chosen.push_back(entry);
    }
    return chosen;
}

std::optional<std::string> run_calculate_scripts(ScriptRunContext& context) {
    for (const xfa::ScriptEntry& entry : scripts_with_activity(context, "calculate")) {
        std::expected<FormScriptRun, std::string> run = run_form_scripts(context, entry, "");
        if (!run) return std::move(run.error());
        if (run->skipped || run->run_error || run->set_own_value || !run->completion) continue;
        apply_value_change(context, entry.som, *run->completion);
    }
    return std::nullopt;
}

std::optional<std::string> relayout_limit(ScriptRunContext& context) {
    if (context.relayouts >= kMaxBatchRelayouts) {
        if (!context.relayout_note_given) {
            push_capped(context.state.output.errors, kMaxScriptErrors,
                        fmt::format("The form's scripts asked to lay it out again more than {} "
                                    "times; the form is laid out once more when they finish",
                                    kMaxBatchRelayouts),
                        context.left_out);
            context.relayout_note_given = true;
        }
        return std::nullopt;
    }
    ++context.relayouts;
    if (std::optional<std::string> failed = flush_script_changes(context)) return failed;
    std::expected<xfa::XfaLayoutInfo, xfa::XfaError> laid_out =
        xfa::relayout_xfa_form(context.document, context.form_template);
    if (!laid_out) return laid_out.error().message();
    append_log_lines(context, std::move(laid_out->warnings));
    if (std::optional<std::string> failed = refresh_field_appearances(context.document))
        return failed;
    append_log_lines(context, undrawn_field_messages(context.document));
    drop_script_indexes(context);
    context.tree.reset();
    return std::nullopt;
}

std::expected<ScriptChangeCounts, std::string> scripts_stopped_message(ScriptRunContext& context) {
    if (context.relayout_note_given) {
        context.relayouts = 0;
        context.relayout_note_given = false;
        if (std::optional<std::string> failed = relayout_limit(context))
            return std::unexpected(std::move(*failed));
    }
    if (std::optional<std::string> failed = flush_script_changes(context))
        return std::unexpected(std::move(*failed));
    context.session.reset();
    std::vector<std::string>& errors = context.state.output.errors;
    if (context.skipped > 0) {
        const std::string reason = context.state.stopped ? std::string("one ran too long")
                                   : context.runs >= kMaxBatchRuns
                                       ? fmt::format("more than {} scripts ran", kMaxBatchRuns)
                                       : fmt::format("the scripts took more than {} seconds",
                                                     context.time_limit.count() / 1000);
        errors.push_back(fmt::format("The form's scripts were stopped: {}; {} more were skipped",
                                     reason, context.skipped));
    }
    if (context.left_out > 0) {
        errors.push_back(fmt::format(
            "The form's scripts produced too much output; {} more messages were left out",
            context.left_out));
    }
    return context.counts;
}

std::string change_summary(const ScriptChangeCounts& counts) {
    std::vector<std::string> parts;
    if (counts.values > 0)
        parts.push_back(script_summary_part(counts.values, "field value", "field values"));
    if (counts.rows > 0) {
        parts.push_back(
            script_summary_part(counts.rows, "added or removed row", "added or removed rows"));
    }
    if (counts.presence_or_access > 0) {
        parts.push_back(script_summary_part(counts.presence_or_access,
                                            "shown, hidden or locked object",
                                            "shown, hidden or locked objects"));
    }
    std::string joined;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) joined += ", ";
        joined += parts[i];
    }
    return joined;
}

Guarded<ScriptChangeCounts> run_open_scripts(cos::Document& document,
                                             const xfa::XfaTemplate& form_template,
                                             FormScriptState& state) {
    state.stopped = false;
    return run_guarded_step([&]() -> Guarded<ScriptChangeCounts> {
        ScriptRunContext context(document, form_template, state, kBatchTimeLimit);
        const auto failed = [](std::string text) {
            return std::unexpected(GuardedFailure{std::move(text), false});
        };
        if (auto run = run_script_entries(
                context, scripts_with_activity(context, "initialize", "docReady"), ""))
            return failed(std::move(*run));
        if (auto calculated = run_calculate_scripts(context)) return failed(std::move(*calculated));
        std::expected<ScriptChangeCounts, std::string> counts = scripts_stopped_message(context);
        if (!counts) return failed(std::move(counts.error()));
        return *counts;
    });
}

std::optional<std::string> run_field_change_scripts(
    cos::Document& document, const xfa::XfaTemplate& form_template, FormScriptState& state,
    const std::vector<std::string>& changed_fields) {
    ScriptRunContext context(document, form_template, state, kBatchTimeLimit);
    for (const std::string& name : changed_fields) {
        const std::map<std::string, std::string>& index = script_field_index(context);
        const auto entry =
            std::ranges::find_if(index, [&](const auto& pair) { return pair.second == name; });
        if (entry == index.end()) continue;
        const std::string som = entry->first;
        const std::unordered_map<std::string, ScriptFieldState>& states =
            field_state_index(context);
        const auto field = states.find(name);
        const std::string value =
            field == states.end() ? std::string() : joined_script_lines(field->second.values);
        if (auto failed =
                run_script_entries(context, scripts_for_event(context, som, "change"), value))
            return failed;
        if (auto failed =
                run_script_entries(context, scripts_for_event(context, som, "exit"), value))
            return failed;
        if (auto failed = run_validate_scripts(context, name, som, value)) return failed;
    }
    if (std::optional<std::string> failed = run_calculate_scripts(context)) return failed;
    std::expected<ScriptChangeCounts, std::string> counts = scripts_stopped_message(context);
    if (!counts) return std::move(counts.error());
    return std::nullopt;
}

std::optional<std::string> run_event_scripts(cos::Document& document,
                                             const xfa::XfaTemplate& form_template,
                                             std::string_view som_path, std::string_view activity,
                                             FormScriptState& state) {
    ScriptRunContext context(document, form_template, state, kNamedScriptsTimeLimit);
    const std::vector<xfa::ScriptEntry> entries = scripts_for_event(context, som_path, activity);
    if (entries.empty()) return fmt::format("{} has no {} script", som_path, activity);
    if (std::optional<std::string> failed = run_script_entries(context, entries, "")) return failed;
    context.start = std::chrono::steady_clock::now();
    context.time_limit = kBatchTimeLimit;
    if (std::optional<std::string> failed = run_calculate_scripts(context)) return failed;
    std::expected<ScriptChangeCounts, std::string> counts = scripts_stopped_message(context);
    if (!counts) return std::move(counts.error());
    return std::nullopt;
}

}  // namespace ts::engine
