/*
 * Turns the docking state into its stored JSON and back. Writing walks the state and builds
 * nlohmann values, going down into both halves of a split; reading starts at parse_dock_state and
 * descends through layout, windows, nodes and hidden pairs of an already parsed JsonValue tree.
 * The first error ends the reading and travels up unchanged through TS_READ_INTO, so a caller gets
 * a whole state or one message, not a half-read state. The checks here concern shape and type;
 * whether indices and panels fit together is left open.
 */
#include "ui/docking/dock_json.hpp"

#include <array>

#include "ui/docking/json_forms.hpp"
#include "ui/docking/panel_table.hpp"
#include "ui/settings/json_elements.hpp"

namespace ts::ui {

namespace {

using dock::DockNode;

template <typename T>
using Read = JsonRead<T>;

// The order in these tables matters where a record is opened with them: the readers name members
// by index, and an array form gives its elements in the same order. With kEntryMembers,
// ["tools",true,12.5] is panel, open and height, so a name inserted in front would change what
// stored arrays mean.
constexpr std::array<std::string_view, 2> kStateMembers = {"layout", "hidden"};
constexpr std::array<std::string_view, 2> kLayoutMembers = {"root", "floating"};
constexpr std::array<std::string_view, 3> kFloatingMembers = {"panels", "active", "rect"};
constexpr std::array<std::string_view, 3> kEntryMembers = {"panel", "open", "height"};
constexpr std::array<std::string_view, 6> kLocationMembers = {"floating", "anchor", "placement",
                                                              "size",     "stack",  "sibling"};
constexpr std::array<std::string_view, 4> kSplitMembers = {"axis", "size", "first", "second"};
constexpr std::array<std::string_view, 2> kTabsMembers = {"panels", "active"};
constexpr std::array<std::string_view, 1> kStackMembers = {"entries"};
// read_node branches on the position in this table: 0 is a split, 1 is tabs, and what is left is
// read as a stack, so a fourth name needs a branch of its own there.
constexpr std::array<std::string_view, 3> kNodeNames = {"Split", "Tabs", "Stack"};

// Reads the value with `read` into `out`; the first error wins.
#define TS_READ_INTO(out, expression)                                             \
    do {                                                                          \
        auto read_result = (expression);                                          \
        if (!read_result) return std::unexpected(std::move(read_result.error())); \
        (out) = std::move(*read_result);                                          \
    } while (false)

// An absent height is written as null, and so is an infinite one, so both come back as no height.
nlohmann::json entry_json(const dock::StackEntry& entry) {
    nlohmann::json out = nlohmann::json::object();
    json_object_put_panel(out, "panel", entry.panel);
    out["open"] = entry.open;
    out["height"] = optional_f32_json(entry.height);
    return out;
}

// A rectangle coordinate that is not finite turns into null, which read_rect refuses, so a state
// with such a window cannot be read back.
nlohmann::json floating_json(const dock::Floating& window) {
    nlohmann::json out = nlohmann::json::object();
    out["panels"] = panel_list_json(window.panels);
    out["active"] = window.active;
    json_object_put_rect(out, window.rect);
    return out;
}

nlohmann::json location_json(const dock::Location& location) {
    nlohmann::json out = nlohmann::json::object();
    // The rectangle goes under "floating" here, while json_object_put_rect would put it under
    // "rect".
    out["floating"] = location.floating ? rect_json(*location.floating) : nlohmann::json(nullptr);
    json_object_put_optional_panel(out, "anchor", location.anchor);
    json_object_put_placement(out, location.placement);
    // json_object_put_size needs a size that exists, so the null for none is written by hand.
    if (location.size) {
        json_object_put_size(out, *location.size);
    } else {
        out["size"] = nullptr;
    }
    // This is a pair and not an object because read_stack_state takes only an array of exactly two
    // elements.
    out["stack"] = location.stack
                       ? nlohmann::json::array(
                             {location.stack->open, optional_f32_json(location.stack->height)})
                       : nlohmann::json(nullptr);
    out["sibling"] = panel_list_json(location.sibling);
    return out;
}

// An object body of a variant (Split, Tabs, Stack): object form only.
Read<const JsonValue*> variant_body(const JsonValue& body, std::string_view variant) {
    // Records accept an array in place of an object, but a variant body does not:
    // {"Tabs":[["tools"],0]} is refused at this point. On success the address of the argument is
    // returned, so it is valid only while the parsed tree lives.
    if (!body.as_object()) {
        return std::unexpected(invalid_type_text(body, "struct variant " + std::string(variant)));
    }
    return &body;
}

// Serves the variant bodies, where each listed member is required. Members beyond those asked for
// are not looked at, so an extra one does no harm.
Read<const JsonValue*> body_member(const JsonValue& body, std::string_view name) {
    if (const JsonValue* found = find_member(body, name)) return found;
    return std::unexpected(missing_field_text(name));
}

// read_split and read_node call each other, so one has to be declared ahead.
Read<DockNode> read_node(const JsonValue& value);

// Members are read in table order, which decides the error reported when several are wrong: a bad
// axis hides a bad size. Each half is read into the node that a default-built Split already holds,
// so first and second must not be empty after construction.
Read<DockNode> read_split(const JsonValue& body) {
    DockNode::Split split;
    const JsonValue* member = nullptr;
    TS_READ_INTO(member, body_member(body, kSplitMembers[0]));
    TS_READ_INTO(split.axis, read_axis(*member));
    TS_READ_INTO(member, body_member(body, kSplitMembers[1]));
    TS_READ_INTO(split.size, read_split_size(*member));
    TS_READ_INTO(member, body_member(body, kSplitMembers[2]));
    TS_READ_INTO(*split.first, read_node(*member));
    TS_READ_INTO(member, body_member(body, kSplitMembers[3]));
    TS_READ_INTO(*split.second, read_node(*member));
    return DockNode{std::move(split)};
}

Read<dock::StackEntry> read_entry(const JsonValue& value) {
    JsonRecord record;
    // The number is the least length of the array form, here all three: ["tools",true] is refused,
    // while the object form may leave out height.
    TS_READ_INTO(record, JsonRecord::open(value, kEntryMembers, 3, "struct StackEntry"));
    dock::StackEntry entry;
    const JsonValue* member = nullptr;
    TS_READ_INTO(member, record.required(0));
    TS_READ_INTO(entry.panel, read_panel(*member));
    TS_READ_INTO(member, record.required(1));
    TS_READ_INTO(entry.open, read_bool(*member));
    // Absent and null both leave the entry without a height.
    if (const JsonValue* height = record.find(2))
        TS_READ_INTO(entry.height, read_optional_f32(*height));
    return entry;
}

// The tree is read recursively: the parsed value's nesting limit bounds it.
Read<DockNode> read_node(const JsonValue& value) {
    VariantMember variant;
    // Gives the name's position in kNodeNames and the value stored under it. A name outside the
    // table ends the read with an error that lists the allowed ones.
    TS_READ_INTO(variant, read_variant(value, kNodeNames, "a dock node"));
    const JsonValue* body = nullptr;
    TS_READ_INTO(body, variant_body(*variant.body, kNodeNames[variant.index]));
    if (variant.index == 0) return read_split(*body);
    const JsonValue* member = nullptr;
    if (variant.index == 1) {
        DockNode::Tabs tabs;
        TS_READ_INTO(member, body_member(*body, kTabsMembers[0]));
        TS_READ_INTO(tabs.panels, read_panel_list(*member));
        TS_READ_INTO(member, body_member(*body, kTabsMembers[1]));
        // The index is not compared with the number of panels: active 7 beside a single panel is
        // read as 7.
        TS_READ_INTO(tabs.active, read_index(*member));
        return DockNode{std::move(tabs)};
    }
    TS_READ_INTO(member, body_member(*body, kStackMembers[0]));
    const auto* items = member->as_array();
    // Null is not an array, so it is an error here and not an empty stack.
    if (!items) return std::unexpected(invalid_type_text(*member, "a sequence of stack entries"));
    DockNode::Stack stack;
    stack.entries.reserve(items->size());
    for (const JsonValue& item : *items) {
        dock::StackEntry entry;
        TS_READ_INTO(entry, read_entry(item));
        stack.entries.push_back(entry);
    }
    return DockNode{std::move(stack)};
}

// All three members are required in both forms, and active is taken as it stands, as in a tab
// group.
Read<dock::Floating> read_floating(const JsonValue& value) {
    JsonRecord record;
    TS_READ_INTO(record, JsonRecord::open(value, kFloatingMembers, 3, "struct Floating"));
    dock::Floating window;
    const JsonValue* member = nullptr;
    TS_READ_INTO(member, record.required(0));
    TS_READ_INTO(window.panels, read_panel_list(*member));
    TS_READ_INTO(member, record.required(1));
    TS_READ_INTO(window.active, read_index(*member));
    TS_READ_INTO(member, record.required(2));
    TS_READ_INTO(window.rect, read_rect(*member));
    return window;
}

Read<dock::Layout> read_layout(const JsonValue& value) {
    JsonRecord record;
    TS_READ_INTO(record, JsonRecord::open(value, kLayoutMembers, 2, "struct Layout"));
    dock::Layout layout;
    // A missing root and a null root both give a layout without a docked tree, but floating has to
    // be present even when there are no windows.
    if (const JsonValue* root = record.find(0); root && !root->is_null()) {
        TS_READ_INTO(layout.root, read_node(*root));
    }
    const JsonValue* member = nullptr;
    TS_READ_INTO(member, record.required(1));
    const auto* windows = member->as_array();
    if (!windows)
        return std::unexpected(invalid_type_text(*member, "a sequence of floating windows"));
    for (const JsonValue& item : *windows) {
        dock::Floating window;
        TS_READ_INTO(window, read_floating(item));
        layout.floating.push_back(std::move(window));
    }
    return layout;
}

Read<dock::StackState> read_stack_state(const JsonValue& value) {
    const auto* items = value.as_array();
    if (!items) return std::unexpected(invalid_type_text(value, "a pair [open, height]"));
    // The length is checked before the elements are indexed. A longer array is refused as well,
    // not cut down to two.
    if (items->size() != 2) {
        return std::unexpected("invalid length " + std::to_string(items->size()) +
                               ", expected a pair [open, height]");
    }
    dock::StackState state;
    TS_READ_INTO(state.open, read_bool((*items)[0]));
    TS_READ_INTO(state.height, read_optional_f32((*items)[1]));
    return state;
}

Read<dock::Location> read_location(const JsonValue& value) {
    JsonRecord record;
    // Five of the six: the array form may stop before sibling but no earlier, so absent values in
    // front of it are spelled as null. In the object form only placement is required.
    TS_READ_INTO(record, JsonRecord::open(value, kLocationMembers, 5, "struct Location"));
    dock::Location location;
    if (const JsonValue* rect = record.find(0); rect && !rect->is_null()) {
        TS_READ_INTO(location.floating, read_rect(*rect));
    }
    // read_optional_panel accepts null itself, so this member needs no null check like its
    // neighbours.
    if (const JsonValue* anchor = record.find(1)) {
        TS_READ_INTO(location.anchor, read_optional_panel(*anchor));
    }
    const JsonValue* member = nullptr;
    TS_READ_INTO(member, record.required(2));
    TS_READ_INTO(location.placement, read_placement(*member));
    if (const JsonValue* size = record.find(3); size && !size->is_null()) {
        TS_READ_INTO(location.size, read_split_size(*size));
    }
    if (const JsonValue* stack = record.find(4); stack && !stack->is_null()) {
        TS_READ_INTO(location.stack, read_stack_state(*stack));
    }
    // Null is not taken as an empty list. A location without siblings leaves the member out or
    // holds [].
    if (const JsonValue* sibling = record.find(5)) {
        TS_READ_INTO(location.sibling, read_panel_list(*sibling));
    }
    return location;
}

Read<std::pair<dock::PanelId, dock::Location>> read_hidden_pair(const JsonValue& value) {
    const auto* items = value.as_array();
    if (!items) return std::unexpected(invalid_type_text(value, "a hidden pair [panel, location]"));
    if (items->size() != 2) {
        return std::unexpected("invalid length " + std::to_string(items->size()) +
                               ", expected a hidden pair [panel, location]");
    }
    std::pair<dock::PanelId, dock::Location> pair;
    TS_READ_INTO(pair.first, read_panel((*items)[0]));
    TS_READ_INTO(pair.second, read_location((*items)[1]));
    return pair;
}

}  // namespace

// Each node becomes an object with one member named after its kind, the form read_node looks for.
// The halves of a split come back here through json_object_put_dock_node, so the call depth
// follows the depth of the tree.
nlohmann::json dock_node_to_json(const DockNode& node) {
    nlohmann::json body = nlohmann::json::object();
    if (const auto* split = std::get_if<DockNode::Split>(&node.value)) {
        // Whatever is not Vertical is written as Horizontal.
        body["axis"] = split->axis == dock::SplitAxis::Vertical ? "Vertical" : "Horizontal";
        json_object_put_size(body, split->size);
        json_object_put_dock_node(body, "first", *split->first);
        json_object_put_dock_node(body, "second", *split->second);
        // The double braces make an object; with single braces nlohmann would build the
        // two-element array ["Split", body].
        return {{"Split", std::move(body)}};
    }
    if (const auto* tabs = std::get_if<DockNode::Tabs>(&node.value)) {
        body["panels"] = panel_list_json(tabs->panels);
        body["active"] = tabs->active;
        return {{"Tabs", std::move(body)}};
    }
    nlohmann::json entries = nlohmann::json::array();
    // With Split and Tabs ruled out, std::get expects a Stack and throws std::bad_variant_access
    // for a node kind added later without a branch above.
    for (const dock::StackEntry& entry : std::get<DockNode::Stack>(node.value).entries) {
        entries.push_back(entry_json(entry));
    }
    body["entries"] = std::move(entries);
    return {{"Stack", std::move(body)}};
}

void json_object_put_dock_node(nlohmann::json& object, std::string_view name,
                               const DockNode& node) {
    object[std::string(name)] = dock_node_to_json(node);
}

// nlohmann's default object keeps its keys sorted, so the text does not depend on the order of
// assignments: hidden comes before layout, and floating before root.
nlohmann::json dock_layout_to_json(const DockState& state) {
    nlohmann::json layout = nlohmann::json::object();
    layout["root"] =
        state.layout.root ? dock_node_to_json(*state.layout.root) : nlohmann::json(nullptr);
    nlohmann::json windows = nlohmann::json::array();
    for (const dock::Floating& window : state.layout.floating)
        windows.push_back(floating_json(window));
    layout["floating"] = std::move(windows);
    nlohmann::json hidden = nlohmann::json::array();
    for (const auto& [panel, location] : state.hidden) {
        hidden.push_back(
            nlohmann::json::array({std::string(panel_id_name(panel)), location_json(location)}));
    }
    return {{"hidden", std::move(hidden)}, {"layout", std::move(layout)}};
}

std::expected<DockState, std::string> parse_dock_state(const JsonValue& value) {
    JsonRecord record;
    // With a least length of 0, {} and [] are both accepted and give the default state.
    TS_READ_INTO(record, JsonRecord::open(value, kStateMembers, 0, "struct DockState"));
    DockState defaults = default_dock_layout();
    DockState state;
    // The default replaces a member as a whole, and only when it is absent.
    // {"layout":{"root":null}} is an error for the missing floating, not a layout filled up from
    // the default, and a null layout is refused too.
    if (const JsonValue* layout = record.find(0)) {
        TS_READ_INTO(state.layout, read_layout(*layout));
    } else {
        state.layout = std::move(defaults.layout);
    }
    if (const JsonValue* hidden = record.find(1)) {
        const auto* items = hidden->as_array();
        if (!items)
            return std::unexpected(invalid_type_text(*hidden, "a sequence of hidden pairs"));
        // Order and repeats are kept: a panel listed twice gives two pairs.
        for (const JsonValue& item : *items) {
            std::pair<dock::PanelId, dock::Location> pair;
            TS_READ_INTO(pair, read_hidden_pair(item));
            state.hidden.push_back(std::move(pair));
        }
    } else {
        state.hidden = std::move(defaults.hidden);
    }
    return state;
}

#undef TS_READ_INTO

}  // namespace ts::ui
