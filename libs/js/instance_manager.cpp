/*
 * Gives scripts an object for one repeating group, identified by parent node and name. The object
 * holds no rows: its natives carry a hidden group object, read the pair back at each call and pass
 * it to the functions of instances.hpp, which work on the ScriptHost. The count therefore follows
 * the tree, while min and max are fixed when the manager is made.
 */
#include "js/instance_manager.hpp"

#include <cmath>

#include "js/instances.hpp"
#include "js/js_values.hpp"
#include "js/node_objects.hpp"
#include "js/saturate.hpp"

namespace ts::js {

namespace {

// A hidden symbol cannot be formed by script code, so scripts cannot reach the group stored under
// this key.
constexpr const char* kGroupKey = DUK_HIDDEN_SYMBOL("group");

struct InstanceGroup {
    NodeIndex parent;
    std::string name;
};

// The pair the called method was made for, read back on every call.
InstanceGroup current_group(duk_context* ctx) {
    duk_push_current_function(ctx);
    duk_get_prop_string(ctx, -1, kGroupKey);
    duk_get_prop_string(ctx, -1, "parent");
    // With "parent" on top, the group object is at -2 for the next read. Function, group, parent
    // and name make the four values popped below, so the call's own arguments keep their places.
    InstanceGroup group{static_cast<NodeIndex>(saturating_u64(duk_get_number(ctx, -1))), {}};
    duk_get_prop_string(ctx, -2, "name");
    group.name = to_text(ctx, -1);
    duk_pop_n(ctx, 4);
    return group;
}

// The count argument: none when NaN, infinite or below zero.
std::optional<std::uint64_t> count_argument(duk_context* ctx, duk_idx_t idx) {
    const double value = to_number(ctx, idx);
    if (!is_valid_index(value)) return std::nullopt;
    return saturating_u64(value);
}

duk_ret_t get_count(duk_context* ctx) {
    const InstanceGroup group = current_group(ctx);
    duk_push_number(ctx, static_cast<double>(
                             children_named(script_host(ctx), group.parent, group.name).size()));
    return 1;
}

// Serves as the setInstances method and as the setter of count; both deliver the number as
// argument 0.
duk_ret_t set_instances(duk_context* ctx) {
    const auto count = count_argument(ctx, 0);
    const InstanceGroup group = current_group(ctx);
    ScriptHost& host = script_host(ctx);
    if (count) set_instance_count(host, group.parent, group.name, *count);
    return 0;
}

// The argument is not read, so insertInstance(0) appends just as addInstance does. A refused
// addition gives null.
duk_ret_t add(duk_context* ctx) {
    const InstanceGroup group = current_group(ctx);
    const auto added = add_instance(script_host(ctx), group.parent, group.name);
    if (added) {
        wrap_node(ctx, *added);
    } else {
        duk_push_null(ctx);
    }
    return 1;
}

// The index counts from zero; one past the end is left to remove_instance to ignore.
duk_ret_t remove(duk_context* ctx) {
    const auto index = count_argument(ctx, 0);
    const InstanceGroup group = current_group(ctx);
    ScriptHost& host = script_host(ctx);
    if (index) remove_instance(host, group.parent, group.name, *index);
    return 0;
}

// Pushes a native of the given length that carries the group object at
// group_idx.
void push_group_method(duk_context* ctx, duk_idx_t group_idx, duk_c_function fn, duk_idx_t length) {
    push_native(ctx, fn, length);
    duk_dup(ctx, group_idx);
    duk_put_prop_string(ctx, -2, kGroupKey);
}

}  // namespace

void make_instance_manager(duk_context* ctx, const ScriptHost& host, NodeIndex parent,
                           std::string_view name) {
    const std::vector<NodeIndex> instances = children_named(host, parent, name);
    // The first instance speaks for the whole group. An empty group reports a min of 0 and a max
    // of -1, and -1 also stands for a group without a maximum.
    const HostNode* first = instances.empty() ? nullptr : host.node(instances.front());

    duk_push_object(ctx);
    const duk_idx_t manager = duk_get_top_index(ctx);
    duk_push_object(ctx);
    const duk_idx_t group = duk_get_top_index(ctx);
    duk_push_number(ctx, static_cast<double>(parent));
    duk_put_prop_string(ctx, group, "parent");
    push_text(ctx, name);
    duk_put_prop_string(ctx, group, "name");

    duk_push_number(ctx, first ? static_cast<double>(first->min_occurs) : 0.0);
    define_readonly(ctx, manager, "min");
    duk_push_number(ctx,
                    first && first->max_occurs ? static_cast<double>(*first->max_occurs) : -1.0);
    define_readonly(ctx, manager, "max");
    push_text(ctx, "instanceManager");
    define_readonly(ctx, manager, "className");

    // duk_def_prop expects key, getter and setter in this order. Configurable is not set, so
    // scripts cannot redefine count.
    duk_push_string(ctx, "count");
    push_group_method(ctx, group, get_count, 0);
    push_group_method(ctx, group, set_instances, 1);
    duk_def_prop(ctx, manager,
                 DUK_DEFPROP_HAVE_GETTER | DUK_DEFPROP_HAVE_SETTER | DUK_DEFPROP_SET_ENUMERABLE);

    const struct {
        const char* key;
        duk_c_function fn;
        duk_idx_t length;
    } methods[] = {
        {"addInstance", add, 1},         {"insertInstance", add, 1},
        {"removeInstance", remove, 1},   {"setInstances", set_instances, 1},
        {"moveInstance", do_nothing, 2},
    };
    for (const auto& m : methods) {
        push_group_method(ctx, group, m.fn, m.length);
        duk_put_prop_string(ctx, manager, m.key);
    }
    // The seven functions keep the group object alive; the pop leaves the manager on top for the
    // caller.
    duk_pop(ctx);  // the group object
}

}  // namespace ts::js
