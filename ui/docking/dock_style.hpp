#pragma once
// The look of the dock area and the resize handle its splits and stacks
// share.
#include <imgui.h>

#include <array>
#include <optional>
#include <string>

#include "dock/geometry.hpp"
#include "ui/toolkit/font_id.hpp"
#include "ui/toolkit/response.hpp"

namespace ts::ui {

struct DockTexts {
    std::string float_panel = "Float panel";
    std::string close_panel = "Close panel";
    std::string move_to_group = "Move to group";
    std::string panels = "Panels";
    std::string resize_panels = "Resize panels";
    std::string resize_window = "Resize panel window";
};

struct DockColors {
    ImU32 body_bg = IM_COL32(255, 255, 255, 255);
    ImU32 header_bg = IM_COL32(240, 240, 240, 255);
    ImU32 active_tab = IM_COL32(220, 230, 250, 255);
    ImU32 text = IM_COL32(20, 20, 20, 255);
    ImU32 inactive_text = IM_COL32(100, 100, 100, 255);
    ImU32 accent = IM_COL32(40, 100, 220, 255);
};

struct DockStyle {
    FontId title_font{12.0f, FontFamily::Proportional};
    DockTexts texts;
    float border_width = 1.0f;
    ImU32 border_color = IM_COL32(200, 200, 200, 255);
    float header_height = 26.0f;
    float gap = 4.0f;
    float min_panel = 40.0f;
    DockColors colors;
};

// Title size, header height, border, gap and minimum panel size finite,
// within range and usable.
bool valid_dock_style(const DockStyle& style);

struct ResizeRange {
    float value = 0;
    float min = 0;
    float max = 0;
};

struct ResizeHandle {
    std::optional<ResizeRange> range;
    ImGuiID id = 0;
    std::string label;
    dock::Rect separator;
    float grab_margin = 3.0f;
    float step = 8.0f;
    dock::SplitAxis axis = dock::SplitAxis::Horizontal;
    ImU32 color = 0;
};

struct HandleResult {
    Response response;
    float change = 0;  // along the axis; 0 unless the response changed
    bool changed() const { return change != 0; }
};

// A separator the pointer drags and the arrow keys move by the step; the
// change is pointer motion along the axis while dragged. Invalid input
// gives a control of zero size that never changes.
HandleResult resize_handle(const ResizeHandle& handle);

// Pointer motion of a dragged response in this frame, including the motion
// the toolkit held back before the drag threshold was passed.
ImVec2 drag_motion(const Response& response);

}  // namespace ts::ui
