/*
 * Turns one control request into an outcome. run_control_request picks the handler by method name,
 * and the handler checks its parameters before it acts. Queries and commands answer with Ready,
 * bad parameters with Failed, and synthetic input with AfterFrames, which pairs the answer with a
 * number of frames. Input isn't applied here: it is put on the channel's queue in batches. The
 * widget tree on that queue is shared, so it is read under the queue's mutex.
 */
#include "ui/app/control/control_requests.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "ui/app/app_scopes.hpp"
#include "ui/app/control/control_commands.hpp"
#include "ui/app/control/ui_state.hpp"
#include "ui/automation/control_params.hpp"
#include "ui/document_files/closing.hpp"
#include "ui/editing/state_texts.hpp"
#include "ui/i18n/composed_labels.hpp"
#include "ui/shell/shell_context.hpp"

namespace ts::ui {

namespace {

using control_outcome::AfterFrames;
using control_outcome::Failed;
using control_outcome::Ready;

constexpr std::string_view kMethodList =
    "ui.state, ui.inspect, ui.click, ui.focus, ui.resize, ui.quit, ui.move, ui.drag, ui.type, "
    "ui.key, ui.command, ui.commands, ui.set, ui.open, ui.screenshot";

// A JSON integer from zero up (either of the library's integer kinds).
std::optional<std::uint64_t> non_negative_integer(const nlohmann::json* value) {
    // The unsigned test comes first because the library counts unsigned values as integers too,
    // and 9223372036854775808 wouldn't fit the signed read below. A fraction such as 5.0 is
    // neither kind and gives no value.
    if (value == nullptr) return std::nullopt;
    if (value->is_number_unsigned()) return value->get<std::uint64_t>();
    if (value->is_number_integer() && value->get<std::int64_t>() >= 0)
        return static_cast<std::uint64_t>(value->get<std::int64_t>());
    return std::nullopt;
}

nlohmann::json point_json(ImVec2 p) {
    return nlohmann::json::array({finite_or_null(p.x), finite_or_null(p.y)});
}

nlohmann::json widget_record(std::uint64_t id, const WidgetNode& node, std::size_t depth,
                             bool focused) {
    // The id goes out as a string because many JSON readers hold numbers as doubles, which are
    // exact only up to 2^53.
    nlohmann::json record = {{"id", std::to_string(id)},
                             {"role", widget_role_name(node.role)},
                             {"depth", depth},
                             {"enabled", !node.disabled},
                             {"clickable", node.clickable},
                             {"focusable", node.focusable}};
    // Unlike the fields above, these are left out when the widget doesn't have them, so a client
    // must test for the key.
    if (node.label) record["label"] = *node.label;
    if (node.value) record["value"] = *node.value;
    if (node.description) record["description"] = *node.description;
    // The rect is two corners, x0, y0, x1, y1, not a corner and a size.
    if (node.bounds)
        record["rect"] = {finite_or_null(node.bounds->x0), finite_or_null(node.bounds->y0),
                          finite_or_null(node.bounds->x1), finite_or_null(node.bounds->y1)};
    if (node.toggled) record["toggled"] = widget_toggle_name(*node.toggled);
    if (node.selected) record["selected"] = *node.selected;
    if (focused) record["focused"] = true;
    return record;
}

ControlOutcome inspect_widgets(const ControlRequestContext& r) {
    // A filter that isn't a string is ignored, not refused. The text is lowered here once, and
    // each widget's text is lowered before the comparison.
    const auto text_filter = [&](std::string_view name) -> std::optional<std::string> {
        const nlohmann::json* value = param(r.params, name);
        if (value == nullptr || !value->is_string()) return std::nullopt;
        return root_lower(value->get_ref<const std::string&>());
    };
    const std::optional<std::string> query = text_filter("query");
    const std::optional<std::string> role = text_filter("role");
    const nlohmann::json* focused_value = param(r.params, "focused");
    // Only widgets with this focus, when the filter is given.
    const bool focus_filtered = focused_value && focused_value->is_boolean();
    const bool wanted_focus = focus_filtered && focused_value->get<bool>();
    const nlohmann::json* limit_value = param(r.params, "limit");
    // A missing, negative or fractional limit means 500. A limit of 0 is kept and gives just the
    // count.
    const std::uint64_t limit = non_negative_integer(limit_value).value_or(500);

    nlohmann::json widgets = nlohmann::json::array();
    std::uint64_t count = 0;
    {
        // The lock covers the whole walk because the nodes are read by reference; the records made
        // from them are copies and outlive it.
        const std::lock_guard lock(r.channel.queue->mutex);
        const WidgetTree& tree = r.channel.queue->tree;
        // A depth-first walk with its own stack of ids and depths, so a deep tree doesn't deepen
        // the call stack.
        std::vector<std::pair<std::uint64_t, std::size_t>> stack;
        if (tree.root) stack.emplace_back(*tree.root, 0);
        while (!stack.empty()) {
            const auto [id, depth] = stack.back();
            stack.pop_back();
            const auto it = tree.nodes.find(id);
            // A child id may have no node in the tree; it is passed over.
            if (it == tree.nodes.end()) continue;
            const WidgetNode& node = it->second;
            // Children are pushed last to first so that they come off first to last: 1, 2, 3 are
            // pushed as 3, 2, 1 and listed as 1, 2, 3. They are pushed before the filters run, so
            // a widget that is filtered out still has its children looked at.
            for (auto child = node.children.rbegin(); child != node.children.rend(); ++child)
                stack.emplace_back(*child, depth + 1);
            // The root is a container for the walk and isn't listed, so the first widgets reported
            // have depth 1.
            if (depth == 0 && tree.root && id == *tree.root) continue;
            const bool is_focus = tree.focus && *tree.focus == id;
            if (role && root_lower(widget_role_name(node.role)) != *role) continue;
            if (query) {
                // The three texts are searched as one, joined by spaces, so the query "size 12"
                // finds a widget labelled "Size" with the value "12".
                const std::string text =
                    root_lower(node.label.value_or("") + " " + node.value.value_or("") + " " +
                               node.description.value_or(""));
                if (text.find(*query) == std::string::npos) continue;
            }
            // With focused set to false, this keeps the widgets without focus.
            if (focus_filtered && wanted_focus != is_focus) continue;
            // Matches past the limit are still counted. With 620 matches and a limit of 500, the
            // answer has 500 widgets, a count of 620 and truncated set.
            ++count;
            if (widgets.size() < limit) widgets.push_back(widget_record(id, node, depth, is_focus));
        }
    }
    const bool truncated = widgets.size() < count;
    return Ready{nlohmann::json{
        {"widgets", std::move(widgets)}, {"count", count}, {"truncated", truncated}}};
}

// The queue says how many frames the batches need, and that number travels with the answer. Call
// this without holding the queue's mutex, as both callers that read the tree do.
ControlOutcome after_input(ControlChannel& channel, std::vector<InputBatch> batches,
                           nlohmann::json value) {
    const std::uint32_t frames = queue_synthetic_input(*channel.queue, std::move(batches));
    return AfterFrames{frames, std::move(value)};
}

ControlOutcome click_widget(const ControlRequestContext& r) {
    const nlohmann::json* x = param(r.params, "x");
    const nlohmann::json* y = param(r.params, "y");
    // Numeric x and y together win over id and label. If either is missing or not a number, both
    // are ignored and the click goes by widget.
    if (x && y && x->is_number() && y->is_number()) {
        for (const auto& [name, value] : {std::pair{"x", x}, std::pair{"y", y}}) {
            // The value is tested as a float because that is what the pointer event carries: 1e300
            // is finite as a double but not as a float.
            if (!std::isfinite(static_cast<float>(value->get<double>())))
                return Failed{
                    fmt::format("ui.click: {} must be a finite coordinate in points", name)};
        }
        const auto button = button_param(r.params, "ui.click");
        if (!button) return Failed{button.error()};
        const ImVec2 at(static_cast<float>(x->get<double>()), static_cast<float>(y->get<double>()));
        // The pointer moves in a batch of its own, so the widget under it can be hovered before
        // the press and release arrive together in the next.
        std::vector<InputBatch> batches{{control_event::PointerMoved{at}},
                                        {control_event::Button{at, *button, true, {}},
                                         control_event::Button{at, *button, false, {}}}};
        return after_input(r.channel, std::move(batches),
                           {{"clicked", {x->get<double>(), y->get<double>()}}});
    }
    std::uint64_t id = 0;
    std::optional<std::string> label;
    {
        const std::lock_guard lock(r.channel.queue->mutex);
        const WidgetTree& tree = r.channel.queue->tree;
        const nlohmann::json* label_value = param(r.params, "label");
        const nlohmann::json* id_value = param(r.params, "id");
        // The label is used only when no id is given; with both, the id decides.
        if (label_value && label_value->is_string() && id_value == nullptr) {
            const std::string& wanted = label_value->get_ref<const std::string&>();
            const std::string lower = root_lower(wanted);
            std::vector<std::uint64_t> found;
            // The search covers the whole tree and must end with exactly one match, since picking
            // among equal labels would click an arbitrary widget.
            for (const auto& [node_id, node] : tree.nodes) {
                if (node.clickable && !node.disabled && node.label &&
                    root_lower(*node.label) == lower)
                    found.push_back(node_id);
            }
            if (found.empty())
                return Failed{fmt::format(
                    "ui.click: no enabled clickable widget labelled {} (try ui.inspect with query)",
                    quoted_text(wanted))};
            if (found.size() > 1)
                return Failed{fmt::format("ui.click: {} widgets are labelled {}; click one by id",
                                          found.size(), quoted_text(wanted))};
            id = found.front();
        } else if (id_value != nullptr) {
            const auto read = widget_id_param(*id_value, "ui.click");
            if (!read) return Failed{read.error()};
            id = *read;
        } else {
            return Failed{"ui.click: pass id, label, or x and y"};
        }
        // Both ways of naming the widget meet here. An id may come from an earlier inspect, so its
        // widget can be gone or disabled by now. A click by id isn't held to the clickable flag,
        // which a click by label is.
        const auto node = tree.nodes.find(id);
        if (node == tree.nodes.end())
            return Failed{
                fmt::format("ui.click: no widget with id {} on screen (run ui.inspect again)", id)};
        if (node->second.disabled)
            return Failed{fmt::format("ui.click: widget {} ({}) is disabled", id,
                                      node->second.label.value_or("unlabelled"))};
        // The label is copied because the tree may change once the lock is released.
        label = node->second.label;
    }
    nlohmann::json value = {{"clicked", std::to_string(id)}, {"label", nullptr}};
    if (label) value["label"] = *label;
    return after_input(r.channel, {{control_event::Action{WidgetAction::Click, id}}},
                       std::move(value));
}

// Only A to Z are folded; other bytes must match exactly, so "É" and "é" differ. The sizes are
// compared first because std::equal reads as many bytes from b as a has.
bool ascii_case_equal(std::string_view a, std::string_view b) {
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

ControlOutcome focus_widget_request(const ControlRequestContext& r) {
    if (auto names = check_param_names(r.params, "ui.focus", {"id", "label"}); !names)
        return Failed{names.error()};
    std::uint64_t id = 0;
    {
        const std::lock_guard lock(r.channel.queue->mutex);
        const WidgetTree& tree = r.channel.queue->tree;
        const nlohmann::json* id_value = param(r.params, "id");
        const nlohmann::json* label_value = param(r.params, "label");
        // The two tests are equal when both parameters are given or both are missing, and either
        // case is refused. Past this point a missing id means the label is a string.
        if ((id_value != nullptr) == (label_value != nullptr) ||
            (label_value != nullptr && !label_value->is_string()))
            return Failed{"ui.focus: pass exactly one widget id or label"};
        if (id_value != nullptr) {
            const auto read = widget_id_param(*id_value, "ui.focus");
            if (!read) return Failed{read.error()};
            id = *read;
            const auto node = tree.nodes.find(id);
            if (node == tree.nodes.end())
                return Failed{fmt::format(
                    "ui.focus: no widget with id {} on screen (run ui.inspect again)", id)};
            // Focusing by id also requires a focusable widget, as the label search below does.
            if (node->second.disabled || !node->second.focusable)
                return Failed{fmt::format("ui.focus: widget {} is disabled or not focusable", id)};
        } else {
            const std::string& wanted = label_value->get_ref<const std::string&>();
            std::vector<std::uint64_t> found;
            for (const auto& [node_id, node] : tree.nodes) {
                if (node.focusable && !node.disabled && node.label &&
                    ascii_case_equal(*node.label, wanted))
                    found.push_back(node_id);
            }
            if (found.empty())
                return Failed{fmt::format("ui.focus: no enabled focusable widget labelled {}",
                                          quoted_text(wanted))};
            if (found.size() > 1)
                return Failed{fmt::format("ui.focus: {} widgets are labelled {}; use a widget id",
                                          found.size(), quoted_text(wanted))};
            id = found.front();
        }
    }
    // The answer says requested, since the focus action has only been queued at this point.
    return after_input(r.channel, {{control_event::Action{WidgetAction::Focus, id}}},
                       {{"focus_requested", std::to_string(id)}});
}

ControlOutcome move_pointer_request(const ControlRequestContext& r) {
    const auto x = coordinate_param(r.params, "x");
    if (!x) return Failed{x.error()};
    const auto y = coordinate_param(r.params, "y");
    if (!y) return Failed{y.error()};
    const ImVec2 at(*x, *y);
    return after_input(r.channel, {{control_event::PointerMoved{at}}}, {{"moved", point_json(at)}});
}

ControlOutcome drag_pointer_request(const ControlRequestContext& r) {
    const auto from = point_param(r.params, "from");
    if (!from) return Failed{from.error()};
    const auto to = point_param(r.params, "to");
    if (!to) return Failed{to.error()};
    // Two finite points can still be too far apart: -3e38 and 3e38 differ by 6e38, beyond the
    // largest float. drag_request multiplies that difference, which would give coordinates that
    // aren't finite.
    if (!std::isfinite(to->x - from->x) || !std::isfinite(to->y - from->y))
        return Failed{"ui.drag: from and to must be a finite distance apart, in points"};
    const nlohmann::json* steps_value = param(r.params, "steps");
    int steps = 8;
    // The count is clamped while still 64 bits wide, so a huge number becomes 200 instead of being
    // cut off by the cast. A 0 becomes 1, because the drag needs at least one move to reach its
    // end before the release.
    if (const auto count = non_negative_integer(steps_value))
        steps = static_cast<int>(std::clamp<std::uint64_t>(*count, 1, 200));
    const auto modifiers = parse_modifier_list(param(r.params, "modifiers"));
    if (!modifiers) return Failed{modifiers.error()};
    const auto button = button_param(r.params, "ui.drag");
    if (!button) return Failed{button.error()};
    return after_input(r.channel, drag_request(*from, *to, steps, *modifiers, *button),
                       {{"dragged", {point_json(*from), point_json(*to)}}});
}

ControlOutcome type_text_request(const ControlRequestContext& r) {
    auto text = string_param(r.params, "ui.type", "text");
    if (!text) return Failed{text.error()};
    return after_input(r.channel, {{control_event::Text{std::move(*text)}}}, {{"typed", true}});
}

ControlOutcome key_request(const ControlRequestContext& r) {
    const auto name = string_param(r.params, "ui.key", "key");
    if (!name) return Failed{name.error()};
    const std::optional<int> key = control_key_code(*name);
    if (!key)
        return Failed{fmt::format(
            "ui.key: unknown key {} (use the toolkit's key names, such as A, Enter, Escape, "
            "ArrowDown, F5, ...)",
            quoted_text(*name))};
    const auto modifiers = parse_modifier_list(param(r.params, "modifiers"));
    if (!modifiers) return Failed{modifiers.error()};
    // The press and the release go in separate batches, both with the same modifiers.
    std::vector<InputBatch> batches{{control_event::Key{*key, true, *modifiers}},
                                    {control_event::Key{*key, false, *modifiers}}};
    return after_input(r.channel, std::move(batches), {{"key", *name}});
}

ControlOutcome resize_request(const ControlRequestContext& r) {
    if (auto names = check_param_names(r.params, "ui.resize", {"width", "height"}); !names)
        return Failed{names.error()};
    const auto width = window_size_param(r.params, "width");
    if (!width) return Failed{width.error()};
    const auto height = window_size_param(r.params, "height");
    if (!height) return Failed{height.error()};
    // The size is only asked for, and the answer echoes the request; a client that needs the
    // actual size can read it from ui.state.
    r.gui.send(command::SetInnerSize{ImVec2(*width, *height)});
    r.gui.request_repaint();
    return AfterFrames{2, {{"requested", {*width, *height}}}};
}

ControlOutcome quit_request(const ControlRequestContext& r) {
    if (auto names = check_param_names(r.params, "ui.quit", {}); !names)
        return Failed{names.error()};
    // False means the window didn't close yet because the user has to confirm, so a client must
    // not take the answer as the end of the program.
    const bool quitting = handle_close_request(area_scope(r.app), r.gui);
    return Ready{nlohmann::json{{"quitting", quitting}, {"needs_confirmation", !quitting}}};
}

ControlOutcome state_request(const ControlRequestContext& r) {
    nlohmann::json state = build_ui_state(r.app);
    const ImGuiIO& io = r.gui.imgui()->IO;
    // The display's scale and the interface zoom multiply: 2.0 with a zoom of 1.5 gives 3.0 pixels
    // per point. An unknown display scale counts as 1.
    const float scale =
        r.gui.viewport().native_pixels_per_point.value_or(1.0f) * r.gui.zoom_factor();
    state["window"] = {{"width", finite_or_null(io.DisplaySize.x)},
                       {"height", finite_or_null(io.DisplaySize.y)},
                       {"pixels_per_point", finite_or_null(scale)}};
    return Ready{std::move(state)};
}

ControlOutcome screenshot_request(const ControlRequestContext& r) {
    std::optional<ScreenRegion> region;
    // A null region is treated like a missing one, while a malformed one is refused.
    if (const nlohmann::json* value = param(r.params, "region"); value && !value->is_null()) {
        auto read = region_param(*value);
        if (!read) return Failed{read.error()};
        region = *read;
    }
    // The image comes from a drawn frame, so one is requested in case the window is idle.
    r.gui.request_repaint();
    return control_outcome::Screenshot{region};
}

ControlOutcome command_request(const ControlRequestContext& r) {
    const auto id = string_param(r.params, "ui.command", "id");
    if (!id) return Failed{id.error()};
    if (*id == "ui.dock") {
        // The docking request may sit under params or be written beside the id; in the second case
        // the whole parameter object, id included, is passed on.
        const nlohmann::json* inner = param(r.params, "params");
        return Ready{run_dock_request(r.app, false, inner ? *inner : r.params)};
    }
    // Ready can hold a refusal too, since the command's answer is either a value or an error text.
    // Failed is kept for requests with unusable parameters.
    return Ready{run_control_command(r.app, *id)};
}

ControlOutcome set_request(const ControlRequestContext& r) {
    const nlohmann::json* value = param(r.params, "value");
    if (value == nullptr) return Failed{"ui.set: missing parameter value"};
    // Options are set from text. A string is used without its JSON quotes, and other values are
    // written as JSON, so the number 12 and the string "12" both arrive as 12.
    const std::string text =
        value->is_string() ? value->get<std::string>() : param_json_text(*value);
    const auto key = string_param(r.params, "ui.set", "key");
    if (!key) return Failed{key.error()};
    return Ready{set_control_option(r.app, *key, text)};
}

ControlOutcome open_request(const ControlRequestContext& r) {
    const auto path = string_param(r.params, "ui.open", "path");
    if (!path) return Failed{path.error()};
    return Ready{open_control_file(r.app, *path)};
}

}  // namespace

nlohmann::json finite_or_null(double value) {
    // JSON has no way to write NaN or infinity, so null stands for them.
    if (!std::isfinite(value)) return nullptr;
    return value;
}

// Makes one batch each for the move to the start, the press, the steps and the release, plus one
// to clear modifiers if there are any. Eight steps give 11 batches, or 12 with modifiers.
std::vector<InputBatch> drag_request(ImVec2 from, ImVec2 to, int steps, Modifiers m,
                                     PointerButton button) {
    const bool any = m.alt || m.ctrl || m.shift || m.mac_cmd || m.command;
    const auto batch = [&](std::initializer_list<ControlEvent> events) {
        InputBatch b;
        // The modifiers are stated again at the front of each batch, so they hold through the
        // whole drag and not just at the press.
        if (any) b.push_back(control_event::ModifierState{m});
        b.insert(b.end(), events);
        return b;
    };
    std::vector<InputBatch> batches;
    batches.push_back(batch({control_event::PointerMoved{from}}));
    batches.push_back(batch({control_event::Button{from, button, true, m}}));
    const float n = static_cast<float>(steps);
    for (int j = 1; j <= steps; ++j) {
        // t runs from 1/steps to 1, so the start isn't repeated and the last move reaches the end.
        // From x 0 to 80 in 8 steps, the moves go to 10, 20 and on to 80.
        const float t = static_cast<float>(j) / n;
        batches.push_back(batch({control_event::PointerMoved{
            ImVec2(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t)}}));
    }
    batches.push_back(batch({control_event::Button{to, button, false, m}}));
    // Without this last batch the modifiers would stay held after the drag and affect later input.
    if (any) batches.push_back({control_event::ModifierState{Modifiers{}}});
    return batches;
}

// Names must match exactly, including case. Handlers that touch the App run directly in this call,
// so call it where the App may be changed.
ControlOutcome run_control_request(const ControlRequestContext& r) {
    const std::string_view m = r.method;
    if (m == "ui.state") return state_request(r);
    if (m == "ui.inspect") return inspect_widgets(r);
    if (m == "ui.click") return click_widget(r);
    if (m == "ui.focus") return focus_widget_request(r);
    if (m == "ui.resize") return resize_request(r);
    if (m == "ui.quit") return quit_request(r);
    if (m == "ui.move") return move_pointer_request(r);
    if (m == "ui.drag") return drag_pointer_request(r);
    if (m == "ui.type") return type_text_request(r);
    if (m == "ui.key") return key_request(r);
    if (m == "ui.command") return command_request(r);
    if (m == "ui.commands") return Ready{list_control_commands(r.app)};
    if (m == "ui.set") return set_request(r);
    if (m == "ui.open") return open_request(r);
    if (m == "ui.screenshot") return screenshot_request(r);
    if (m == "ui.dock") return Ready{run_dock_request(r.app, false, r.params)};
    if (m == "ui.dock.reset") return Ready{run_dock_request(r.app, true, r.params)};
    return Failed{fmt::format("unknown method {} ({})", quoted_text(m), kMethodList)};
}

}  // namespace ts::ui
