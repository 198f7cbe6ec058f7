/*
 * Recomputes calculated fields one after another and writes changed values and their appearances
 * into the document. The order of names is fixed once at the start, while the working list follows
 * the document, so that later scripts receive earlier results. A field is computed by its own
 * script through the runner or else by a built-in calculation over the value lookup. A failed
 * write ends the run with its error, and nothing here undoes the fields already stored.
 */
#include "forms/recalculation.hpp"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "forms/calculation.hpp"
#include "forms/dictionary_change.hpp"
#include "forms/field_tree.hpp"
#include "forms/field_values.hpp"
#include "forms/field_writers.hpp"
#include "forms/form_snapshot.hpp"
#include "forms/read_helpers.hpp"

namespace ts::forms {

namespace {

// The full names in calculation order; a name /CO lists twice runs twice.
std::vector<std::string> calculation_order(const cos::Document& document,
                                           const std::vector<FormField>& fields) {
    std::vector<std::string> order;
    std::unordered_set<std::string> listed;
    if (const auto acroform = find_acroform(document)) {
        const cos::Object* co = cos::dict_get(*acroform, "CO");
        const cos::SharedObject target = co ? cos::resolve_object(document, *co) : nullptr;
        const cos::Array* items = target ? target->as_array() : nullptr;
        if (items) {
            ReferenceSet wanted;
            for (const cos::Object& item : *items) {
                if (const cos::Reference* ref = item.as_ref()) wanted.insert(*ref);
            }
            // The first field of each object, found once for all of /CO.
            std::unordered_map<cos::Reference, const FormField*, ReferenceHash> by_object;
            for (const FormField& field : fields) {
                if (wanted.contains(field.object)) by_object.try_emplace(field.object, &field);
            }
            // This second pass over /CO keeps its order and its repeats. Items that are no
            // reference or match no field are passed over.
            for (const cos::Object& item : *items) {
                const cos::Reference* ref = item.as_ref();
                const auto found = ref ? by_object.find(*ref) : by_object.end();
                if (found == by_object.end()) continue;
                order.push_back(found->second->name);
                listed.insert(found->second->name);
            }
        }
    }
    for (const FormField& field : fields) {
        // Adds the calculated fields that /CO left out, each name once. With A, B and C calculated
        // and only B in /CO, the order is B, A, C. The calculation test comes first so that a
        // field without one does not claim the name.
        if (has_calculation(field) && listed.insert(field.name).second) order.push_back(field.name);
    }
    return order;
}

// The working list and the first field of each full name in it.
struct WorkingList {
    std::vector<FormField> fields;
    std::unordered_map<std::string, std::size_t> first;
    std::unique_ptr<FieldValueIndex> index;

    void read(const cos::Document& document) { take(read_form_fields(document).fields); }
    // Replaces list, positions and index together, because the positions in `first` are valid only
    // for the list they were built from.
    void take(std::vector<FormField> current) {
        fields = std::move(current);
        first.clear();
        for (std::size_t i = 0; i < fields.size(); ++i) first.try_emplace(fields[i].name, i);
        index = std::make_unique<FieldValueIndex>(fields);
    }
    // The pointer reaches into `fields`, so the next read or take ends its life.
    FormField* named(const std::string& name) {
        const auto found = first.find(name);
        return found == first.end() ? nullptr : &fields[found->second];
    }
};

}  // namespace

std::expected<std::uint64_t, FormError> recalculate_fields(cos::Document& document,
                                                           const FieldScriptRunner& runner) {
    const std::shared_ptr<const FormSnapshot> form = form_snapshot(document);
    // The snapshot already holds the count, so a form without calculations costs no copy of its
    // fields.
    if (form->calculated_count == 0) return 0;
    return recalculate_fields(document, runner, form->copy().fields);
}

std::expected<std::uint64_t, FormError> recalculate_fields(cos::Document& document,
                                                           const FieldScriptRunner& runner,
                                                           std::vector<FormField> current) {
    WorkingList working;
    working.take(std::move(current));
    if (std::none_of(working.fields.begin(), working.fields.end(), has_calculation)) return 0;
    // Names are kept instead of pointers because a script can cause the list to be read again; a
    // field that is gone by its turn is skipped.
    const std::vector<std::string> order = calculation_order(document, working.fields);
    // Captures the working list by reference, so each lookup goes to the index in place at that
    // moment, even after a new read has replaced it.
    const ValueLookup lookup = [&](std::string_view name) { return working.index->values(name); };
    std::uint64_t count = 0;
    for (const std::string& name : order) {
        const FormField* found = working.named(name);
        if (!found) continue;
        // A copy, because the read after a script's changes replaces the list that `found` points
        // into, while the field is still needed to store and draw the result.
        const FormField field = *found;
        // A field without a value counts as an empty text, so an empty result for it writes
        // nothing.
        const std::string old = field.value.empty() ? std::string() : field.value.front();
        std::string fresh;
        if (field.actions.calculate_script) {
            ScriptOutcome outcome =
                runner(FieldScriptEvent::Calculate, *field.actions.calculate_script, field, old,
                       working.fields);
            if (auto applied = set_field_values(document, outcome.changes, field.name); !applied) {
                return std::unexpected(applied.error());
            }
            if (!outcome.changes.empty()) working.read(document);
            // A refused result leaves this field's own value unwritten, but the script's other
            // changes have already been applied above.
            if (!outcome.accepted) continue;
            fresh = std::move(outcome.value);
        } else {
            auto result = run_af_calculation(field.actions.calculation, lookup);
            // Without a result the field keeps its value and the run goes on.
            if (!result) continue;
            fresh = std::move(*result);
        }
        if (fresh == old) continue;
        // For other kinds the calculation has run and its script's changes stay, but the result is
        // neither stored nor counted.
        if (field.kind != FieldKind::Text && field.kind != FieldKind::Combo) continue;
        auto stored = change_dictionary(document, field.object, [&](cos::Dictionary& dict) {
            cos::dict_set(dict, "V", text_string_value(fresh));
        });
        if (!stored) return std::unexpected(stored.error());
        const std::string shown[] = {fresh};
        if (auto drawn = update_text_appearances(document, field, shown, runner); !drawn) {
            return std::unexpected(drawn.error());
        }
        // Looked up again because `found` may no longer be valid. The new value goes into the list
        // directly, which saves reading the whole form after each store.
        if (FormField* current = working.named(name)) current->value = {fresh};
        // Counts stores, not fields: a name that /CO lists twice adds two if its value changes
        // both times.
        ++count;
    }
    return count;
}

}  // namespace ts::forms
