#pragma once
// The state of one script run: the form's object tree flattened into a list
// (a node is addressed by its index; node 0 is the form root), the effect
// store into which every change and host action is recorded, and the lookups
// and value rules that both script languages share.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "js/script_node.hpp"
#include "js/script_records.hpp"

namespace ts::js {

inline constexpr std::size_t kMaxEffects = 10000;
inline constexpr std::size_t kMaxMessages = 100;
inline constexpr std::size_t kMaxConsoleLines = 1000;
inline constexpr std::size_t kMaxHostNodes = 200000;
inline constexpr std::size_t kMaxTreeDepth = 64;

using NodeIndex = std::size_t;

struct HostNode {
    std::optional<std::uint64_t> max_occurs;
    std::optional<NodeIndex> parent;  // none only for the form root
    std::string name;
    std::string som_path;
    std::string value;     // empty: no value
    std::string presence;  // "visible", "invisible", "hidden" or "inactive"
    std::string access;    // "open", "readOnly", "protected" or "nonInteractive"
    std::vector<NodeIndex> children;
    std::uint64_t min_occurs = 0;
    std::uint64_t instance_index = 0;
    bool numeric = false;
    bool repeatable = false;
    bool removed = false;  // removed rows stay in the list; lookups skip them
    std::uint8_t kind = 1;
};

// The className of each kind 0 to 5.
std::string_view kind_class_name(std::uint8_t kind);

struct ScriptHost {
    std::vector<HostNode> nodes;
    std::vector<ScriptEffect> effects;
    std::vector<std::string> console_lines;
    std::string title;
    std::uint64_t current_page = 0;
    std::uint64_t page_count = 0;
    // (kind byte followed by the SOM path) -> index in effects.
    std::unordered_map<std::string, std::size_t> change_index;
    std::uint64_t instances_added = 0;
    NodeIndex this_node = 0;
    std::size_t merge_floor = 0;
    std::uint64_t messages_recorded = 0;
    std::uint64_t changes_dropped = 0;
    std::uint64_t values_cut = 0;
    std::uint64_t messages_dropped = 0;
    std::uint64_t console_lines_dropped = 0;

    const HostNode* node(NodeIndex index) const {
        return index < nodes.size() ? &nodes[index] : nullptr;
    }
    HostNode* node(NodeIndex index) { return index < nodes.size() ? &nodes[index] : nullptr; }
    // The node when it is in the list and not removed.
    const HostNode* live_node(NodeIndex index) const {
        const HostNode* n = node(index);
        return n && !n->removed ? n : nullptr;
    }
};

// The tree in preorder, its root first; at most 64 levels below the root and
// 200,000 nodes.
std::vector<HostNode> flatten_script_nodes(const ScriptNode& tree);

// A host for one run: a form root ("form", kind 0, empty path) above root,
// the this node chosen by this_path, the page facts of info.
ScriptHost new_script_host(const ScriptNode& root, std::string_view this_path,
                           const ScriptHostInfo& info);

void record_script_effect(ScriptHost& host, ScriptEffect effect);

// Appends a console line (cut as a message), or counts it as dropped after
// the first 1,000.
void record_console_line(ScriptHost& host, std::string_view text);

std::vector<NodeIndex> children_named(const ScriptHost& host, NodeIndex node,
                                      std::string_view name);
std::optional<NodeIndex> first_child_named(const ScriptHost& host, NodeIndex node,
                                           std::string_view name);
std::vector<NodeIndex> find_descendants_named(const ScriptHost& host, NodeIndex node,
                                              std::string_view name, std::size_t depth = 0);

// The children of node that are not removed, in order.
std::vector<NodeIndex> live_children(const ScriptHost& host, NodeIndex node);

// Properties of the XFA object model that the host does not model (fonts,
// borders, captions, ...): scripts read them as stubs.
bool is_unmodelled_property(std::string_view name);

// The names of a reset request: the pieces between commas, trimmed, empty
// ones dropped.
std::vector<std::string> reset_data_names(std::string_view text);

// Null (monostate) for an empty value, a number for a numeric field whose
// value reads as a plain decimal number, else the stored text.
using RawValue = std::variant<std::monostate, double, std::string>;
RawValue node_raw_value(const HostNode& node);

// Sets the value of a field or exclusion group that is not removed and
// records the change; false (and nothing changed) for any other node.
bool set_node_value(ScriptHost& host, NodeIndex node, std::string_view text);

}  // namespace ts::js
