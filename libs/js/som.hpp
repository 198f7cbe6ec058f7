#pragma once
// SOM resolution: the one routine that turns a path such as
// $form.order.item[*].price into the nodes it designates.
#include <string_view>
#include <vector>

#include "js/script_host.hpp"
#include "js/text_cut.hpp"

namespace ts::js {

inline constexpr std::size_t kMaxSomSteps = 64;

// The nodes the path designates from the node from, in order and without
// duplicates; empty when it designates nothing.
std::vector<NodeIndex> resolve_som(const ScriptHost& host, NodeIndex from, std::string_view path);

}  // namespace ts::js
