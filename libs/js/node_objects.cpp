/*
 * Shows host nodes to scripts as proxies whose target holds nothing but the node's index. A read
 * goes through node_get to push_node_property, which looks the node up in the host at that moment;
 * a write goes through node_set, which changes the node and records the effect. Node lists and
 * resolvers likewise keep indexes, stored in hidden properties of their functions, and wrap nodes
 * when asked. All of this relies on a node keeping its index for the whole run.
 */
#include "js/node_objects.hpp"

#include <algorithm>
#include <array>

#include "js/instance_manager.hpp"
#include "js/js_values.hpp"
#include "js/saturate.hpp"
#include "js/som.hpp"

namespace ts::js {

namespace {

// A plain string key, so that node_index_of can read it through a wrapper: the get trap answers
// this name with the index.
constexpr const char* kNodeKey = "__xfaNode";
constexpr const char* kNodesKey = DUK_HIDDEN_SYMBOL("nodes");
constexpr const char* kResolverKey = DUK_HIDDEN_SYMBOL("resolver");

// Reading one of these names yields a function that does nothing, so a script that calls it gets
// undefined instead of an error. They are matched before child names and hide children called the
// same.
constexpr std::array<std::string_view, 12> kInertMethods = {
    "clone",        "loadXML",       "saveXML",        "execEvent",
    "getElement",   "setElement",    "getAttribute",   "setAttribute",
    "execValidate", "execCalculate", "execInitialize", "isPropertySpecified"};

bool listed(std::span<const std::string_view> names, std::string_view key) {
    return std::ranges::find(names, key) != names.end();
}

void push_raw_value(duk_context* ctx, const HostNode& node) {
    const RawValue value = node_raw_value(node);
    if (std::holds_alternative<std::monostate>(value)) {
        duk_push_null(ctx);
    } else if (const double* number = std::get_if<double>(&value)) {
        duk_push_number(ctx, *number);
    } else {
        push_text(ctx, std::get<std::string>(value));
    }
}

duk_ret_t node_value_text(duk_context* ctx) {
    // this is normally the wrapper, so the index is read through its get trap. An index without a
    // node gives empty text.
    duk_push_this(ctx);
    const NodeIndex index = node_index_of(ctx, -1);
    const HostNode* node = script_host(ctx).node(index);
    push_text(ctx, node ? std::string_view(node->value) : std::string_view());
    return 1;
}

duk_ret_t record_recalculate(duk_context* ctx) {
    record_script_effect(script_host(ctx), {EffectKind::Recalculate, {}, {}, {}});
    return 0;
}

duk_ret_t record_relayout(duk_context* ctx) {
    record_script_effect(script_host(ctx), {EffectKind::Relayout, {}, {}, {}});
    return 0;
}

// Pushes the value of key on the node; the handler returns it.
void push_node_property(duk_context* ctx, const ScriptHost& host, NodeIndex index,
                        std::string_view key) {
    // The caller has checked index against host.nodes. The order of the tests is the precedence:
    // built-in names first, then names with a leading underscore, then children, so a child named
    // "value" is not reachable as a property.
    const HostNode& node = host.nodes[index];
    if (key == "value" || key == "rawValue") return push_raw_value(ctx, node);
    if (key == "formattedValue") return push_text(ctx, node.value);
    if (key == "isNull") return duk_push_boolean(ctx, node.value.empty());
    if (key == "name") return push_text(ctx, node.name);
    if (key == "somExpression") return push_text(ctx, node.som_path);
    if (key == "presence") return push_text(ctx, node.presence);
    if (key == "access") return push_text(ctx, node.access);
    if (key == "className") return push_text(ctx, kind_class_name(node.kind));
    if (key == "index" || key == "instanceIndex") {
        return duk_push_number(ctx, static_cast<double>(node.instance_index));
    }
    if (key == kNodeKey) return duk_push_number(ctx, static_cast<double>(index));
    if (key == "parent") {
        if (node.parent) return wrap_node(ctx, *node.parent);
        return duk_push_null(ctx);
    }
    if (key == "mandatory") return push_text(ctx, "disabled");
    if (key == "length") return duk_push_undefined(ctx);
    if (key == "all") {
        // A node without a parent has no siblings to search and is listed alone.
        if (!node.parent) {
            const NodeIndex self[] = {index};
            return make_node_list(ctx, self);
        }
        return make_node_list(ctx, children_named(host, *node.parent, node.name));
    }
    if (key == "nodes") return make_node_list(ctx, live_children(host, index));
    if (key == "instanceManager") {
        if (!node.parent) return duk_push_undefined(ctx);
        return make_instance_manager(ctx, host, *node.parent, node.name);
    }
    if (key == "resolveNode") return make_resolver(ctx, index, false);
    if (key == "resolveNodes") return make_resolver(ctx, index, true);
    if (key == "recalculate") return push_native(ctx, record_recalculate, 0);
    if (key == "remerge") return push_native(ctx, record_relayout, 0);
    // With these a node acts as its text in expressions: for a node whose value is "5", node + 1
    // gives "51".
    if (key == "toString" || key == "valueOf" || key == "toJSON") {
        return push_native(ctx, node_value_text, 0);
    }
    if (listed(kInertMethods, key)) return push_native(ctx, do_nothing, 0);
    if (is_unmodelled_property(key)) return make_stub_object(ctx);
    // "_row" gives the instance manager of the children named "row", or undefined when there is
    // none. The search ends here, so a name with a leading underscore never reaches the child
    // lookup below.
    if (key.starts_with('_')) {
        const std::string_view group = key.substr(1);
        if (first_child_named(host, index, group)) {
            return make_instance_manager(ctx, host, index, group);
        }
        return duk_push_undefined(ctx);
    }
    if (const auto child = first_child_named(host, index, key)) return wrap_node(ctx, *child);
    duk_push_undefined(ctx);
}

// get(target, key, receiver)
duk_ret_t node_get(duk_context* ctx) {
    // Argument 0 is the bare target, not the proxy, so this read does not enter the trap again.
    const NodeIndex index = node_index_of(ctx, 0);
    if (duk_is_symbol(ctx, 1)) return 0;
    const std::string key = to_text(ctx, 1);
    const ScriptHost& host = script_host(ctx);
    if (index >= host.nodes.size()) return 0;
    push_node_property(ctx, host, index, key);
    return 1;
}

bool is_one_of(std::string_view text, std::initializer_list<std::string_view> allowed) {
    return std::ranges::find(allowed, text) != allowed.end();
}

// set(target, key, value, receiver): always true, so a write never fails for
// an unknown or refused property.
duk_ret_t node_set(duk_context* ctx) {
    const NodeIndex index = node_index_of(ctx, 0);
    duk_push_true(ctx);
    if (duk_is_symbol(ctx, 1)) return 1;
    const std::string key = to_text(ctx, 1);
    // Converting the value can run a script's own toString and, through it, other natives, so the
    // node pointer is fetched afterwards. null and undefined become "", which is how assigning
    // null empties a field.
    const std::string text = to_text(ctx, 2);
    ScriptHost& host = script_host(ctx);
    HostNode* node = host.node(index);
    if (!node) return 1;
    if (key == "value" || key == "rawValue" || key == "formattedValue") {
        set_node_value(host, index, text);
    } else if (key == "presence") {
        // Any other text leaves the node unchanged and records nothing, though the script still
        // sees the write succeed.
        if (is_one_of(text, {"visible", "invisible", "hidden", "inactive"})) {
            node->presence = text;
            record_script_effect(host, {EffectKind::PresenceChange, node->som_path, text, {}});
        }
    } else if (key == "access") {
        if (is_one_of(text, {"open", "readOnly", "protected", "nonInteractive"})) {
            node->access = text;
            record_script_effect(host, {EffectKind::AccessChange, node->som_path, text, {}});
        }
    }
    return 1;
}

duk_ret_t answer_true(duk_context* ctx) {
    duk_push_true(ctx);
    return 1;
}

// Pushes the one handler object shared by every wrapper of the heap.
void push_handler(duk_context* ctx, const char* stash_key, void (*build)(duk_context* ctx)) {
    // The handler is built on first use and kept in the global stash, which scripts cannot reach.
    duk_push_global_stash(ctx);
    if (!duk_get_prop_string(ctx, -1, stash_key)) {
        duk_pop(ctx);
        // A bare object has no prototype, so no trap can be inherited from Object.prototype.
        duk_push_bare_object(ctx);
        build(ctx);
        duk_dup_top(ctx);
        duk_put_prop_string(ctx, -3, stash_key);
    }
    duk_remove(ctx, -2);
}

void build_node_handler(duk_context* ctx) {
    // Operations without a trap fall through to the target, whose one property is not enumerable,
    // so Object.keys of a node is empty.
    define_method(ctx, -1, "get", node_get, 3);
    define_method(ctx, -1, "set", node_set, 4);
    define_method(ctx, -1, "has", answer_true, 2);
}

// get(target, key, receiver) of a stub object.
duk_ret_t stub_get(duk_context* ctx) {
    if (duk_is_symbol(ctx, 1)) return 0;
    const std::string key = to_text(ctx, 1);
    if (key == "toString" || key == "valueOf" || key == "value") {
        push_text(ctx, "");
    } else {
        // A stub for any other name lets a chain such as a.b.c go on without meeting undefined;
        // stubs are made one per read.
        make_stub_object(ctx);
    }
    return 1;
}

void build_stub_handler(duk_context* ctx) {
    define_method(ctx, -1, "get", stub_get, 3);
    define_method(ctx, -1, "set", answer_true, 4);
}

// item(i) of a node list.
duk_ret_t list_item(duk_context* ctx) {
    const double i = to_number(ctx, 0);
    // The indexes hang on the function itself, so item works even when called apart from its list.
    duk_push_current_function(ctx);
    duk_get_prop_string(ctx, -1, kNodesKey);
    if (!duk_is_array(ctx, -1)) throw_type_error(ctx, "object is not an Array");
    if (!is_valid_index(i)) {
        duk_push_null(ctx);
        return 1;
    }
    const std::uint64_t at = saturating_u64(i);
    // Compared in 64 bits before the narrowing below; cut to 32 bits first, 4294967296 would
    // become 0 and return the first node.
    if (at >= duk_get_length(ctx, -1)) {
        duk_push_null(ctx);
        return 1;
    }
    duk_get_prop_index(ctx, -1, static_cast<duk_uarridx_t>(at));
    const double node = duk_get_number(ctx, -1);
    wrap_node(ctx, static_cast<NodeIndex>(saturating_u64(node)));
    return 1;
}

// Serves both resolveNode and resolveNodes; the start node and the mode come from the object
// make_resolver stored on the function. Without a match the first gives null and the second an
// empty list.
duk_ret_t resolve(duk_context* ctx) {
    const std::string path = to_text(ctx, 0);
    duk_push_current_function(ctx);
    duk_get_prop_string(ctx, -1, kResolverKey);
    duk_get_prop_string(ctx, -1, "from");
    const NodeIndex from = saturating_u64(duk_get_number(ctx, -1));
    duk_get_prop_string(ctx, -2, "many");
    const bool many = duk_get_boolean(ctx, -1);
    const std::vector<NodeIndex> found = resolve_som(script_host(ctx), from, path);
    if (many) {
        make_node_list(ctx, found);
    } else if (found.empty()) {
        duk_push_null(ctx);
    } else {
        wrap_node(ctx, found.front());
    }
    return 1;
}

}  // namespace

// Checks that the value is usable as an index, not that such a node exists; callers compare it
// with the host's node list.
NodeIndex node_index_of(duk_context* ctx, duk_idx_t idx) {
    if (!duk_is_object(ctx, idx)) throw_type_error(ctx, "not an XFA node");
    duk_get_prop_string(ctx, idx, kNodeKey);
    const double value = to_number(ctx, -1);
    duk_pop(ctx);
    if (!is_valid_index(value)) throw_type_error(ctx, "not an XFA node");
    return static_cast<NodeIndex>(saturating_u64(value));
}

// Makes a new proxy on every call, so two wrappers of one node are not === to each other. The
// index property is fixed on the target, and a proxy's get trap must report such a property
// unchanged, as push_node_property does.
void wrap_node(duk_context* ctx, NodeIndex node) {
    duk_push_object(ctx);
    duk_push_string(ctx, kNodeKey);
    duk_push_number(ctx, static_cast<double>(node));
    duk_def_prop(ctx, -3,
                 DUK_DEFPROP_HAVE_VALUE | DUK_DEFPROP_CLEAR_WRITABLE |
                     DUK_DEFPROP_CLEAR_ENUMERABLE | DUK_DEFPROP_CLEAR_CONFIGURABLE);
    push_handler(ctx, DUK_HIDDEN_SYMBOL("nodeHandler"), build_node_handler);
    duk_push_proxy(ctx, 0);
}

// The list is a snapshot of indexes: instances added later do not appear in it. Entries are
// reached through item(i) and become wrappers there.
void make_node_list(duk_context* ctx, std::span<const NodeIndex> nodes) {
    duk_push_object(ctx);
    duk_push_number(ctx, static_cast<double>(nodes.size()));
    define_readonly(ctx, -2, "length");
    push_native(ctx, list_item, 1);
    duk_push_array(ctx);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        duk_push_number(ctx, static_cast<double>(nodes[i]));
        duk_put_prop_index(ctx, -2, static_cast<duk_uarridx_t>(i));
    }
    duk_put_prop_string(ctx, -2, kNodesKey);
    duk_put_prop_string(ctx, -2, "item");
}

void make_resolver(duk_context* ctx, NodeIndex from, bool many) {
    push_native(ctx, resolve, 1);
    duk_push_object(ctx);
    duk_push_number(ctx, static_cast<double>(from));
    duk_put_prop_string(ctx, -2, "from");
    duk_push_boolean(ctx, many);
    duk_put_prop_string(ctx, -2, "many");
    duk_put_prop_string(ctx, -2, kResolverKey);
}

void make_stub_object(duk_context* ctx) {
    duk_push_object(ctx);
    push_handler(ctx, DUK_HIDDEN_SYMBOL("stubHandler"), build_stub_handler);
    duk_push_proxy(ctx, 0);
}

// Accepts ASCII names: "row1" passes, while "", "1row" and "typeof" do not. The empty test must
// come before front(), and a single letter passes because nothing is left to check.
bool is_plain_identifier(std::string_view text) {
    static constexpr std::array<std::string_view, 15> kKeywords = {
        "if",    "var",   "let",   "for",    "new",    "else",     "null",     "true",
        "const", "while", "false", "return", "typeof", "function", "undefined"};
    if (text.empty() || listed(kKeywords, text)) return false;
    const auto letter = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
    };
    if (!letter(text.front())) return false;
    return std::ranges::all_of(text.substr(1),
                               [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

}  // namespace ts::js
