#pragma once
// Moving and resizing the window with the pointer for a window without the
// system's frame. GLFW 3.3 cannot hand this to the window system, so on X11
// the window manager is asked directly (_NET_WM_MOVERESIZE); elsewhere the
// window follows the pointer's movement while the button stays down.
#include <optional>

#include "ui/shell/shell_context.hpp"

struct GLFWwindow;

namespace ts::ui {

class WindowMoves {
  public:
    explicit WindowMoves(GLFWwindow* window) : window_(window) {}

    // none: a move; else a resize in that direction.
    void begin(std::optional<command::ResizeDirection> resize);
    // Every frame: follows the pointer while a followed drag lasts.
    void follow();

  private:
    struct Drag {
        std::optional<command::ResizeDirection> resize;
        double start_x = 0, start_y = 0;  // the pointer, screen pixels
        int x = 0, y = 0, width = 0, height = 0;
    };

    bool ask_window_manager(std::optional<command::ResizeDirection> resize);
    bool pointer_on_screen(double& x, double& y) const;

    GLFWwindow* window_;
    std::optional<Drag> drag_;
};

}  // namespace ts::ui
