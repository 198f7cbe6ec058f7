#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "js/formcalc_eval.hpp"
#include "js/formcalc_lexer.hpp"
#include "js/instances.hpp"
#include "js/saturate.hpp"
#include "js/som.hpp"
#include "js/text_cut.hpp"

namespace ts::js {

namespace {

FormCalcValue node_ref(NodeIndex index) { return {fcv::NodeRef{index}}; }

FormCalcValue record_value(const ScriptHost& host) {
    return node_ref(host.nodes.size() >= 2 && !host.nodes[1].removed ? 1 : 0);
}

std::optional<FormCalcValue> reserved_name(const ScriptHost& host, std::string_view name) {
    if (name.empty() || name.size() > 9) return std::nullopt;
    const std::string lower = ascii_lower(name);
    if (lower == "xfa" || lower == "$xfa" || lower == "$template") return FormCalcValue{fcv::Xfa{}};
    if (lower == "this" || lower == "$") return node_ref(host.this_node);
    if (lower == "$host") return FormCalcValue{fcv::Host{}};
    if (lower == "$event") return FormCalcValue{fcv::Event{}};
    if (lower == "$layout") return FormCalcValue{fcv::Layout{}};
    if (lower == "$form" || lower == "$data" || lower == "$dataset" || lower == "$datasets") {
        return node_ref(0);
    }
    if (lower == "$record") return record_value(host);
    return std::nullopt;
}

FormCalcValue unsupported() { return {fcv::Unsupported{}}; }

FcOutcome<FormCalcValue> node_property(FormCalcEvaluator& ev, NodeIndex index,
                                       std::string_view property) {
    const ScriptHost& host = ev.host();
    const HostNode* node = host.live_node(index);
    if (!node) return null_value();
    if (property == "value" || property == "rawValue" || property == "formattedValue") {
        return node_value(host, index);
    }
    if (property == "name") return text_value(node->name);
    if (property == "somExpression") return text_value(node->som_path);
    if (property == "presence") return text_value(node->presence);
    if (property == "access") return text_value(node->access);
    if (property == "className") return text_value(std::string(kind_class_name(node->kind)));
    if (property == "mandatory") return text_value("disabled");
    if (property == "isNull") return number_value(node->value.empty() ? 1 : 0);
    if (property == "index" || property == "instanceIndex") {
        return number_value(static_cast<double>(node->instance_index));
    }
    if (property == "parent") return node->parent ? node_ref(*node->parent) : null_value();
    if (property == "nodes") return nodes_to_value(live_children(host, index), true);
    if (property == "all") {
        if (!node->parent) return node_ref(index);
        return nodes_to_value(children_named(host, *node->parent, node->name), true);
    }
    if (property == "instanceManager") {
        if (!node->parent) return null_value();
        return FormCalcValue{fcv::InstanceManager{node->name, *node->parent}};
    }
    if (is_unmodelled_property(property)) return unsupported();
    if (property.starts_with('_')) {
        const std::string_view group = property.substr(1);
        if (first_child_named(host, index, group)) {
            return FormCalcValue{fcv::InstanceManager{std::string(group), index}};
        }
        return null_value();
    }
    return nodes_to_value(children_named(host, index, property), false);
}

FormCalcValue host_property(const ScriptHost& host, std::string_view property) {
    const std::string p = ascii_lower(property);
    if (p == "name") return text_value("Tessolan");
    if (p == "apptype") return text_value("Exchange-Pro");
    if (p == "version") return text_value("11");
    if (p == "variation") return text_value("Full");
    if (p == "language") return text_value("en");
    if (p == "platform") return text_value("WIN");
    if (p == "title") return text_value(host.title);
    if (p == "currentpage") return number_value(static_cast<double>(host.current_page));
    if (p == "numpages") return number_value(static_cast<double>(host.page_count));
    if (p == "validationsenabled" || p == "calculationsenabled") return number_value(1);
    return unsupported();
}

FormCalcValue event_property(const FormCalcEvaluator& ev, std::string_view property) {
    const std::string p = ascii_lower(property);
    if (p == "name") return text_value(ev.event_name);
    if (p == "newtext" || p == "fulltext") return text_value(ev.new_text);
    if (p == "prevtext") return text_value(ev.prev_text);
    if (p == "change") return text_value("");
    if (p == "target") return node_ref(ev.run_host->this_node);
    for (std::string_view zero : {"shift", "selstart", "selend", "modifier", "reenter", "keydown",
                                  "commitkey", "cancelaction"}) {
        if (p == zero) return number_value(0);
    }
    return unsupported();
}

FormCalcValue xfa_property(const ScriptHost& host, std::string_view property) {
    const std::string p = ascii_lower(property);
    if (p == "form" || p == "data" || p == "datasets") return node_ref(0);
    if (p == "record") return record_value(host);
    if (p == "host") return FormCalcValue{fcv::Host{}};
    if (p == "event") return FormCalcValue{fcv::Event{}};
    if (p == "layout") return FormCalcValue{fcv::Layout{}};
    return unsupported();
}

FormCalcValue manager_property(const ScriptHost& host, const fcv::InstanceManager& m,
                               std::string_view property) {
    const std::string p = ascii_lower(property);
    const std::vector<NodeIndex> instances = children_named(host, m.parent, m.name);
    const HostNode* first = instances.empty() ? nullptr : host.live_node(instances.front());
    if (p == "count") return number_value(static_cast<double>(instances.size()));
    if (p == "min") return number_value(first ? static_cast<double>(first->min_occurs) : 0);
    if (p == "max") {
        return number_value(first && first->max_occurs ? static_cast<double>(*first->max_occurs)
                                                       : -1);
    }
    if (p == "classname") return text_value("instanceManager");
    return unsupported();
}

FcOutcome<void> set_node_property(FormCalcEvaluator& ev, NodeIndex index, std::string_view property,
                                  const FormCalcValue& value) {
    ScriptHost& host = ev.host();
    HostNode& node = host.nodes[index];
    const std::string label = node.som_path.empty() ? "the form" : node.som_path;
    if (property == "value" || property == "rawValue" || property == "formattedValue") {
        if (!set_node_value(host, index, to_text(host, value))) {
            return failure(fmt::format("{} is not a field", label));
        }
        return {};
    }
    if (property == "presence" || property == "access") {
        const std::string text = to_text(host, value);
        const bool presence = property == "presence";
        const auto allowed =
            presence ? std::array<std::string_view, 4>{"hidden", "visible", "inactive", "invisible"}
                     : std::array<std::string_view, 4>{"open", "readOnly", "protected",
                                                       "nonInteractive"};
        if (std::ranges::find(allowed, text) == allowed.end()) return {};
        (presence ? node.presence : node.access) = text;
        record_script_effect(host,
                             {presence ? EffectKind::PresenceChange : EffectKind::AccessChange,
                              node.som_path,
                              text,
                              {}});
        return {};
    }
    if (property.starts_with('_')) {
        const std::string_view group = property.substr(1);
        if (!first_child_named(host, index, group)) return {};
        return set_property(ev, FormCalcValue{fcv::InstanceManager{std::string(group), index}},
                            "count", value);
    }
    const std::vector<NodeIndex> children = children_named(host, index, property);
    if (children.empty()) return failure(fmt::format("{} has no {} to assign to", label, property));
    for (NodeIndex child : children) {
        if (auto ok = set_property(ev, node_ref(child), "rawValue", value); !ok) return ok;
    }
    return {};
}

// A number argument as a count: 0 or a finite positive number, truncated
// toward zero and saturated.
std::optional<std::uint64_t> count_of(double value) {
    if (!is_valid_index(value)) return std::nullopt;
    return saturating_u64(value);
}

FcOutcome<FormCalcValue> resolve_method(FormCalcEvaluator& ev, NodeIndex from,
                                        std::span<const FormCalcExprPtr> args, bool many) {
    auto path = text_arg(ev, args, 0);
    if (!path) return failure(path.error());
    return nodes_to_value(resolve_som(ev.host(), from, *path), many);
}

FcOutcome<std::string> focus_path(FormCalcEvaluator& ev, std::span<const FormCalcExprPtr> args) {
    if (args.empty()) return std::string();
    auto target = eval_expr(ev, *args[0]);
    if (!target) return failure(target.error());
    const ScriptHost& host = ev.host();
    const std::vector<NodeIndex> nodes = value_nodes(*target);
    if (!nodes.empty()) {
        const HostNode* node = host.live_node(nodes.front());
        return node ? node->som_path : std::string();
    }
    std::string text = to_text(host, *target);
    const std::vector<NodeIndex> found = resolve_som(host, host.this_node, text);
    if (!found.empty()) {
        if (const HostNode* node = host.live_node(found.front())) return node->som_path;
    }
    return text;
}

FcOutcome<FormCalcValue> host_method(FormCalcEvaluator& ev, const std::string& method,
                                     std::span<const FormCalcExprPtr> args) {
    ScriptHost& host = ev.host();
    if (method == "messagebox") {
        auto text = text_arg(ev, args, 0);
        if (!text) return failure(text.error());
        record_script_effect(host, {EffectKind::Message, {}, std::move(*text), {}});
        return number_value(1);
    }
    if (method == "gotourl") {
        auto text = text_arg(ev, args, 0);
        if (!text) return failure(text.error());
        record_script_effect(host, {EffectKind::OpenLink, {}, std::move(*text), {}});
    } else if (method == "setfocus") {
        auto path = focus_path(ev, args);
        if (!path) return failure(path.error());
        record_script_effect(host, {EffectKind::SetFocus, std::move(*path), {}, {}});
    } else if (method == "resetdata") {
        auto text = text_arg(ev, args, 0);
        if (!text) return failure(text.error());
        record_script_effect(host, {EffectKind::ResetData, {}, {}, reset_data_names(*text)});
    } else if (method == "print") {
        record_script_effect(host, {EffectKind::Print, {}, {}, {}});
    } else if (method == "beep") {
        record_script_effect(host, {EffectKind::Beep, {}, {}, {}});
    }
    return null_value();
}

FcOutcome<FormCalcValue> layout_method(FormCalcEvaluator& ev, const std::string& method) {
    ScriptHost& host = ev.host();
    if (method == "page") return number_value(static_cast<double>(host.current_page) + 1);
    if (method == "abspage") return number_value(static_cast<double>(host.current_page));
    if (method == "pagecount" || method == "abspagecount") {
        return number_value(static_cast<double>(host.page_count));
    }
    if (method == "relayout" || method == "relayoutpagearea") {
        record_script_effect(host, {EffectKind::Relayout, {}, {}, {}});
        return null_value();
    }
    return number_value(0);
}

FcOutcome<FormCalcValue> manager_method(FormCalcEvaluator& ev, const fcv::InstanceManager& m,
                                        const std::string& method,
                                        std::span<const FormCalcExprPtr> args) {
    ScriptHost& host = ev.host();
    if (method == "addinstance" || method == "insertinstance") {
        const auto added = add_instance(host, m.parent, m.name);
        return added ? node_ref(*added) : null_value();
    }
    if (method == "setinstances" || method == "removeinstance") {
        auto number = number_arg(ev, args, 0);
        if (!number) return failure(number.error());
        if (const auto count = count_of(*number)) {
            if (method == "setinstances") {
                set_instance_count(host, m.parent, m.name, *count);
            } else {
                remove_instance(host, m.parent, m.name, *count);
            }
        }
    }
    return null_value();
}

void collect_value_nodes(const FormCalcValue& value, std::vector<NodeIndex>& out) {
    if (const auto* r = std::get_if<fcv::NodeRef>(&value.v)) {
        out.push_back(r->index);
    } else if (const auto* l = std::get_if<fcv::List>(&value.v)) {
        for (const FormCalcValue& item : l->items) collect_value_nodes(item, out);
    }
}

// Adds one node unless present; charges 1 step.
FcOutcome<void> add_single(FormCalcEvaluator& ev, NodeList& list, NodeIndex node) {
    if (!list.seen.contains(node)) {
        if (list.order.size() >= kMaxFormCalcList) return failure("a list is too long");
        list.seen.insert(node);
        list.order.push_back(node);
    }
    return charge_steps(ev, 1);
}

}  // namespace

FcOutcome<FormCalcValue> resolve_name(FormCalcEvaluator& ev, std::string_view name) {
    if (auto variable = lookup_variable(ev.scopes, name)) return std::move(*variable);
    const ScriptHost& host = ev.host();
    if (auto reserved = reserved_name(host, name)) return std::move(*reserved);
    if (name.starts_with('_')) {
        const std::string_view rest = name.substr(1);
        const std::vector<NodeIndex> found = resolve_som(host, host.this_node, rest);
        if (!found.empty()) {
            const HostNode* node = host.live_node(found.front());
            if (node && node->parent)
                return FormCalcValue{fcv::InstanceManager{std::string(rest), *node->parent}};
        }
        return failure(fmt::format("unknown instance manager _{}", rest));
    }
    const std::vector<NodeIndex> found = resolve_som(host, host.this_node, name);
    if (found.empty()) return failure(fmt::format("unknown name {}", name));
    return nodes_to_value(found, false);
}

FcOutcome<FormCalcValue> get_property(FormCalcEvaluator& ev, const FormCalcValue& object,
                                      std::string_view property) {
    const ScriptHost& host = ev.host();
    return std::visit(
        [&](const auto& o) -> FcOutcome<FormCalcValue> {
            using T = std::decay_t<decltype(o)>;
            if constexpr (std::is_same_v<T, fcv::Null>) {
                return failure(fmt::format("no object to take {} from", property));
            } else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, std::string>) {
                return failure(
                    fmt::format("{} has no property {}", to_text(host, object), property));
            } else if constexpr (std::is_same_v<T, fcv::NodeRef>) {
                return node_property(ev, o.index, property);
            } else if constexpr (std::is_same_v<T, fcv::List>) {
                ValueList collected;
                for (const FormCalcValue& item : o.items) {
                    auto value = get_property(ev, item, property);
                    if (!value) return value;
                    if (std::holds_alternative<fcv::Null>(value->v)) continue;
                    if (auto* list = std::get_if<fcv::List>(&value->v)) {
                        for (FormCalcValue& inner : list->items) {
                            if (auto ok = push_list_item(ev, collected, std::move(inner)); !ok) {
                                return failure(ok.error());
                            }
                        }
                    } else if (auto ok = push_list_item(ev, collected, std::move(*value)); !ok) {
                        return failure(ok.error());
                    }
                }
                if (collected.items.empty()) return null_value();
                if (collected.items.size() == 1) return std::move(collected.items.front());
                return FormCalcValue{fcv::List{std::move(collected.items)}};
            } else if constexpr (std::is_same_v<T, fcv::Host>) {
                return host_property(host, property);
            } else if constexpr (std::is_same_v<T, fcv::Event>) {
                return event_property(ev, property);
            } else if constexpr (std::is_same_v<T, fcv::Xfa>) {
                return xfa_property(host, property);
            } else if constexpr (std::is_same_v<T, fcv::InstanceManager>) {
                return manager_property(host, o, property);
            } else {
                return unsupported();  // Layout, Unsupported
            }
        },
        object.v);
}

FcOutcome<void> set_property(FormCalcEvaluator& ev, const FormCalcValue& target,
                             std::string_view property, const FormCalcValue& value) {
    if (const auto* r = std::get_if<fcv::NodeRef>(&target.v)) {
        if (!ev.host().live_node(r->index)) return {};
        return set_node_property(ev, r->index, property, value);
    }
    if (const auto* l = std::get_if<fcv::List>(&target.v)) {
        for (const FormCalcValue& item : l->items) {
            if (auto ok = set_property(ev, item, property, value); !ok) return ok;
        }
        return {};
    }
    if (const auto* m = std::get_if<fcv::InstanceManager>(&target.v)) {
        if (ascii_lower(property) != "count") return {};
        if (const auto count = count_of(to_number(ev.host(), value))) {
            set_instance_count(ev.host(), m->parent, m->name, *count);
        }
    }
    return {};
}

FcOutcome<NodeList> reference_nodes(FormCalcEvaluator& ev, const FormCalcExpr& expr) {
    NodeList list;
    const ScriptHost& host = ev.host();
    const auto from_value = [&](const FormCalcValue& value) -> FcOutcome<NodeList> {
        const std::vector<NodeIndex> nodes = distinct_nodes(value);
        if (auto ok = collect_nodes(ev, list, nodes); !ok) return failure(ok.error());
        return std::move(list);
    };
    if (const auto* name = std::get_if<fc::Name>(&expr.node)) {
        if (!lookup_variable(ev.scopes, name->text) && !name->text.starts_with('$') &&
            !ascii_iequals(name->text, "xfa")) {
            for (NodeIndex node : resolve_som(host, host.this_node, name->text)) {
                const HostNode* n = host.live_node(node);
                if (n && n->parent) {
                    const std::vector<NodeIndex> instances =
                        children_named(host, *n->parent, n->name);
                    if (auto ok = collect_nodes(ev, list, instances); !ok)
                        return failure(ok.error());
                } else if (auto ok = add_single(ev, list, node); !ok) {
                    return failure(ok.error());
                }
            }
            return list;
        }
    } else if (const auto* member = std::get_if<fc::Member>(&expr.node)) {
        auto object = eval_expr(ev, *member->base);
        if (!object) return failure(object.error());
        for (NodeIndex node : distinct_nodes(*object)) {
            const std::vector<NodeIndex> children = children_named(host, node, member->name);
            if (auto ok = collect_nodes(ev, list, children); !ok) return failure(ok.error());
        }
        if (!list.order.empty()) return list;
        auto property = get_property(ev, *object, member->name);
        if (!property) return failure(property.error());
        return from_value(*property);
    } else if (const auto* descendant = std::get_if<fc::Descendant>(&expr.node)) {
        auto object = eval_expr(ev, *descendant->base);
        if (!object) return failure(object.error());
        for (NodeIndex node : distinct_nodes(*object)) {
            const std::vector<NodeIndex> found =
                find_descendants_named(host, node, descendant->name);
            if (auto ok = collect_nodes(ev, list, found); !ok) return failure(ok.error());
        }
        return list;
    }
    auto value = eval_expr(ev, expr);
    if (!value) return failure(value.error());
    return from_value(*value);
}

FcOutcome<FormCalcValue> eval_index(FormCalcEvaluator& ev, const fc::Index& index) {
    auto candidates = reference_nodes(ev, *index.base);
    if (!candidates) return failure(candidates.error());
    const std::vector<NodeIndex>& nodes = candidates->order;
    if (std::holds_alternative<IndexAll>(index.selector)) return nodes_to_value(nodes, true);
    if (const auto* at = std::get_if<IndexAt>(&index.selector)) {
        auto position = eval_expr(ev, *at->expr);
        if (!position) return position;
        const double number = to_number(ev.host(), *position);
        if (!is_valid_index(number)) return null_value();
        const std::uint64_t i = saturating_u64(number);
        return i < nodes.size() ? node_ref(nodes[i]) : null_value();
    }
    const std::int64_t offset = std::get<IndexRelative>(index.selector).offset;
    // The position of the first candidate that is the current node or one of
    // its ancestors (63 steps up at most).
    std::int64_t position = 0;
    const ScriptHost& host = ev.host();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        std::optional<NodeIndex> at = host.this_node;
        bool found = false;
        for (int up = 0; at && up <= 63; ++up) {
            if (*at == nodes[i]) {
                found = true;
                break;
            }
            const HostNode* n = host.node(*at);
            at = n ? n->parent : std::nullopt;
        }
        if (found) {
            position = static_cast<std::int64_t>(i);
            break;
        }
    }
    const std::int64_t target =
        offset > 0 && position > std::numeric_limits<std::int64_t>::max() - offset
            ? -1
            : position + offset;
    if (target < 0 || static_cast<std::uint64_t>(target) >= nodes.size()) return null_value();
    return node_ref(nodes[static_cast<std::size_t>(target)]);
}

FcOutcome<FormCalcValue> eval_descendant(FormCalcEvaluator& ev, const fc::Descendant& descendant) {
    auto object = eval_expr(ev, *descendant.base);
    if (!object) return object;
    NodeList list;
    for (NodeIndex node : distinct_nodes(*object)) {
        const std::vector<NodeIndex> found =
            find_descendants_named(ev.host(), node, descendant.name);
        if (auto ok = collect_nodes(ev, list, found); !ok) return failure(ok.error());
    }
    return nodes_to_value(list.order, false);
}

FcOutcome<FormCalcValue> call_method(FormCalcEvaluator& ev, const fc::Member& callee,
                                     std::span<const FormCalcExprPtr> args) {
    auto object = eval_expr(ev, *callee.base);
    if (!object) return object;
    const std::string method = ascii_lower(callee.name);
    return std::visit(
        [&](const auto& o) -> FcOutcome<FormCalcValue> {
            using T = std::decay_t<decltype(o)>;
            if constexpr (std::is_same_v<T, fcv::Null>) {
                return failure(fmt::format("no object to call {} on", callee.name));
            } else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, std::string>) {
                return failure(
                    fmt::format("{} has no method {}", to_text(ev.host(), *object), callee.name));
            } else if constexpr (std::is_same_v<T, fcv::NodeRef> || std::is_same_v<T, fcv::Xfa>) {
                NodeIndex from = ev.host().this_node;
                if constexpr (std::is_same_v<T, fcv::NodeRef>) from = o.index;
                if (method == "resolvenode") return resolve_method(ev, from, args, false);
                if (method == "resolvenodes") return resolve_method(ev, from, args, true);
                if (method == "recalculate") {
                    record_script_effect(ev.host(), {EffectKind::Recalculate, {}, {}, {}});
                } else if (method == "remerge") {
                    record_script_effect(ev.host(), {EffectKind::Relayout, {}, {}, {}});
                }
                return null_value();
            } else if constexpr (std::is_same_v<T, fcv::Host>) {
                return host_method(ev, method, args);
            } else if constexpr (std::is_same_v<T, fcv::Layout>) {
                return layout_method(ev, method);
            } else if constexpr (std::is_same_v<T, fcv::InstanceManager>) {
                return manager_method(ev, o, method, args);
            } else {
                return null_value();  // List, Event, Unsupported
            }
        },
        object->v);
}

FcOutcome<void> collect_nodes(FormCalcEvaluator& ev, NodeList& list,
                              std::span<const NodeIndex> nodes) {
    for (NodeIndex node : nodes) {
        if (list.seen.contains(node)) continue;
        if (list.order.size() >= kMaxFormCalcList) return failure("a list is too long");
        list.seen.insert(node);
        list.order.push_back(node);
    }
    return charge_steps(ev, 1);
}

FcOutcome<void> push_list_item(FormCalcEvaluator& ev, ValueList& list, FormCalcValue value) {
    if (const auto* r = std::get_if<fcv::NodeRef>(&value.v)) {
        if (list.nodes.contains(r->index)) return {};
        if (list.items.size() >= kMaxFormCalcList) return failure("a list is too long");
        list.nodes.insert(r->index);
    } else if (list.items.size() >= kMaxFormCalcList) {
        return failure("a list is too long");
    }
    list.items.push_back(std::move(value));
    return charge_steps(ev, 1);
}

std::vector<NodeIndex> value_nodes(const FormCalcValue& value) {
    std::vector<NodeIndex> out;
    collect_value_nodes(value, out);
    return out;
}

std::vector<NodeIndex> distinct_nodes(const FormCalcValue& value) {
    std::vector<NodeIndex> out = value_nodes(value);
    std::unordered_set<NodeIndex> seen;
    std::erase_if(out, [&](NodeIndex n) { return !seen.insert(n).second; });
    return out;
}

FormCalcValue nodes_to_value(std::span<const NodeIndex> nodes, bool as_list) {
    if (!as_list && nodes.empty()) return null_value();
    if (!as_list && nodes.size() == 1) return node_ref(nodes.front());
    fcv::List list;
    for (NodeIndex n : nodes) list.items.push_back(node_ref(n));
    return FormCalcValue{std::move(list)};
}

}  // namespace ts::js
