/*
 * Turns a JSON docking request into a DockOperation and runs it on a copy of the docking state.
 * The request comes in two forms: "action" holds a variant name with its body and goes through
 * parse_dock_operation, while "operation" holds a lower-case command with its arguments beside it
 * and goes through run_operation_form. Every reader gives a value or an error text, and the first
 * error ends the request. apply_dock_request_json brings the copy in line with the workspace's
 * panel flags before the request runs, and writes flags and state back only after success.
 */
#include "ui/docking/dock_request.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "ui/docking/app_docking.hpp"
#include "ui/docking/dock_json.hpp"
#include "ui/docking/json_forms.hpp"
#include "ui/docking/panel_table.hpp"

namespace ts::ui {

namespace {

using dock::DockOperation;
using dock::DockPlacement;
using dock::DockZone;
using Op = DockOperation;
// A value, or the error text that is handed up to the caller.
template <typename T>
using Read = std::expected<T, std::string>;

// The order is part of the code: a name's index is the case number in read_action_body, so
// ResizeSplit at index 7 is read by case 7. It is also the order in which the unknown variant text
// lists the names.
constexpr std::array<std::string_view, 10> kVariantNames = {
    "Move",   "Float",        "Close",       "Activate",     "Open",
    "OpenAt", "MoveFloating", "ResizeSplit", "SetStackOpen", "ResizeStack"};

// std::unexpected converts to an expected of whatever value type, so the same helper serves the
// readers and the functions that return a DockOutcome.
std::unexpected<std::string> fail(std::string text) { return std::unexpected(std::move(text)); }

// A body member that must be there.
Read<const JsonValue*> need(const JsonValue& body, std::string_view name) {
    // The pointer leads into the body, which must outlive it.
    if (const JsonValue* found = find_member(body, name)) return found;
    return fail(missing_field_text(name));
}

// The reader runs only when the member is there. A missing member and a malformed one thus give
// different texts.
template <typename T, typename Reader>
Read<T> member(const JsonValue& body, std::string_view name, Reader reader) {
    auto found = need(body, name);
    if (!found) return fail(std::move(found.error()));
    return reader(**found);
}

// Stores the value in `out`, or returns the error from the enclosing function, which must itself
// return an expected with a string error. The expression is evaluated once. Its commas have to
// stand inside parentheses, as in a call's arguments; a bare comma in a template argument list
// would split the macro's arguments.
#define TS_TAKE(out, expression)                                                  \
    do {                                                                          \
        auto take_result = (expression);                                          \
        if (!take_result) return std::unexpected(std::move(take_result.error())); \
        (out) = std::move(*take_result);                                          \
    } while (false)

// `variant` is an index into kVariantNames and `body` is an object; parse_dock_operation checks
// both. Members are read in the order written, so a Move without anchor and placement reports the
// anchor. Members a case does not look up are ignored.
Read<Op> read_action_body(std::size_t variant, const JsonValue& body) {
    const auto panel = [&] { return member<PanelId>(body, "panel", read_panel); };
    const auto rect = [&] { return member<dock::DockRect>(body, "rect", read_rect); };
    switch (variant) {
        case 0: {
            Op::Move op{};
            TS_TAKE(op.panel, panel());
            TS_TAKE(op.anchor, member<PanelId>(body, "anchor", read_panel));
            TS_TAKE(op.placement, member<DockPlacement>(body, "placement", read_placement));
            return Op{op};
        }
        case 1: {
            Op::Float op{};
            TS_TAKE(op.panel, panel());
            TS_TAKE(op.rect, rect());
            return Op{op};
        }
        case 2: {
            Op::Close op{};
            TS_TAKE(op.panel, panel());
            return Op{op};
        }
        case 3: {
            Op::Activate op{};
            TS_TAKE(op.panel, panel());
            return Op{op};
        }
        case 4: {
            Op::Open op{};
            TS_TAKE(op.panel, panel());
            // The anchor may be left out or be null; either way the operation carries no anchor.
            if (const JsonValue* anchor = find_member(body, "anchor")) {
                TS_TAKE(op.anchor, read_optional_panel(*anchor));
            }
            return Op{op};
        }
        case 5: {
            Op::OpenAt op{};
            TS_TAKE(op.panel, panel());
            TS_TAKE(op.anchor, member<PanelId>(body, "anchor", read_panel));
            TS_TAKE(op.placement, member<DockPlacement>(body, "placement", read_placement));
            return Op{op};
        }
        case 6: {
            Op::MoveFloating op{};
            TS_TAKE(op.panel, panel());
            TS_TAKE(op.rect, rect());
            return Op{op};
        }
        case 7: {
            Op::ResizeSplit op{};
            // Each step of the path picks a child, false for the first and true for the second; an
            // empty path is the root.
            TS_TAKE(op.path, member<std::vector<bool>>(body, "path", read_path));
            TS_TAKE(op.size, member<dock::SplitSize>(body, "size", read_split_size));
            return Op{op};
        }
        case 8: {
            Op::SetStackOpen op{};
            TS_TAKE(op.panel, panel());
            TS_TAKE(op.open, member<bool>(body, "open", read_bool));
            return Op{op};
        }
        // Serves index 9, and gives the function a return for every index.
        default: {
            Op::ResizeStack op{};
            TS_TAKE(op.panel, panel());
            // A missing height means none here, whereas the "operation" form insists on the member
            // and takes null for none.
            if (const JsonValue* height = find_member(body, "height")) {
                TS_TAKE(op.height, read_optional_f32(*height));
            }
            return Op{op};
        }
    }
}

// The "action" form: a one-member object naming the variant.
Read<Op> read_action(const JsonValue& action) {
    // A bare string such as "Close" names a variant without a body. No variant can be built that
    // way, so this always ends in an error, either for the unknown name or for the missing body.
    if (const std::string* name = action.as_string()) return parse_dock_operation(*name, nullptr);
    VariantMember variant;
    TS_TAKE(variant, read_variant(action, kVariantNames, "a docking operation"));
    // Goes back from index to name so that parse_dock_operation checks the body's type for this
    // path too.
    return parse_dock_operation(kVariantNames[variant.index], variant.body);
}

// The "operation" form's member readers, with their own texts.
Read<PanelId> named_panel(const JsonValue& request, std::string_view name) {
    // A missing member and one that is not a string share one text, so "panel":{"tools":null} also
    // answers "panel is required".
    const JsonValue* value = find_member(request, name);
    const std::string* text = value ? value->as_string() : nullptr;
    if (!text) return fail(std::string(name) + " is required");
    return parse_panel_name(*text);
}

Read<DockPlacement> move_placement(const JsonValue& request) {
    // Center is the start value and stays when zone is missing or not a string; only an unknown
    // string is refused.
    DockZone zone = DockZone::Center;
    if (const JsonValue* value = find_member(request, "zone")) {
        if (const std::string* text = value->as_string()) {
            static constexpr std::array<std::string_view, 5> kZones = {"center", "left", "right",
                                                                       "top", "bottom"};
            const auto it = std::find(kZones.begin(), kZones.end(), *text);
            if (it == kZones.end()) return fail("zone must be center, left, right, top or bottom");
            // The cast needs DockZone to number its values in the order of kZones, from center at
            // 0: "left" is found at index 1 and becomes the zone with value 1.
            zone = static_cast<DockZone>(it - kZones.begin());
        }
    }
    const JsonValue* before = find_member(request, "before");
    if (zone != DockZone::Center) {
        // A null `before` is a member that is present, so it is refused beside a side zone as
        // well.
        if (before) return fail("before only applies to a center move");
        return DockPlacement{DockPlacement::Split{zone}};
    }
    // Three center cases: no `before` gives a center Split, null gives a Tab without a panel,
    // which goes to the end of the group, and a name gives a Tab placed in front of that panel.
    if (!before) return DockPlacement{DockPlacement::Split{DockZone::Center}};
    if (before->is_null()) return DockPlacement{DockPlacement::Tab{}};
    const std::string* name = before->as_string();
    if (!name) return fail("before must be a panel ID or null");
    PanelId panel{};
    TS_TAKE(panel, parse_panel_name(*name));
    return DockPlacement{DockPlacement::Tab{panel}};
}

Read<dock::DockRect> bounded_rect(const JsonValue& request) {
    const JsonValue* value = find_member(request, "rect");
    const auto* items = value ? value->as_array() : nullptr;
    if (!items || items->size() != 4) return fail("rect must be [x,y,width,height]");
    dock::DockRect rect{};
    for (std::size_t at = 0; at < 4; ++at) {
        const auto number = (*items)[at].as_double();
        // The limit itself is allowed: 1e6 passes and 1e7 does not. The check comes before the
        // narrowing to float. It does not look at the meaning of the four numbers, so a width of 0
        // passes here and is refused when the operation runs.
        if (!number || !std::isfinite(*number) || std::fabs(*number) > 1'000'000.0) {
            return fail("rect values must be finite and bounded");
        }
        rect[at] = static_cast<float>(*number);
    }
    return rect;
}

Read<std::optional<float>> bounded_height(const JsonValue& request) {
    const JsonValue* value = find_member(request, "height");
    if (!value) return fail("height is required");
    // Null clears the height, which is why a missing member has to be an error of its own.
    if (value->is_null()) return std::optional<float>();
    const auto number = value->is_number() ? value->as_double() : std::nullopt;
    // Negative zero is not less than 0.0, so -0.0 is accepted.
    if (!number || !std::isfinite(*number) || *number < 0.0 || *number > 1'000'000.0) {
        return fail("height must be finite and bounded");
    }
    return std::optional<float>(static_cast<float>(*number));
}

// Reads and runs the "operation" form on the copy.
DockOutcome run_operation_form(DockState& state, const std::string& operation,
                               const JsonValue& request) {
    // Handled before the panel is read, because a split is named by its path. Everything below
    // needs a panel first, even an unknown operation: "bogus" without a panel answers "panel is
    // required".
    if (operation == "resizeSplit") {
        const JsonValue* path = find_member(request, "path");
        if (!path) return fail("path is required");
        Op::ResizeSplit op{};
        TS_TAKE(op.path, read_path(*path));
        const JsonValue* size = find_member(request, "size");
        if (!size) return fail("size is required");
        TS_TAKE(op.size, read_split_size(*size));
        return run_dock_operation(state, Op{op});
    }
    PanelId panel{};
    TS_TAKE(panel, named_panel(request, "panel"));
    if (operation == "open") {
        // Opening alone may leave the panel behind another tab, so it is activated afterwards.
        // Should the second step fail, the first is dropped together with the copy.
        if (auto shown = set_panel_open(state, panel, true); !shown) return shown;
        return run_dock_operation(state, Op{Op::Activate{panel}});
    }
    if (operation == "close") return run_dock_operation(state, Op{Op::Close{panel}});
    if (operation == "activate") return run_dock_operation(state, Op{Op::Activate{panel}});
    if (operation == "float" || operation == "moveFloating") {
        dock::DockRect rect{};
        TS_TAKE(rect, bounded_rect(request));
        // Both branches are wrapped in Op because the conditional needs one common type.
        return run_dock_operation(state, operation == "float" ? Op{Op::Float{panel, rect}}
                                                              : Op{Op::MoveFloating{panel, rect}});
    }
    if (operation == "move") {
        // The canvas only fills the field until the target is read in the next step.
        Op::Move op{panel, PanelId::Canvas, {}};
        TS_TAKE(op.anchor, named_panel(request, "target"));
        TS_TAKE(op.placement, move_placement(request));
        return run_dock_operation(state, Op{op});
    }
    if (operation == "setStackOpen") {
        const JsonValue* open = find_member(request, "open");
        // as_bool gives null for other types, so the number 1 is not taken for true.
        const bool* flag = open ? open->as_bool() : nullptr;
        if (!flag) return fail("open must be a boolean");
        return run_dock_operation(state, Op{Op::SetStackOpen{panel, *flag}});
    }
    if (operation == "resizeStack") {
        Op::ResizeStack op{panel, std::nullopt};
        TS_TAKE(op.height, bounded_height(request));
        return run_dock_operation(state, Op{op});
    }
    return fail(
        "operation must be open, close, activate, float, move, moveFloating, resizeSplit, "
        "setStackOpen or resizeStack");
}

DockOutcome run_request(DockState& state, const JsonValue& request) {
    const auto* members = request.as_object();
    // Arrays, numbers and the empty object get the same text as an object without an operation.
    if (!members || members->empty()) return fail("operation is required");
    // "action" is looked up first, and an "operation" beside it is never read.
    if (const JsonValue* action = find_member(request, "action")) {
        Op op{};
        TS_TAKE(op, read_action(*action));
        return run_dock_operation(state, op);
    }
    const JsonValue* operation = find_member(request, "operation");
    const std::string* name = operation ? operation->as_string() : nullptr;
    if (!name) return fail("operation is required");
    return run_operation_form(state, *name, request);
}

}  // namespace

std::expected<dock::DockOperation, std::string> parse_dock_operation(std::string_view variant,
                                                                     const JsonValue* body) {
    // The match is exact, including case: "close" is not "Close".
    const auto it = std::find(kVariantNames.begin(), kVariantNames.end(), variant);
    if (it == kVariantNames.end()) {
        std::string names;
        for (std::string_view name : kVariantNames) {
            names += names.empty() ? "" : ", ";
            names += fmt::format("`{}`", name);
        }
        return fail("unknown variant `" + std::string(variant) + "`, expected one of " + names);
    }
    // Comes after the name check, so an unknown name without a body is reported as unknown.
    if (!body)
        return fail("invalid type: unit variant, expected struct variant " + std::string(variant));
    if (!body->as_object()) {
        return fail(invalid_type_text(*body, "struct variant " + std::string(variant)));
    }
    return read_action_body(static_cast<std::size_t>(it - kVariantNames.begin()), *body);
}

std::expected<nlohmann::json, std::string> apply_dock_request_json(Workspace& workspace,
                                                                   DockState& docking, bool reset,
                                                                   const JsonValue& request) {
    // The steps below change only this copy; an error return drops it and leaves the workspace and
    // `docking` as they were.
    DockState copy = docking;
    if (reset) {
        copy = default_dock_layout();
        // The default state shows the inspector, so it is closed again when no side panel is
        // chosen. The tools flag is not consulted: a reset brings the tools pane back.
        if (auto shown =
                set_panel_open(copy, PanelId::Inspector, workspace.side_panel != kNoSidePanel);
            !shown) {
            return fail(std::move(shown.error()));
        }
    } else {
        // The flags come first, so the request meets the panels the workspace says are shown; with
        // the tools flag off, activating tools fails. Validation then keeps the request from
        // running on a broken layout. After a failure the remaining steps are skipped.
        DockOutcome ran = apply_panel_flags(workspace, copy);
        if (ran) ran = validate_dock_layout(copy);
        if (ran) ran = run_request(copy, request);
        if (!ran) return fail(std::move(ran.error()));
    }
    // Nothing can be refused from here on. The flags are taken from the copy before it is moved
    // away, and the answer is built from `docking` because the copy no longer holds the state.
    sync_panel_flags(workspace, copy);
    docking = std::move(copy);
    return nlohmann::json{{"docking", dock_layout_to_json(docking)}};
}

#undef TS_TAKE

}  // namespace ts::ui
