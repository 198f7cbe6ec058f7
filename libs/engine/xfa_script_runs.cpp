/*
 * Runs one script entry on a copy of the script tree and carries the effects it reports into the
 * batch's context. The batch limits are tested first, then the tree and the session are made if
 * they are not there yet, and after a run without error the effects are applied in their order.
 * Value and data changes join the queues that flush_script_changes writes, and a reset flushes
 * those queues before it starts. Effects that alter the layout set a flag, which is acted on once
 * after the last effect.
 */
#include "engine/xfa_script_runs.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "base/white_space.hpp"
#include "engine/xfa_script_batches.hpp"
#include "engine/xfa_script_changes.hpp"
#include "forms/form_filling.hpp"
#include "xfa/form_access.hpp"

namespace ts::engine {

namespace {

using js::EffectKind;

// Bounds the recursion of find_script_node_below: the root's children are level 1, and nodes below
// level 64 are not found.
constexpr std::size_t kMaxScriptNodeDepth = 64;

// The activities a user's action starts get the longer limits.
bool is_user_script_activity(std::string_view activity) {
    return activity == "exit" || activity == "change" || activity == "click" || activity == "enter";
}

// Needs context.tree to be built. A click gets 3, 1'000'000 and 256 as its time, loop and depth
// limits, an initialize 1, 100'000 and 64.
js::ScriptRunRequest script_run_request(ScriptRunContext& context, const xfa::ScriptEntry& entry,
                                        std::string_view value) {
    const bool user = is_user_script_activity(entry.activity);
    js::ScriptRunRequest request;
    // The run gets its own copy, so nothing the script does to the nodes reaches context.tree; its
    // changes come back as effects.
    request.root = clone_script_node(context.tree->root);
    request.source = entry.script;
    request.event_name = entry.activity;
    request.this_path = entry.som;
    request.new_text = std::string(value);
    request.time_limit = js::ScriptDuration{user ? 3u : 1u, 0};
    request.loop_limit = user ? 1'000'000 : 100'000;
    request.depth_limit = user ? 256 : 64;
    request.formcalc = entry.formcalc;
    return request;
}

// Each call adds to either runs or skipped. The batch limits are tested only before a run; once
// started, it is bound by the limits in its own request.
bool script_run_admitted(ScriptRunContext& context) {
    // The steady clock does not jump when the system time is changed.
    const auto elapsed = std::chrono::steady_clock::now() - context.start;
    if (context.runs >= kMaxBatchRuns || elapsed >= context.time_limit || context.state.stopped) {
        ++context.skipped;
        return false;
    }
    ++context.runs;
    return true;
}

using CountKey = std::pair<std::string, std::string>;  // parent text, name

// Counts the parent's children with the instance's name. find_script_node looks only below the
// root, so an empty parent text or the root's own path is handled here. An unknown parent gives 0.
std::uint64_t tree_instance_count(const ScriptRunContext& context, const SomParent& parent) {
    const js::ScriptNode& root = context.tree->root;
    const js::ScriptNode* node = parent.parent_text.empty() || parent.parent_text == root.som_path
                                     ? &root
                                     : find_script_node(root, parent.parent_text);
    if (!node) return 0;
    return static_cast<std::uint64_t>(
        std::ranges::count(node->children, parent.last.name, &js::ScriptNode::name));
}

// The instance count of every parent that an added or removed instance
// names, taken before any effect applies.
std::map<CountKey, std::uint64_t> instance_counts(ScriptRunContext& context,
                                                  const std::vector<js::ScriptEffect>& effects) {
    // This has to happen first because the effects drop context.tree, which the counting reads.
    // Several effects on the same parent and name share one entry.
    std::map<CountKey, std::uint64_t> counts;
    for (const js::ScriptEffect& effect : effects) {
        if (effect.kind != EffectKind::InstanceAdded && effect.kind != EffectKind::InstanceRemoved)
            continue;
        const std::optional<SomParent> parent =
            split_som_parent(context.form_template, effect.path);
        if (!parent) continue;
        counts.try_emplace(CountKey{parent->parent_text, parent->last.name},
                           tree_instance_count(context, *parent));
    }
    return counts;
}

// Serves the presence and the access overrides alike. Setting the text a path already has does
// nothing: no count, no new tree and no re-layout.
void change_script_override(ScriptRunContext& context, std::map<std::string, std::string>& map,
                            const js::ScriptEffect& effect, bool& relayout) {
    // try_emplace leaves an existing text alone, so it can still be compared with the new one.
    auto [slot, inserted] = map.try_emplace(effect.path, effect.text);
    if (!inserted) {
        if (slot->second == effect.text) return;
        slot->second = effect.text;
    }
    context.overrides_changed = true;
    ++context.counts.presence_or_access;
    // The tree was built with the old overrides, so the next run needs a new one.
    context.tree.reset();
    relayout = true;
}

// Keeps a running count, so several effects of one run build on each other. With two rows, an add
// makes the count 3 and asks the data for three; a removal after it asks for three again, removes
// the named one and leaves the count at 2.
void change_script_instances(ScriptRunContext& context, std::map<CountKey, std::uint64_t>& counts,
                             const js::ScriptEffect& effect, bool& relayout) {
    const std::optional<SomParent> parent = split_som_parent(context.form_template, effect.path);
    // A path that resolves to nothing changes nothing and is not counted.
    if (!parent) return;
    std::uint64_t& count = counts[CountKey{parent->parent_text, parent->last.name}];
    if (effect.kind == EffectKind::InstanceAdded) {
        ++count;
        // Indexes start at 0, so index 4 needs five instances even if the count is only 2 after
        // the add.
        queue_data_change(context,
                          xfa::DataEnsureInstances{parent->data_path, parent->last.name,
                                                   std::max(count, parent->last.index + 1)});
    } else {
        const std::uint64_t before = count;
        // The count is unsigned, so taking one from 0 would wrap round to a huge number.
        count = count > 0 ? count - 1 : 0;
        // Brings the data up to the count before the removal, so that the node to remove is there
        // even where the data held fewer instances than the tree.
        queue_data_change(context,
                          xfa::DataEnsureInstances{parent->data_path, parent->last.name, before});
        std::vector<xfa::SomSegment> node_path = parent->data_path;
        node_path.push_back(parent->last);
        queue_data_change(context, xfa::DataRemoveNode{std::move(node_path)});
    }
    ++context.counts.rows;
    relayout = true;
}

// The default stands for SetFocus, the one other kind that run_form_scripts passes on to
// carry_out_host_action.
std::string_view host_action_word(EffectKind kind) {
    switch (kind) {
        case EffectKind::Print:
            return "print";
        case EffectKind::Save:
            return "save";
        case EffectKind::OpenLink:
            return "open a link";
        default:
            return "move the focus";
    }
}

// Nothing is carried out on the spot: a click script's action becomes a request in the output.
// From another activity it leaves only a log line, so a SetFocus in an "enter" script logs that a
// script may only move the focus when a button is clicked.
void carry_out_host_action(ScriptRunContext& context, const xfa::ScriptEntry& entry,
                           const js::ScriptEffect& effect) {
    ScriptOutput& output = context.state.output;
    if (entry.activity != "click") {
        append_log_lines(context,
                         {fmt::format("{} ({}): a script may only {} when a button is "
                                      "clicked; ignored",
                                      entry.som, entry.activity, host_action_word(effect.kind))});
        return;
    }
    switch (effect.kind) {
        case EffectKind::Print:
            output.requests.push_back(ScriptRequest{ScriptRequest::Print{}});
            break;
        case EffectKind::Save:
            output.requests.push_back(ScriptRequest{ScriptRequest::Save{}});
            break;
        case EffectKind::OpenLink:
            output.requests.push_back(ScriptRequest{ScriptRequest::OpenAddress{effect.text}});
            break;
        default: {
            // The request names the field, not the script's path, so a path without a field gives
            // no request.
            const std::map<std::string, std::string>& index = script_field_index(context);
            if (const auto found = index.find(effect.path); found != index.end()) {
                output.requests.push_back(ScriptRequest{ScriptRequest::SetFocus{found->second}});
            }
            break;
        }
    }
}

// What a field's data node holds after a reset.
std::string reset_data_text(const ScriptFieldState& field) {
    // Gives the same text that apply_value_change stores for these kinds, so the comparison after
    // a reset sees real differences only.
    if (field.kind == forms::FieldKind::CheckBox) {
        return field.values.empty() ? std::string() : field.on_value;
    }
    return joined_script_lines(field.values);
}

// With no references all fields are reset. Afterwards the data is brought in line with the new
// field values through the queue, so it reaches the document with the next flush.
std::optional<std::string> reset_named_fields(ScriptRunContext& context,
                                              const std::vector<std::string>& references) {
    // Waiting values have to be written first; otherwise a later flush would put them back over
    // the reset ones.
    if (std::optional<std::string> failed = flush_script_changes(context)) return failed;
    // Left unset, this means every field. With references it is always a list, and an empty one
    // means that nothing matched, so the loop below skips all fields.
    std::optional<std::vector<std::string>> names;
    const std::map<std::string, std::string> index = script_field_index(context);
    if (!references.empty()) {
        names.emplace();
        for (const auto& field : index) {
            const bool matched = std::ranges::any_of(references, [&](const std::string& reference) {
                return reset_reference_matches(reference, field.first);
            });
            // Several SOM paths can lead to the same field, so a name already listed is not added
            // again.
            if (matched && std::ranges::find(*names, field.second) == names->end())
                names->push_back(field.second);
        }
    }
    if (auto reset = forms::reset_fields(context.document, names); !reset) {
        return reset.error().message();
    }
    // The reset changed the values in the document, so the states are read again before they are
    // compared with the data.
    context.field_states.reset();
    const std::unordered_map<std::string, ScriptFieldState>& states = field_state_index(context);
    for (const auto& [som, name] : index) {
        if (names && std::ranges::find(*names, name) == names->end()) continue;
        const auto state = states.find(name);
        if (state == states.end() || state->second.kind == forms::FieldKind::PushButton ||
            state->second.kind == forms::FieldKind::Signature) {
            continue;
        }
        std::string text = reset_data_text(state->second);
        std::vector<xfa::SomSegment> path = context.resolver.resolve(som);
        const std::optional<std::string> current =
            context.data ? xfa::data_text_at_path(*context.data, path) : std::nullopt;
        // A missing node counts as empty text, so a field reset to nothing does not create one.
        if (current.value_or("") == text) continue;
        queue_data_change(context, xfa::DataSetValue{std::move(path), std::move(text)});
        ++context.counts.values;
    }
    // The tree goes even when no data text differed and nothing was queued.
    context.tree.reset();
    return std::nullopt;
}

// The steps of a reset reference or a SOM path: bracketed parts gone, and
// for a reference the form prefix too; empty steps dropped.
std::vector<std::string> reference_steps(std::string_view text, bool reference) {
    // As a reference, "xfa.form.form1[0].Sub[1].T" gives form1, Sub and T.
    std::string kept;
    bool inside = false;
    for (char c : reference ? base::trim_white_space(text) : text) {
        // The order of these three tests drops both brackets: the opening one sets the flag before
        // the copy, the closing one clears it after.
        if (c == '[') inside = true;
        if (!inside) kept += c;
        if (c == ']') inside = false;
    }
    std::string_view view = kept;
    if (reference) {
        // The prefix is tested after the brackets are gone, so "xfa[0].form[0].T" loses it too.
        if (view.starts_with("xfa.form.")) {
            view.remove_prefix(9);
        } else if (view.starts_with("$form.")) {
            view.remove_prefix(6);
        }
    }
    std::vector<std::string> steps;
    while (!view.empty()) {
        const std::size_t dot = view.find('.');
        const std::string_view step = view.substr(0, dot);
        // Doubled or leading dots make empty steps: "a..b" gives a and b.
        if (!step.empty()) steps.emplace_back(step);
        if (dot == std::string_view::npos) break;
        view.remove_prefix(dot + 1);
    }
    return steps;
}

// Searches depth first and returns the first match in document order. A field is never the result,
// but the nodes below it are still searched.
const js::ScriptNode* find_script_node_below(const js::ScriptNode& node, std::string_view path,
                                             std::size_t depth) {
    if (depth > kMaxScriptNodeDepth) return nullptr;
    for (const js::ScriptNode& child : node.children) {
        if (child.kind != xfa::script_kind::kField && child.som_path == path) return &child;
        if (const js::ScriptNode* found = find_script_node_below(child, path, depth + 1))
            return found;
    }
    return nullptr;
}

}  // namespace

// The batch's time starts here, not with the first script. Data and overrides are read from the
// document now; the indexes, the tree and the session are made on first use.
ScriptRunContext::ScriptRunContext(cos::Document& document, const xfa::XfaTemplate& form_template,
                                   FormScriptState& state, std::chrono::milliseconds time_limit)
    : document(document),
      form_template(form_template),
      state(state),
      data(xfa::read_xfa_datasets(document)),
      time_limit(time_limit),
      start(std::chrono::steady_clock::now()),
      overrides(xfa::read_xfa_overrides(document)),
      resolver(form_template.root) {}

// Joins a multi-select value the way split_script_lines takes it apart: {"a", "b"} gives "a\nb".
// An empty list gives an empty text.
std::string joined_script_lines(const std::vector<std::string>& values) {
    std::string joined;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) joined += '\n';
        joined += values[i];
    }
    return joined;
}

// At the cap the text is dropped and only counted. Log lines, errors and messages have their own
// caps but share one left_out count.
void push_capped(std::vector<std::string>& list, std::size_t cap, std::string text,
                 std::uint64_t& left_out) {
    if (list.size() >= cap) {
        ++left_out;
        return;
    }
    list.push_back(std::move(text));
}

js::ScriptNode clone_script_node(const js::ScriptNode& node) { return node; }

// The root itself is not compared, so a caller that may mean the root has to test for it first.
const js::ScriptNode* find_script_node(const js::ScriptNode& root, std::string_view path) {
    return find_script_node_below(root, path, 1);
}

// With both steps bound to data, "form1[0].Row[2]" gives Row with index 2 as last, form1 as
// data_path and "form1[0]" as parent_text.
std::optional<SomParent> split_som_parent(const xfa::XfaTemplate& form_template,
                                          std::string_view path) {
    std::vector<xfa::SomSegment> resolved = xfa::resolve_som_path(form_template.root, path);
    if (resolved.empty()) return std::nullopt;
    SomParent parent;
    parent.last = std::move(resolved.back());
    resolved.pop_back();
    parent.data_path = std::move(resolved);
    // The parent's text is cut from the path as written, because the tree is searched by SOM path
    // and not by data segments. Without a dot it stays empty, which tree_instance_count takes as
    // the root.
    const std::size_t dot = path.rfind('.');
    if (dot != std::string_view::npos) parent.parent_text = std::string(path.substr(0, dot));
    return parent;
}

// Looks for the reference's steps as an unbroken run anywhere in the path. "Row.T" matches
// "form1[0].Row[1].T[0]" and the same field in every other row, since indexes are dropped; "Row"
// alone matches all fields below it, and "Ro" none of them. A blank reference matches nothing.
bool reset_reference_matches(std::string_view reference, std::string_view som_path) {
    const std::vector<std::string> wanted = reference_steps(reference, true);
    if (wanted.empty()) return false;
    const std::vector<std::string> steps = reference_steps(som_path, false);
    if (wanted.size() > steps.size()) return false;
    for (std::size_t at = 0; at + wanted.size() <= steps.size(); ++at) {
        if (std::equal(wanted.begin(), wanted.end(), steps.begin() + at)) return true;
    }
    return false;
}

// Builds from the cached data and the current overrides, so the script sees changes that still
// wait to be written.
void ensure_script_nodes(ScriptRunContext& context) {
    if (context.tree) return;
    context.tree = xfa::build_script_nodes(
        context.form_template, context.data ? &*context.data : nullptr, context.overrides);
    // The tree may be rebuilt many times in a batch, so the flag keeps the note to one.
    if (context.tree->truncated && !context.budget_note_given) {
        push_capped(context.state.output.errors, kMaxScriptErrors,
                    fmt::format("The form has more than {} objects or 20000 scripted events; its "
                                "scripts see only the first ones",
                                xfa::kMaxScriptNodes),
                    context.left_out);
        context.budget_note_given = true;
    }
}

// A script's own error comes back inside the run, as run_error. The unexpected result is kept for
// a reset or re-layout that failed. A run that was not admitted has only skipped set.
std::expected<FormScriptRun, std::string> run_form_scripts(ScriptRunContext& context,
                                                           const xfa::ScriptEntry& entry,
                                                           std::string_view value) {
    if (!script_run_admitted(context)) {
        FormScriptRun skipped;
        skipped.skipped = true;
        return skipped;
    }
    ensure_script_nodes(context);
    js::ScriptRunRequest request = script_run_request(context, entry, value);
    // Made for the first admitted run and kept for the later ones.
    if (!context.session) {
        context.session.emplace(context.state.host, context.state.session_options);
    }
    js::ScriptRunResult result = js::run_script_session(*context.session, std::move(request));
    // An abandoned session is not used again, and the stopped flag makes script_run_admitted turn
    // away every later run of this state.
    if (result.abandoned) {
        context.state.stopped = true;
        context.session.reset();
    }

    ScriptOutput& output = context.state.output;
    append_log_lines(context, std::move(result.console_lines));
    for (const std::string& note : result.notes) {
        push_capped(output.errors, kMaxScriptErrors,
                    fmt::format("{} ({}): {}", entry.som, entry.activity, note), context.left_out);
    }
    FormScriptRun run;
    run.completion = std::move(result.result_text);
    run.run_error = std::move(result.error);
    run.validity = result.verdict;
    run.timed_out = result.abandoned;
    // Returns before the effects are applied, so a script that ends in an error changes no value,
    // instance or override; its log lines and notes are already kept.
    if (run.run_error) {
        push_capped(output.errors, kMaxScriptErrors,
                    fmt::format("{} ({}): {}", entry.som, entry.activity, *run.run_error),
                    context.left_out);
        return run;
    }

    // Has to come before the loop, whose effects may drop the tree that is counted here.
    std::map<CountKey, std::uint64_t> counts = instance_counts(context, result.effects);
    bool relayout = false;
    // The script's order matters: a value set before a reset is written and then reset, while one
    // set after it stays.
    for (const js::ScriptEffect& effect : result.effects) {
        switch (effect.kind) {
            case EffectKind::ValueChange:
                // Tells the caller that the script set its own node directly, whether or not the
                // value differs from the old one.
                if (effect.path == entry.som) run.set_own_value = true;
                apply_value_change(context, effect.path, effect.text);
                break;
            case EffectKind::PresenceChange:
                change_script_override(context, context.overrides.presence, effect, relayout);
                break;
            case EffectKind::AccessChange:
                change_script_override(context, context.overrides.access, effect, relayout);
                break;
            case EffectKind::InstanceAdded:
            case EffectKind::InstanceRemoved:
                change_script_instances(context, counts, effect, relayout);
                break;
            case EffectKind::Message:
                push_capped(output.messages, kMaxScriptMessages, effect.text, context.left_out);
                break;
            case EffectKind::ResetData:
                // A failed reset ends the run here, and the effects after it are not applied.
                if (std::optional<std::string> failed = reset_named_fields(context, effect.names))
                    return std::unexpected(std::move(*failed));
                break;
            case EffectKind::Print:
            case EffectKind::Save:
            case EffectKind::OpenLink:
            case EffectKind::SetFocus:
                carry_out_host_action(context, entry, effect);
                break;
            case EffectKind::Beep:
                // Unlike printing or saving, a beep is passed on from every activity.
                output.requests.push_back(ScriptRequest{ScriptRequest::Beep{}});
                break;
            case EffectKind::Recalculate:
                // Every batch ends with its calculation pass.
                break;
            case EffectKind::Relayout:
                relayout = true;
                break;
        }
    }
    // However many effects asked for it, relayout_limit is called once, after all of them have
    // been applied.
    if (relayout) {
        if (std::optional<std::string> failed = relayout_limit(context))
            return std::unexpected(std::move(*failed));
    }
    return run;
}

}  // namespace ts::engine
