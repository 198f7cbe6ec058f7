#pragma once
// Row changes of repeating groups. A group is named by (parent, name): its
// instances are the parent's children that are not removed and carry the
// name; the first instance carries the group's rules. Added instances are
// appended to the node list and removed ones only marked, so node indexes
// never change during a run.
#include <optional>
#include <string_view>

#include "js/script_host.hpp"

namespace ts::js {

inline constexpr std::uint64_t kMaxInstancesAddedPerRun = 1000;

std::optional<NodeIndex> add_instance(ScriptHost& host, NodeIndex parent, std::string_view name);
void remove_instance(ScriptHost& host, NodeIndex parent, std::string_view name,
                     std::uint64_t index);
void set_instance_count(ScriptHost& host, NodeIndex parent, std::string_view name,
                        std::uint64_t count);

// A copy of node below new_parent with empty values, without removed nodes
// and with only the first instance of every nested repeating group.
std::optional<NodeIndex> clone_instance_subtree(ScriptHost& host, NodeIndex node,
                                                NodeIndex new_parent, std::size_t depth = 0);
void recompute_som_paths(ScriptHost& host, NodeIndex node, std::size_t depth = 0);

}  // namespace ts::js
