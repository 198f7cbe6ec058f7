#include "js/script_host.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "js/decimal_read.hpp"
#include "js/text_cut.hpp"

namespace ts::js {

std::string_view kind_class_name(std::uint8_t kind) {
    static constexpr std::array<std::string_view, 6> kNames = {"form",      "subform", "field",
                                                               "exclGroup", "draw",    "area"};
    return kind < kNames.size() ? kNames[kind] : kNames[1];
}

namespace {

HostNode host_node_of(const ScriptNode& node, std::optional<NodeIndex> parent) {
    HostNode out;
    out.max_occurs = node.max_occurs;
    out.parent = parent;
    out.name = node.name;
    out.som_path = node.som_path;
    out.value = node.value;
    out.presence = node.presence.empty() ? "visible" : node.presence;
    out.access = node.access.empty() ? "open" : node.access;
    out.min_occurs = node.min_occurs;
    out.instance_index = node.instance_index;
    out.numeric = node.numeric;
    out.repeatable = node.repeatable;
    out.kind = node.kind == 6 ? 1 : node.kind;
    return out;
}

// The recursion is bounded by kMaxTreeDepth, whatever the depth of the tree.
void append_subtree(std::vector<HostNode>& nodes, const ScriptNode& node,
                    std::optional<NodeIndex> parent, std::size_t depth) {
    if (depth > kMaxTreeDepth || nodes.size() >= kMaxHostNodes) return;
    const NodeIndex index = nodes.size();
    nodes.push_back(host_node_of(node, parent));
    if (parent) nodes[*parent].children.push_back(index);
    for (const ScriptNode& child : node.children) {
        if (nodes.size() >= kMaxHostNodes) break;
        append_subtree(nodes, child, index, depth + 1);
    }
}

std::string change_key(EffectKind kind, std::string_view path) {
    std::string key(1, static_cast<char>(kind));
    key += path;
    return key;
}

bool is_mergeable(EffectKind kind) {
    return kind == EffectKind::ValueChange || kind == EffectKind::PresenceChange ||
           kind == EffectKind::AccessChange;
}

bool raises_merge_floor(EffectKind kind) {
    return kind == EffectKind::InstanceAdded || kind == EffectKind::InstanceRemoved ||
           kind == EffectKind::ResetData;
}

}  // namespace

std::vector<HostNode> flatten_script_nodes(const ScriptNode& tree) {
    std::vector<HostNode> nodes;
    append_subtree(nodes, tree, std::nullopt, 0);
    return nodes;
}

ScriptHost new_script_host(const ScriptNode& root, std::string_view this_path,
                           const ScriptHostInfo& info) {
    ScriptHost host;
    HostNode form;
    form.name = "form";
    form.kind = 0;
    form.presence = "visible";
    form.access = "open";
    host.nodes.push_back(std::move(form));
    append_subtree(host.nodes, root, NodeIndex{0}, 1);
    host.this_node = host.nodes.size() >= 2 ? 1 : 0;
    for (NodeIndex i = 0; i < host.nodes.size(); ++i) {
        if (host.nodes[i].kind != 0 && host.nodes[i].som_path == this_path) {
            host.this_node = i;
            break;
        }
    }
    host.title = info.title;
    host.current_page = info.current_page;
    host.page_count = info.page_count;
    return host;
}

void record_script_effect(ScriptHost& host, ScriptEffect effect) {
    if (effect.kind == EffectKind::ValueChange) {
        CutText cut = cut_text(effect.text);
        if (cut.cut) {
            effect.text = std::move(cut.text);
            ++host.values_cut;
        }
    }
    if (effect.kind == EffectKind::Message) {
        effect.text = cut_message_text(effect.text);
        if (host.messages_recorded >= kMaxMessages) {
            ++host.messages_dropped;
            return;
        }
        ++host.messages_recorded;
    }
    const bool mergeable = is_mergeable(effect.kind);
    std::string key;
    if (mergeable) {
        key = change_key(effect.kind, effect.path);
        const auto found = host.change_index.find(key);
        if (found != host.change_index.end() && found->second >= host.merge_floor &&
            found->second < host.effects.size()) {
            host.effects[found->second] = std::move(effect);
            return;
        }
    }
    if (host.effects.size() >= kMaxEffects) {
        ++host.changes_dropped;
        return;
    }
    if (mergeable) host.change_index[std::move(key)] = host.effects.size();
    const EffectKind kind = effect.kind;
    host.effects.push_back(std::move(effect));
    if (raises_merge_floor(kind)) host.merge_floor = host.effects.size();
}

void record_console_line(ScriptHost& host, std::string_view text) {
    if (host.console_lines.size() >= kMaxConsoleLines) {
        ++host.console_lines_dropped;
        return;
    }
    host.console_lines.push_back(cut_message_text(text));
}

std::vector<NodeIndex> children_named(const ScriptHost& host, NodeIndex node,
                                      std::string_view name) {
    std::vector<NodeIndex> out;
    const HostNode* parent = host.node(node);
    if (!parent) return out;
    for (NodeIndex child : parent->children) {
        const HostNode* c = host.node(child);
        if (c && !c->removed && c->name == name) out.push_back(child);
    }
    return out;
}

std::optional<NodeIndex> first_child_named(const ScriptHost& host, NodeIndex node,
                                           std::string_view name) {
    const HostNode* parent = host.node(node);
    if (!parent) return std::nullopt;
    for (NodeIndex child : parent->children) {
        const HostNode* c = host.node(child);
        if (c && !c->removed && c->name == name) return child;
    }
    return std::nullopt;
}

namespace {

void collect_descendants(const ScriptHost& host, NodeIndex node, std::string_view name,
                         std::size_t depth, std::vector<NodeIndex>& out) {
    const HostNode* parent = host.node(node);
    if (depth > kMaxTreeDepth || !parent) return;
    for (NodeIndex child : parent->children) {
        const HostNode* c = host.node(child);
        if (!c || c->removed) continue;
        if (c->name == name) {
            out.push_back(child);
        } else {
            collect_descendants(host, child, name, depth + 1, out);
        }
    }
}

}  // namespace

std::vector<NodeIndex> find_descendants_named(const ScriptHost& host, NodeIndex node,
                                              std::string_view name, std::size_t depth) {
    std::vector<NodeIndex> out;
    collect_descendants(host, node, name, depth, out);
    return out;
}

std::vector<NodeIndex> live_children(const ScriptHost& host, NodeIndex node) {
    std::vector<NodeIndex> out;
    const HostNode* parent = host.node(node);
    if (!parent) return out;
    for (NodeIndex child : parent->children) {
        const HostNode* c = host.node(child);
        if (c && !c->removed) out.push_back(child);
    }
    return out;
}

bool is_unmodelled_property(std::string_view name) {
    static constexpr std::array<std::string_view, 38> kNames = {"h",
                                                                "w",
                                                                "x",
                                                                "y",
                                                                "ui",
                                                                "font",
                                                                "para",
                                                                "bind",
                                                                "keep",
                                                                "minH",
                                                                "maxH",
                                                                "minW",
                                                                "maxW",
                                                                "desc",
                                                                "items",
                                                                "model",
                                                                "event",
                                                                "border",
                                                                "margin",
                                                                "assist",
                                                                "format",
                                                                "layout",
                                                                "locale",
                                                                "extras",
                                                                "caption",
                                                                "colSpan",
                                                                "validate",
                                                                "relevant",
                                                                "dataNode",
                                                                "fillColor",
                                                                "fontColor",
                                                                "editValue",
                                                                "calculate",
                                                                "traversal",
                                                                "oneOfChild",
                                                                "borderColor",
                                                                "defaultValue",
                                                                "selectedIndex"};
    return std::ranges::find(kNames, name) != kNames.end();
}

std::vector<std::string> reset_data_names(std::string_view text) {
    std::vector<std::string> names;
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view piece = trim_unicode(text.substr(0, comma));
        if (!piece.empty()) names.emplace_back(piece);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return names;
}

RawValue node_raw_value(const HostNode& node) {
    if (node.value.empty()) return std::monostate{};
    if (node.numeric) {
        const std::string_view t = trim_unicode(node.value);
        const bool leading_zero = !t.empty() && t[0] == '0' && t != "0" && !t.starts_with("0.");
        if (!t.empty() && t[0] != '+' && !leading_zero) {
            const auto number = read_decimal(t);
            if (number && std::isfinite(*number)) return *number;
        }
    }
    return node.value;
}

bool set_node_value(ScriptHost& host, NodeIndex node, std::string_view text) {
    HostNode* n = host.node(node);
    if (!n || n->removed || (n->kind != 2 && n->kind != 3)) return false;
    CutText cut = cut_text(text);
    if (cut.cut) ++host.values_cut;
    n->value = cut.text;
    // The value is cut already; the effect store finds nothing more to cut.
    record_script_effect(host, {EffectKind::ValueChange, n->som_path, std::move(cut.text), {}});
    return true;
}

}  // namespace ts::js
