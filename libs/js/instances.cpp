/*
 * Changes the rows of a repeating group inside the flat node list of the ScriptHost, where parents
 * and children refer to each other by index. Adding copies the first row's subtree, numbers it,
 * links it in and builds its paths; removing marks the row and renumbers those behind it. Both
 * record an effect once the tree is up to date, and set_instance_count repeats them until the
 * count fits or a limit refuses.
 */
#include "js/instances.hpp"

#include <algorithm>

namespace ts::js {

// Appends the copy to the node list and returns its index, or none at a limit. Value and path stay
// empty, and linking the top node into new_parent is left to the caller.
std::optional<NodeIndex> clone_instance_subtree(ScriptHost& host, NodeIndex node,
                                                NodeIndex new_parent, std::size_t depth) {
    if (depth > kMaxTreeDepth || node >= host.nodes.size() || host.nodes.size() >= kMaxHostNodes) {
        return std::nullopt;
    }
    HostNode copy;
    {
        // The block ends this reference before push_back, which may move the nodes.
        const HostNode& source = host.nodes[node];
        copy.name = source.name;
        copy.presence = source.presence;
        copy.access = source.access;
        copy.min_occurs = source.min_occurs;
        copy.max_occurs = source.max_occurs;
        copy.instance_index = source.instance_index;
        copy.numeric = source.numeric;
        copy.repeatable = source.repeatable;
        copy.kind = source.kind;
        copy.parent = new_parent;
    }
    const NodeIndex index = host.nodes.size();
    host.nodes.push_back(std::move(copy));
    // The list grows while the children are copied: read them by index.
    const std::vector<NodeIndex> children = host.nodes[node].children;
    for (NodeIndex child : children) {
        const HostNode* c = host.node(child);
        // Nested groups shrink to their first row. The removed check is needed as well, because a
        // removed row keeps its old index and may share 0 with its successor.
        if (!c || c->removed || (c->repeatable && c->instance_index != 0)) continue;
        if (const auto copied = clone_instance_subtree(host, child, index, depth + 1)) {
            host.nodes[index].children.push_back(*copied);
        }
    }
    return index;
}

// Builds on the parent's path, so that must be right already; children follow after their parent.
// Under form1.table[0], a node named row with index 2 becomes form1.table[0].row[2]. A nameless
// node or one starting with '#' takes its parent's path unchanged.
void recompute_som_paths(ScriptHost& host, NodeIndex node, std::size_t depth) {
    if (depth > kMaxTreeDepth || node >= host.nodes.size()) return;
    HostNode& n = host.nodes[node];
    std::string path;
    if (n.parent && *n.parent < host.nodes.size()) path = host.nodes[*n.parent].som_path;
    if (!n.name.empty() && !n.name.starts_with('#')) {
        if (!path.empty()) path += '.';
        path += n.name;
        path += '[';
        path += std::to_string(n.instance_index);
        path += ']';
    }
    n.som_path = std::move(path);
    const std::vector<NodeIndex> children = n.children;
    for (NodeIndex child : children) recompute_som_paths(host, child, depth + 1);
}

std::optional<NodeIndex> add_instance(ScriptHost& host, NodeIndex parent, std::string_view name) {
    const std::vector<NodeIndex> instances = children_named(host, parent, name);
    if (instances.empty()) return std::nullopt;
    // Valid only until the clone below, which may move the nodes.
    const HostNode& first = host.nodes[instances.front()];
    const std::uint64_t n = instances.size();
    if (!first.repeatable || (first.max_occurs && *first.max_occurs <= n) ||
        host.instances_added >= kMaxInstancesAddedPerRun) {
        return std::nullopt;
    }
    const auto copy = clone_instance_subtree(host, instances.front(), parent);
    if (!copy) return std::nullopt;
    // Indexes count from zero, so with n rows present the new one gets n. This must precede the
    // path update.
    host.nodes[*copy].instance_index = n;
    auto& siblings = host.nodes[parent].children;
    // The child list may also hold other names and removed rows, so the place is found from the
    // last live row.
    const auto last = std::ranges::find(siblings, instances.back());
    siblings.insert(last == siblings.end() ? siblings.end() : last + 1, *copy);
    recompute_som_paths(host, *copy);
    ++host.instances_added;
    record_script_effect(host, {EffectKind::InstanceAdded, host.nodes[*copy].som_path, {}, {}});
    return copy;
}

void remove_instance(ScriptHost& host, NodeIndex parent, std::string_view name,
                     std::uint64_t index) {
    const std::vector<NodeIndex> instances = children_named(host, parent, name);
    const std::uint64_t n = instances.size();
    if (index >= n) return;
    HostNode& node = host.nodes[instances[index]];
    // At least one row stays even when the minimum is 0.
    if (std::max<std::uint64_t>(node.min_occurs, 1) >= n) return;
    std::string path = node.som_path;
    // The node is marked and not erased, so the indexes of other nodes remain valid.
    node.removed = true;
    for (std::uint64_t later = index + 1; later < n; ++later) {
        host.nodes[instances[later]].instance_index = later - 1;
        recompute_som_paths(host, instances[later]);
    }
    record_script_effect(host, {EffectKind::InstanceRemoved, std::move(path), {}, {}});
}

void set_instance_count(ScriptHost& host, NodeIndex parent, std::string_view name,
                        std::uint64_t count) {
    const std::uint64_t target = std::min(count, kMaxInstancesAddedPerRun);
    // Each round changes one row. Growing from 0 to 1000 would take 1000 rounds and one more to
    // see the target met.
    for (int round = 0; round < 1001; ++round) {
        const std::uint64_t now = children_named(host, parent, name).size();
        if (now == target) return;
        if (now > target) {
            remove_instance(host, parent, name, now - 1);
            // remove_instance reports nothing, so an unchanged count is the sign that it refused.
            if (children_named(host, parent, name).size() == now) return;
        } else if (!add_instance(host, parent, name)) {
            return;
        }
    }
}

}  // namespace ts::js
