#pragma once
// The two name-tree walkers. Both keep to depth 32, visit each node
// dictionary once and examine at most one walk budget of array elements.
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "inspect/inspect_context.hpp"

namespace ts::inspect {

struct NameTreePair {
    std::string key;   // the String key as text; empty for other keys
    ObjectView value;  // unresolved
};

// Node dictionaries already walked, by identity.
using VisitedNodes = std::unordered_set<const void*>;

// Adds the leaves of the tree under `node` to `map` (raw key bytes; the
// first key met, depth first, wins).
void collect_named_destinations(InspectContext& context, ObjectView node, VisitedNodes& visited,
                                int depth, std::unordered_map<std::string, ObjectView>& map,
                                WalkBudget& budget);

// The pairs of the tree under `node` in order: a node's own before its
// kids'; at most the context's list cap of them.
std::vector<NameTreePair> flatten_name_tree(InspectContext& context, ObjectView node);

}  // namespace ts::inspect
