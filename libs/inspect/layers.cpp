/*
 * Turns a catalog's /OCProperties into the summary's layer list and radio-button groups.
 * read_layers first gathers the default configuration's OFF and ON references into sets, then
 * walks /OCGs and settles each group's visibility by looking its id up in them. Both sets and the
 * /OCGs walk draw on one WalkBudget, while the radio groups have a separate count of references.
 */
#include "inspect/layers.hpp"

#include <optional>
#include <unordered_set>
#include <vector>

#include "inspect/object_readers.hpp"

namespace ts::inspect {

namespace {

using IdSet = std::unordered_set<ObjectId, ObjectIdHash>;

// The references of an array entry of `dict`, as a set.
IdSet reference_set(InspectContext& context, ObjectView dict, std::string_view key,
                    WalkBudget& budget) {
    fz_context* ctx = context.fz();
    IdSet ids;
    const std::optional<ObjectView> entry = dict_entry(context, dict, key);
    if (!entry) return ids;
    const ObjectView array = resolve_or_self(context, *entry);
    // A spent budget ends the loop early, so the set may be partial; ids left out of it are then
    // treated as not listed.
    for (std::size_t i = 0, n = array_length(ctx, array); i < n && budget.take(); ++i) {
        const ObjectView element = array_element(ctx, array, i);
        if (element.kind == ObjectKind::Reference) ids.insert(reference_id(ctx, element));
    }
    return ids;
}

std::vector<std::vector<ObjectId>> radio_groups(InspectContext& context, ObjectView config) {
    fz_context* ctx = context.fz();
    std::vector<std::vector<ObjectId>> groups;
    const std::optional<ObjectView> entry = dict_entry(context, config, "RBGroups");
    if (!entry) return groups;
    const ObjectView list = resolve_or_self(context, *entry);
    std::size_t budget = kRadioGroupReferences;
    for (std::size_t i = 0, n = array_length(ctx, list); i < n; ++i) {
        const ObjectView group = resolve_or_self(context, array_element(ctx, list, i));
        if (group.kind != ObjectKind::Array) continue;
        if (budget == 0) break;
        std::vector<ObjectId> members;
        for (std::size_t j = 0, m = array_length(ctx, group); j < m && members.size() < budget;
             ++j) {
            const ObjectView member = array_element(ctx, group, j);
            if (member.kind == ObjectKind::Reference) members.push_back(reference_id(ctx, member));
        }
        // Only references count, and a group of one uses up its share even though it is dropped
        // below. With 5000 references in the first group, 4096 are kept, the budget falls to 0 and
        // later groups are not read.
        budget -= members.size();
        if (members.size() >= 2) groups.push_back(std::move(members));
        if (budget == 0) break;
    }
    return groups;
}

}  // namespace

void read_layers(InspectContext& context, ObjectView catalog, StructureSummary& summary) {
    fz_context* ctx = context.fz();
    // Cleared before the early return, so a catalog without properties leaves no stale groups.
    summary.radio_groups.clear();
    const std::optional<ObjectView> properties = dictionary_entry(context, catalog, "OCProperties");
    if (!properties) return;

    WalkBudget budget = context.new_walk();
    IdSet off;
    IdSet on;
    bool base_on = true;
    const std::optional<ObjectView> config = dictionary_entry(context, *properties, "D");
    if (config) {
        off = reference_set(context, *config, "OFF", budget);
        base_on = dict_name_text(context, *config, "BaseState") != "OFF";
        on = reference_set(context, *config, "ON", budget);
    }

    if (const std::optional<ObjectView> entry = dict_entry(context, *properties, "OCGs")) {
        const ObjectView groups = resolve_or_self(context, *entry);
        for (std::size_t i = 0, n = array_length(ctx, groups); i < n && budget.take(); ++i) {
            if (summary.layers.size() >= context.limits().list_cap) break;
            const ObjectView element = array_element(ctx, groups, i);
            const std::optional<ObjectView> group = object_dictionary(context, element);
            // The id comes from the reference, so an inline dictionary is skipped, as is a
            // reference that does not lead to a dictionary. Repeated references each add a layer.
            if (!group || element.kind != ObjectKind::Reference) continue;
            const ObjectId id = reference_id(ctx, element);
            // OFF wins over ON, and BaseState decides for the rest: with OFF [11] and ON [11 10],
            // 11 is hidden and 10 visible.
            const bool visible = off.contains(id) ? false : on.contains(id) ? true : base_on;
            summary.layers.push_back({dict_text(context, *group, "Name").value_or("Layer"),
                                      id.number, id.generation, visible});
        }
    }
    if (config) summary.radio_groups = radio_groups(context, *config);
}

}  // namespace ts::inspect
