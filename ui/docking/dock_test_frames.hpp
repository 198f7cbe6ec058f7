#pragma once
// Headless frames of the dock area for its tests: a recording panel viewer,
// the dock area over the whole display and simulated pointer gestures.
#include <imgui.h>
#include <imgui_internal.h>

#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ui/docking/dock_area.hpp"
#include "ui/docking/operation_json.hpp"
#include "ui/toolkit/headless_test_support.hpp"
#include "ui/toolkit/key_events.hpp"
#include "ui/toolkit/keyboard_focus.hpp"
#include "ui/toolkit/memory.hpp"

namespace ts::dock {
// Failures print operations in their request form.
inline void PrintTo(const DockOperation& operation, std::ostream* out) {
    *out << ui::dock_operation_to_json(operation).dump();
}
}  // namespace ts::dock

namespace ts::ui::dock_test {

inline bool same(ImVec2 a, ImVec2 b) { return a.x == b.x && a.y == b.y; }

using dock::DockNode;
using dock::DockOperation;
using dock::Layout;
using dock::Rect;
using dock::SplitAxis;
using dock::SplitSize;
using dock::SplitSizeKind;
constexpr PanelId C = PanelId::Canvas;
constexpr PanelId T = PanelId::Tools;
constexpr PanelId I = PanelId::Inspector;

class RecordingViewer : public DockPanelViewer {
  public:
    std::map<PanelId, ImRect> bodies;
    void panel_body(PanelId panel) override {
        const ImVec2 pos = ImGui::GetWindowPos();
        const ImVec2 size = ImGui::GetWindowSize();
        bodies[panel] = ImRect(pos, {pos.x + size.x, pos.y + size.y});
    }
    std::vector<std::string> menu_labels;
    std::string menu_label(std::string label, const DockStyle&, ImU32) override {
        menu_labels.push_back(label);
        return label;
    }
};

// The dock area over a whole headless display, with panels that allow
// everything but the document view, which allows nothing.
struct DockFrames {
    explicit DockFrames(ImVec2 display = {1000, 700}) : imgui(std::nullopt, display) {}
    testing::HeadlessImGui imgui;
    DockStyle style;
    RecordingViewer viewer;
    PanelSizeLimits limits{0, 0, dock::kUnbounded, dock::kUnbounded};
    std::optional<PanelSizeLimits> tools_limits;
    ImGuiID id = memory_id("tessolan-docking");
    // The frame's key presses, for the keyboard's focus order.
    FrameKeys keys;
    // Whether the application window has the keyboard focus, as the shell
    // reports it.
    bool window_focused = true;

    PanelCallbacks callbacks() const {
        return {[](PanelId p) { return std::string(panel_id_name(p)); },
                [](PanelId p) { return panel_capabilities(p); },
                [this](PanelId p) { return p == T && tools_limits ? *tools_limits : limits; }};
    }
    // Runs `body` inside a window covering the display.
    void in_host(const std::function<void()>& body) {
        keys.begin_frame();
        imgui.frame([&] {
            show_keyboard_focus();
            ImGui::SetNextWindowPos({0, 0});
            ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
            ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
            ImGui::Begin("host", nullptr,
                         ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
            ImGui::PopStyleVar();
            body();
            ImGui::End();
            take_focus_keys(keys);
        });
    }
    std::vector<DockOperation> frame(const Layout& layout) {
        viewer.bodies.clear();
        std::vector<DockOperation> ops;
        in_host(
            [&] { ops = show_dock_area(id, layout, style, callbacks(), viewer, window_focused); });
        return ops;
    }
    // Pointer down at `from`, then moved by `by` with the button held: the
    // operations of the moving frame.
    std::vector<DockOperation> drag(const Layout& layout, ImVec2 from, ImVec2 by) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = from;
        io.MouseDown[0] = false;
        frame(layout);
        io.MouseDown[0] = true;
        frame(layout);
        io.MousePos = {from.x + by.x, from.y + by.y};
        auto ops = frame(layout);
        io.MouseDown[0] = false;
        frame(layout);
        return ops;
    }
    // A frame state for drawing one group directly.
    DockFrameState state(const Layout& layout) {
        DockFrameState s;
        s.dock_id = id;
        s.style = &style;
        s.layout = &layout;
        s.callbacks = callbacks();
        s.viewer = &viewer;
        s.window_focused = window_focused;
        return s;
    }
};

inline DockNode split(SplitAxis axis, DockNode a, DockNode b) {
    return dock::split_node(axis, {SplitSizeKind::Ratio, 0.5f}, std::move(a), std::move(b));
}

// Presses at `from`, moves through `via` and releases at `to`: the
// operations of the release frame.
inline std::vector<DockOperation> drop(DockFrames& f, const Layout& layout, ImVec2 from, ImVec2 via,
                                       ImVec2 to) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = from;
    io.MouseDown[0] = false;
    f.frame(layout);
    io.MouseDown[0] = true;
    f.frame(layout);
    io.MousePos = via;
    f.frame(layout);
    io.MousePos = to;
    f.frame(layout);
    io.MouseDown[0] = false;
    return f.frame(layout);
}

// Hovers `at` (two frames, so that the window exists to be hovered),
// presses and releases there, each a frame of `draw`: the operations `draw`
// left in the release frame's state.
inline std::vector<DockOperation> click_at(DockFrames& f, const Layout& layout, ImVec2 at,
                                           const std::function<void(DockFrameState&)>& draw) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = at;
    std::vector<DockOperation> ops;
    for (const bool down : {false, false, true, false}) {
        io.MouseDown[0] = down;
        DockFrameState state = f.state(layout);
        f.in_host([&] { draw(state); });
        ops = std::move(state.operations);
    }
    return ops;
}

}  // namespace ts::ui::dock_test
