// Resolves arbitrary bytes as a SOM path on a form of 10,000 nodes, from a
// start node chosen by the first two bytes, and checks what every result
// must hold: indexes inside the list (only the start itself may lie outside)
// and no duplicates.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_set>

#include "js/som.hpp"

namespace {

using namespace ts::js;

// A tree of repeating rows, nested subforms and fields that share a few
// names, so that paths find many matches at many depths.
ScriptNode make_subtree(int depth, int& budget, const std::string& path) {
    static const char* const kNames[] = {"a", "b", "row", "parent", "total", "#pageArea", ""};
    ScriptNode node;
    node.kind = depth % 3 == 2 ? 2 : 1;
    node.name = kNames[(budget * 7 + depth) % 7];
    node.som_path = path;
    node.repeatable = budget % 5 == 0;
    --budget;
    const int children = depth < 12 ? 4 : 0;
    for (int i = 0; i < children && budget > 0; ++i) {
        node.children.push_back(make_subtree(depth + 1, budget, path + "." + std::to_string(i)));
    }
    return node;
}

ScriptHost make_host() {
    int budget = 10000;
    ScriptNode root;
    root.name = "form1";
    root.som_path = "form1";
    while (budget > 0) root.children.push_back(make_subtree(1, budget, "form1"));
    ScriptHost host = new_script_host(root, "", {});
    for (NodeIndex i = 0; i < host.nodes.size(); i += 11) host.nodes[i].removed = i != 0;
    return host;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScriptHost host = make_host();
    if (size < 2) return 0;
    const NodeIndex from = (std::size_t{data[0]} << 8 | data[1]) % (host.nodes.size() + 16);
    const std::string_view path(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::vector<NodeIndex> found = resolve_som(host, from, path);
    std::unordered_set<NodeIndex> seen;
    for (NodeIndex n : found) {
        if (!seen.insert(n).second) std::abort();
        if (n != from && n >= host.nodes.size()) std::abort();
    }
    return 0;
}
