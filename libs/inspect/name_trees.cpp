/*
 * Walks PDF name trees and gathers their pairs, either as a flat list in tree order or as a map
 * from key bytes to value. Both recursions go through walk_node, which reads one node and hands
 * pairs and kids to callbacks; a callback returning false stops that node's walk. The set of
 * visited nodes and the budget are passed down through the whole recursion, so a cycle ends and
 * the elements read are limited in total.
 */
#include "inspect/name_trees.hpp"

#include "cos/object.hpp"
#include "inspect/object_readers.hpp"

namespace ts::inspect {

namespace {

constexpr int kNameTreeDepth = 32;

// Calls `on_pair(key, value)` for each (key, value) pair of the node's
// /Names, then `on_kid(dictionary)` for each dictionary of its /Kids, while
// the budget lasts; false once it is spent.
template <class OnPair, class OnKid>
bool walk_node(InspectContext& context, ObjectView node, WalkBudget& budget, OnPair on_pair,
               OnKid on_kid) {
    fz_context* ctx = context.fz();
    if (const std::optional<ObjectView> entry = dict_entry(context, node, "Names")) {
        const ObjectView names = resolve_or_self(context, *entry);
        // A trailing key without a value is ignored: five elements give the pairs at 0 and 2. Each
        // pair costs two units of budget.
        for (std::size_t i = 0, n = array_length(ctx, names); i + 1 < n; i += 2) {
            if (!budget.take() || !budget.take()) return false;
            // The key is resolved but the value is passed as stored, so a reference stays a
            // reference.
            if (!on_pair(resolve_or_self(context, array_element(ctx, names, i)),
                         array_element(ctx, names, i + 1)))
                return false;
        }
    }
    if (const std::optional<ObjectView> entry = dict_entry(context, node, "Kids")) {
        const ObjectView kids = resolve_or_self(context, *entry);
        for (std::size_t i = 0, n = array_length(ctx, kids); i < n; ++i) {
            if (!budget.take()) return false;
            const std::optional<ObjectView> kid =
                object_dictionary(context, array_element(ctx, kids, i));
            if (kid && !on_kid(*kid)) return false;
        }
    }
    return true;
}

bool flatten(InspectContext& context, ObjectView node, VisitedNodes& visited, int depth,
             WalkBudget& budget, std::vector<NameTreePair>& out) {
    // A node that is too deep or already seen returns true, so that its siblings are still read; a
    // full list returns false below, which ends the walk at every level.
    if (depth > kNameTreeDepth || !visited.insert(identity(node)).second) return true;
    return walk_node(
        context, node, budget,
        [&](ObjectView key, ObjectView value) {
            if (out.size() >= context.limits().list_cap) return false;
            std::string text;
            if (key.kind == ObjectKind::String) {
                if (const std::optional<std::string_view> bytes = context.text_bytes(key))
                    text = cos::decode_text_string(*bytes);
            }
            // A key that is not a string still yields a pair, with empty text.
            out.push_back({std::move(text), value});
            return true;
        },
        [&](ObjectView kid) { return flatten(context, kid, visited, depth + 1, budget, out); });
}

}  // namespace

void collect_named_destinations(InspectContext& context, ObjectView node, VisitedNodes& visited,
                                int depth, std::unordered_map<std::string, ObjectView>& map,
                                WalkBudget& budget) {
    if (depth > kNameTreeDepth || !visited.insert(identity(node)).second) return;
    walk_node(
        context, node, budget,
        [&](ObjectView key, ObjectView value) {
            // Keys stay undecoded bytes, and the first value wins for a repeated key. A node's own
            // pairs come before those of its kids.
            if (const std::optional<std::string_view> bytes = context.text_bytes(key))
                map.try_emplace(std::string(*bytes), value);
            return true;
        },
        [&](ObjectView kid) {
            collect_named_destinations(context, kid, visited, depth + 1, map, budget);
            return true;
        });
}

std::vector<NameTreePair> flatten_name_tree(InspectContext& context, ObjectView node) {
    std::vector<NameTreePair> pairs;
    VisitedNodes visited;
    WalkBudget budget = context.new_walk();
    // The result is ignored: pairs gathered before the budget or list cap ran out are still
    // returned.
    flatten(context, node, visited, 0, budget, pairs);
    return pairs;
}

}  // namespace ts::inspect
