#pragma once
// Test support: texts of one frame that a longer translation pushed where
// they do not belong: cut by their own widget's frame, running over the
// edge of a widget of their window (their own box or a neighbour's), or
// over another text of their window.
#include <imgui.h>
#include <imgui_internal.h>

#include <string>
#include <utility>
#include <vector>

#include "ui/testing/drawn_texts.hpp"
#include "ui/toolkit/widget_tree.hpp"

namespace ts::ui::testing {

struct TextLayoutFault {
    std::string window;
    std::string text;
    std::string what;  // "cut by its box", "over <label>", "over text <text>"
};

namespace text_layout {

// Anti-aliased edges and rounding: a point of slack on every side.
constexpr float kSlack = 1.0f;

inline bool visible(const DrawnText& t) {
    if (t.window == 0 || t.shown.GetWidth() <= kSlack || t.shown.GetHeight() <= kSlack)
        return false;
    return t.text.find_first_not_of(" \t\n") != std::string::npos;
}

inline ImRect shrunk(ImRect r) {
    r.Expand(-kSlack);
    return r;
}

inline bool crosses(const ImRect& text, const ImRect& box) {
    ImRect inner = shrunk(text);
    if (!inner.Overlaps(box)) return false;
    ImRect outer = box;
    outer.Expand(kSlack);
    return !outer.Contains(text);
}

}  // namespace text_layout

// The faults of the texts against the widgets of the same frame.
inline std::vector<TextLayoutFault> text_layout_faults(const std::vector<DrawnText>& texts,
                                                       const WidgetTree& tree) {
    using namespace text_layout;
    std::vector<TextLayoutFault> faults;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const DrawnText& t = texts[i];
        if (!visible(t)) continue;
        if (t.cut) faults.push_back({t.window_name, t.text, "cut by its box"});
        for (const auto& [id, node] : tree.nodes) {
            if (node.role == WidgetRole::Window || node.window != t.window || !node.bounds)
                continue;
            const WidgetRect& b = *node.bounds;
            const ImRect box(static_cast<float>(b.x0), static_cast<float>(b.y0),
                             static_cast<float>(b.x1), static_cast<float>(b.y1));
            if (crosses(t.shown, box))
                faults.push_back({t.window_name, t.text, "over " + node.label.value_or("")});
        }
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            const DrawnText& other = texts[j];
            if (!visible(other) || other.window != t.window) continue;
            // One text drawn twice at one place (a shadow, a bolder stroke).
            if (other.text == t.text && other.rect.Min.x == t.rect.Min.x &&
                other.rect.Min.y == t.rect.Min.y)
                continue;
            if (shrunk(t.shown).Overlaps(shrunk(other.shown)))
                faults.push_back({t.window_name, t.text, "over text " + other.text});
        }
    }
    return faults;
}

// The texts and the widget tree of one frame.
struct FrameLayout {
    std::vector<DrawnText> texts;
    WidgetTree tree;
};

template <typename Frame>
FrameLayout recorded_layout(ImGuiContext* context, Frame&& draw_frame) {
    start_widget_recording(context);
    start_text_recording();
    std::forward<Frame>(draw_frame)();
    FrameLayout layout{take_drawn_texts(), take_widget_tree(context)};
    stop_widget_recording(context);
    return layout;
}

}  // namespace ts::ui::testing
