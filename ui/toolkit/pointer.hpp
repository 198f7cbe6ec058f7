#pragma once
// Pointer shapes, including those ImGui 1.86 and GLFW 3.3 lack (grab,
// grabbing, diagonal resize, move, not-allowed), drawn here as small cursor
// images. ImGui's own cursor changes are switched off; the frame's shape is
// set on the window after each frame.
#include <imgui.h>

#include <cstdint>
#include <optional>
#include <vector>

struct GLFWwindow;
struct GLFWcursor;

namespace ts::ui {

enum class PointerShape : std::uint8_t {
    Default,
    Text,
    PointingHand,
    Crosshair,
    Grab,
    Grabbing,
    ResizeHorizontal,
    ResizeVertical,
    ResizeNwSe,
    ResizeNeSw,
    Move,
    NotAllowed,
    Hidden,
};
inline constexpr int kPointerShapeCount = static_cast<int>(PointerShape::Hidden) + 1;

// A widget's wish for this frame; the last call wins.
void set_pointer_shape(ImGuiContext* context, PointerShape shape);
// This frame's shape: the wish made in it, else ImGui's cursor, where the
// style asks for it the pointing hand over a hovered interactive item.
PointerShape frame_pointer_shape(ImGuiContext* context);

struct CursorImage {
    int size = 0;
    int hot_x = 0;
    int hot_y = 0;
    std::vector<std::uint8_t> rgba;  // size x size, straight alpha
};

// The drawn image of a shape GLFW 3.3 has no standard cursor for.
std::optional<CursorImage> drawn_cursor(PointerShape shape);

// The window's cursors, created on first use and destroyed with this.
class WindowPointer {
  public:
    explicit WindowPointer(GLFWwindow* window) : window_(window) {}
    ~WindowPointer();
    WindowPointer(const WindowPointer&) = delete;
    WindowPointer& operator=(const WindowPointer&) = delete;

    // After each frame: shows the frame's shape (and keeps ImGui's backend
    // from changing the cursor).
    void apply(ImGuiContext* context);

  private:
    GLFWcursor* cursor(PointerShape shape);

    GLFWwindow* window_;
    GLFWcursor* cursors_[kPointerShapeCount] = {};
    std::optional<PointerShape> shown_;
};

}  // namespace ts::ui
