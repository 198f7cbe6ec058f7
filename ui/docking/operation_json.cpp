/*
 * Turns a docking operation into an object with one member, named after the operation and holding
 * its fields. dock_operation_to_json visits the variant, and overload resolution picks the body
 * function for the alternative held, so a new alternative needs its own overload before this
 * compiles. The field values come from the shared JSON writers, which keeps panels, placements and
 * sizes in the form the readers accept.
 */
#include "ui/docking/operation_json.hpp"

#include "ui/docking/json_forms.hpp"

namespace ts::ui {

namespace {

using Op = dock::DockOperation;
using nlohmann::json;

json body(const Op::Move& op) {
    json out = json::object();
    json_object_put_panel(out, "panel", op.panel);
    json_object_put_panel(out, "anchor", op.anchor);
    json_object_put_placement(out, op.placement);
    return {{"Move", out}};
}
json body(const Op::OpenAt& op) {
    json out = json::object();
    json_object_put_panel(out, "panel", op.panel);
    json_object_put_panel(out, "anchor", op.anchor);
    json_object_put_placement(out, op.placement);
    return {{"OpenAt", out}};
}
json body(const Op::Float& op) {
    json out = json::object();
    json_object_put_panel(out, "panel", op.panel);
    json_object_put_rect(out, op.rect);
    return {{"Float", out}};
}
json body(const Op::MoveFloating& op) {
    json out = json::object();
    json_object_put_panel(out, "panel", op.panel);
    json_object_put_rect(out, op.rect);
    return {{"MoveFloating", out}};
}
// The name becomes the outer key, giving {"Close": {"panel": ...}} for Close.
json panel_only(const char* name, dock::PanelId panel) {
    json out = json::object();
    json_object_put_panel(out, "panel", panel);
    return {{name, out}};
}
json body(const Op::Close& op) { return panel_only("Close", op.panel); }
json body(const Op::Activate& op) { return panel_only("Activate", op.panel); }
json body(const Op::Open& op) {
    json out = json::object();
    json_object_put_panel(out, "panel", op.panel);
    // An operation without an anchor still writes the member, as null.
    json_object_put_optional_panel(out, "anchor", op.anchor);
    return {{"Open", out}};
}
json body(const Op::ResizeSplit& op) {
    json path = json::array();
    // Copying into a plain bool turns the vector<bool> proxy into a real JSON boolean. False means
    // the first child and true the second, so an empty array names the root split.
    for (bool step : op.path) path.push_back(step);
    json out = json::object();
    out["path"] = std::move(path);
    json_object_put_size(out, op.size);
    return {{"ResizeSplit", out}};
}
json body(const Op::SetStackOpen& op) {
    json out = json::object();
    json_object_put_panel(out, "panel", op.panel);
    out["open"] = op.open;
    return {{"SetStackOpen", out}};
}
json body(const Op::ResizeStack& op) {
    json out = json::object();
    json_object_put_panel(out, "panel", op.panel);
    // Null stands for no height, and also for one that isn't finite.
    out["height"] = optional_f32_json(op.height);
    return {{"ResizeStack", out}};
}

}  // namespace

nlohmann::json dock_operation_to_json(const dock::DockOperation& operation) {
    return std::visit([](const auto& op) { return body(op); }, operation.value);
}

}  // namespace ts::ui
