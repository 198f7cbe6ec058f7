#pragma once
// Panels for Dear ImGui 1.86, which has none: the display is cut into
// undecorated windows in the order panels are added (top strips, right
// strips, then the rest), each taking its strip from what is left.
#include <imgui.h>

#include <optional>

#include "ui/shell/shell_context.hpp"

namespace ts::ui {

struct PanelFrame {
    float margin_left = 0, margin_right = 0, margin_top = 0, margin_bottom = 0;
    std::optional<ImU32> fill;     // none: the theme's panel fill
    std::optional<ImU32> outline;  // 1 point wide
};

struct WidthRange {
    float initial = 0;
    float min = 0;
    float max = 0;
};

class PanelLayout {
  public:
    explicit PanelLayout(ViewportRect area) : left_(area) {}

    // Each begin_* opens the panel's window; call end() after its content.
    void begin_top(const char* id, float height, const PanelFrame& frame);
    void begin_right(const char* id, float width, const PanelFrame& frame);
    // A right panel whose inner (left) edge can be dragged; the toolkit keeps
    // its width in its saved memory under the id.
    void begin_right_resizable(const char* id, WidthRange range, const PanelFrame& frame);
    void begin_central(const char* id, const PanelFrame& frame);
    void end();

    const ViewportRect& remaining() const { return left_; }

  private:
    void begin_window(const char* id, ViewportRect rect, const PanelFrame& frame, bool resizable);

    ViewportRect left_;
};

}  // namespace ts::ui
