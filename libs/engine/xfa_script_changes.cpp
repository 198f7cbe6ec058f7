/*
 * Turns a script's change of one node into pending field values and pending data changes, and
 * later writes both into the document. A change is resolved to a data path, the two indexes give
 * the fields bound to that path, and the value is converted for each field's kind and queued where
 * it differs from what is held. The cached data takes a change at once, so later runs read it
 * before the document has it. A flush empties the queues and refreshes or drops the caches that
 * its writes made stale.
 */
#include "engine/xfa_script_changes.hpp"

#include <algorithm>
#include <utility>

#include "base/white_space.hpp"
#include "forms/field_scripts.hpp"
#include "forms/field_tree.hpp"
#include "forms/field_values.hpp"
#include "forms/recalculation.hpp"
#include "xfa/field_values.hpp"
#include "xfa/form_access.hpp"
#include "xfa/remove_xfa.hpp"

namespace ts::engine {

namespace {

using forms::FieldKind;

// Empty pieces are kept: "a\nb" gives {"a", "b"}, "a\n" gives {"a", ""}, and an empty text gives
// one empty line rather than an empty list.
std::vector<std::string> split_script_lines(std::string_view text) {
    std::vector<std::string> lines;
    while (true) {
        const std::size_t end = text.find('\n');
        lines.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos) return lines;
        text.remove_prefix(end + 1);
    }
}

// The value list a script's value gives a field of this kind.
std::vector<std::string> script_field_values(const ScriptFieldState& field,
                                             std::string_view value) {
    switch (field.kind) {
        case FieldKind::CheckBox:
            // Either test turns the box on, and the field then holds its own on value, not the
            // script's text: " 1 " is stored as "1".
            if (xfa::checkbox_value_is_on(value, field.on_value) || value == field.on_value)
                return {field.on_value};
            return {};
        case FieldKind::Radio: {
            // Blank text clears the group; otherwise the trimmed text is the choice, so " b "
            // gives {"b"}.
            const std::string_view trimmed = base::trim_white_space(value);
            if (trimmed.empty()) return {};
            return {std::string(trimmed)};
        }
        case FieldKind::List:
            if (field.multi_select) return split_script_lines(value);
            return {std::string(value)};
        default:
            return {std::string(value)};
    }
}

// Compares by what the kind can show: a check box by on or off alone, a radio group by its one
// choice, a multi-select list by the whole list in order, and the others by their first value
// against the script's raw text.
bool script_value_changes_field(const ScriptFieldState& field, const std::vector<std::string>& next,
                                std::string_view value) {
    const std::vector<std::string>& current = field.values;
    switch (field.kind) {
        case FieldKind::CheckBox:
            return current.empty() != next.empty();
        case FieldKind::Radio:
            if (current.empty() != next.empty()) return true;
            // Both lists are empty or both are filled at this point, so the test of current covers
            // both front() calls.
            return !current.empty() && current.front() != next.front();
        case FieldKind::List:
            if (field.multi_select) return current != next;
            [[fallthrough]];
        default:
            // A field without a value counts as holding empty text, so setting it to "" is no
            // change.
            return (current.empty() ? std::string_view() : std::string_view(current.front())) !=
                   value;
    }
}

// A document without datasets starts with empty data here, so its changes can still be applied and
// queued.
xfa::XfaDataNode& cached_script_data(ScriptRunContext& context) {
    if (!context.data) context.data.emplace();
    return *context.data;
}

}  // namespace

// Fills som_index and data_index in one go, so it has to be called before data_index is read. The
// returned reference holds until drop_script_indexes.
const std::map<std::string, std::string>& script_field_index(ScriptRunContext& context) {
    if (context.som_index) return *context.som_index;
    context.som_index.emplace();
    context.data_index.clear();
    for (auto& [som, name] : xfa::collect_acroform_fields(context.document)) {
        // Where two fields share a SOM path, emplace keeps the first.
        context.som_index->emplace(som, name);
    }
    for (const auto& [som, name] : *context.som_index) {
        const std::vector<xfa::SomSegment> path = context.resolver.resolve(som);
        // Several fields can bind one data node, so a key holds a list of names, in the order of
        // their SOM paths. Fields without a data path stay out.
        if (!path.empty()) context.data_index[xfa::data_path_key(path)].push_back(name);
    }
    return *context.som_index;
}

// Reads all fields once and keeps what a value change needs. The flush resets it after writing
// field values, so the next call reads the document again.
const std::unordered_map<std::string, ScriptFieldState>& field_state_index(
    ScriptRunContext& context) {
    if (context.field_states) return *context.field_states;
    context.field_states.emplace();
    for (forms::FormField& field : forms::read_form_fields(context.document).fields) {
        ScriptFieldState state;
        state.kind = field.kind;
        state.values = std::move(field.value);
        // The first widget names the on value; "1" stands in when there is no widget or it names
        // no on state.
        state.on_value =
            field.widgets.empty() ? std::string("1") : field.widgets.front().on_state.value_or("1");
        // PDF gives the same flag bit different meanings for different field types, so it is read
        // for lists alone.
        state.multi_select =
            field.kind == FieldKind::List && (field.flags & forms::kFlagMultiSelect) != 0;
        context.field_states->insert_or_assign(std::move(field.name), std::move(state));
    }
    return *context.field_states;
}

// References returned by script_field_index and field_state_index no longer hold after this.
void drop_script_indexes(ScriptRunContext& context) {
    context.som_index.reset();
    context.data_index.clear();
    context.field_states.reset();
}

void append_log_lines(ScriptRunContext& context, std::vector<std::string> lines) {
    for (std::string& line : lines) {
        push_capped(context.state.output.console_lines, kMaxScriptLogLines, std::move(line),
                    context.left_out);
    }
}

// Adds at most one to the value count per call, however many bound fields and data nodes change
// with it.
void apply_value_change(ScriptRunContext& context, std::string_view som_path,
                        std::string_view value) {
    std::vector<xfa::SomSegment> data_path = context.resolver.resolve(som_path);
    const std::map<std::string, std::string>& index = script_field_index(context);
    const std::string key = xfa::data_path_key(data_path);
    // A path that binds no data node reaches its own field only, never
    // every other field that binds nothing.
    std::vector<std::string> bound;
    if (!data_path.empty()) {
        if (const auto found = context.data_index.find(key); found != context.data_index.end())
            bound = found->second;
    }
    std::optional<std::string> own;
    // The field at the script's own path decides which text the data gets; if the path names no
    // field, the first bound one does.
    if (const auto found = index.find(std::string(som_path)); found != index.end()) {
        own = found->second;
        if (data_path.empty()) bound = {found->second};
    } else if (!bound.empty()) {
        own = bound.front();
    }

    // The raw value stands unless the own field converts it below: a check box set to "off" puts
    // "" into the data.
    std::string data_text(value);
    bool stored = false;
    const std::unordered_map<std::string, ScriptFieldState>& states = field_state_index(context);
    for (const std::string& name : bound) {
        const auto state = states.find(name);
        if (state == states.end()) continue;
        const ScriptFieldState& field = state->second;
        if (field.kind == FieldKind::PushButton || field.kind == FieldKind::Signature) continue;
        std::vector<std::string> next = script_field_values(field, value);
        if (own == name) {
            data_text = field.kind == FieldKind::CheckBox
                            ? (next.empty() ? std::string() : field.on_value)
                            : joined_script_lines(next);
        }
        if (script_value_changes_field(field, next, value)) {
            // A later change of the same field replaces the waiting one, while the data changes
            // all stay queued in order.
            context.pending_values.insert_or_assign(name, std::move(next));
            stored = true;
        }
    }

    // Without a data segment there is no data node to change.
    if (data_path.empty()) {
        if (stored) ++context.counts.values;
        return;
    }
    const std::optional<std::string> current =
        context.data ? xfa::data_text_at_path(*context.data, data_path) : std::nullopt;
    // A missing node compares as empty text, so setting it to "" queues nothing.
    if (current.value_or("") == data_text) {
        if (stored) ++context.counts.values;
        return;
    }
    // This moves data_path away, so the lookups that need it come before this line.
    xfa::XfaDataChange change = xfa::DataSetValue{std::move(data_path), std::move(data_text)};
    xfa::apply_data_change(cached_script_data(context), change);
    context.pending_data.push_back(std::move(change));
    // The tree is updated in place where that is possible; otherwise it is dropped, and
    // ensure_script_nodes builds it again for the next run.
    if (context.tree &&
        xfa::update_instances_for_change(context.tree->root, context.form_template, &*context.data,
                                         som_path) == xfa::ScriptTreeUpdate::Rebuild) {
        context.tree.reset();
    }
    ++context.counts.values;
}

// Unlike a value change, this drops the tree in every case, so the next run gets one built from
// the changed data.
void queue_data_change(ScriptRunContext& context, xfa::XfaDataChange change) {
    xfa::apply_data_change(cached_script_data(context), change);
    context.pending_data.push_back(std::move(change));
    context.tree.reset();
}

// Each step starts only if the one before it succeeded; an empty result means that everything
// pending was written.
std::optional<std::string> flush_script_changes(ScriptRunContext& context) {
    bool wrote_data = false;
    if (!context.pending_data.empty()) {
        const std::vector<xfa::XfaDataChange> changes = std::exchange(context.pending_data, {});
        std::expected<xfa::StoreOutcome, xfa::XfaError> written = xfa::write_changes_to_datasets(
            context.document, changes, context.state.data_write_memo);
        if (!written) return written.error().message();
        // Remembers the datasets stream, so that the next write replaces it instead of adding
        // another.
        if (written->datasets_ref) context.state.data_write_memo = written->datasets_ref;
        append_log_lines(context, std::move(written->warnings));
        wrote_data = true;
    }
    if (!context.pending_values.empty()) {
        std::vector<forms::FieldChange> changes;
        for (auto& [name, values] : std::exchange(context.pending_values, {})) {
            forms::FieldChange change;
            change.name = name;
            change.value = std::move(values);
            changes.push_back(std::move(change));
        }
        if (auto set = forms::set_field_values(context.document, changes, std::nullopt); !set) {
            return set.error().message();
        }
        if (auto recalculated =
                forms::recalculate_fields(context.document, forms::pass_through_runner());
            !recalculated) {
            return recalculated.error().message();
        }
        // Both the write and the recalculation can change field values, so the snapshot is stale.
        context.field_states.reset();
    }
    if (context.overrides_changed) {
        if (auto stored = xfa::write_xfa_overrides(context.document, context.overrides); !stored) {
            return stored.error().message();
        }
        // Cleared only after the write succeeded, so a failed write leaves the overrides marked
        // for the next flush.
        context.overrides_changed = false;
    }
    if (wrote_data) {
        // The cache is read back from the document, and the tree built on the old data goes with
        // it.
        context.data = xfa::read_xfa_datasets(context.document);
        context.tree.reset();
    }
    return std::nullopt;
}

}  // namespace ts::engine
