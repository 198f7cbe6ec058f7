#pragma once
// Test support: the widget tree of one frame, and its nodes found the way
// assistive technology and the automation channel find them, by role and
// label.
#include <imgui.h>

#include <string_view>
#include <utility>
#include <vector>

#include "ui/toolkit/widget_tree.hpp"

namespace ts::ui::testing {

struct RecordedWidgets {
    WidgetTree tree;

    std::vector<const WidgetNode*> named(WidgetRole role, std::string_view label) const {
        std::vector<const WidgetNode*> found;
        for (const auto& [id, node] : tree.nodes)
            if (node.role == role && node.label == label) found.push_back(&node);
        return found;
    }
    // The one node of `role` labelled `label`; none when there are none or several.
    const WidgetNode* only(WidgetRole role, std::string_view label) const {
        const std::vector<const WidgetNode*> found = named(role, label);
        return found.size() == 1 ? found.front() : nullptr;
    }
};

// The tree that `draw_frame` (one frame of `context`) records.
template <typename Frame>
RecordedWidgets recorded_widgets(ImGuiContext* context, Frame&& draw_frame) {
    start_widget_recording(context);
    std::forward<Frame>(draw_frame)();
    RecordedWidgets recorded{take_widget_tree(context)};
    stop_widget_recording(context);
    return recorded;
}

// Where a click on the node lands.
inline ImVec2 centre_of(const WidgetNode& node) {
    const WidgetRect b = node.bounds.value_or(WidgetRect{});
    return ImVec2(static_cast<float>(b.x0 + b.x1) / 2.0f, static_cast<float>(b.y0 + b.y1) / 2.0f);
}

}  // namespace ts::ui::testing
