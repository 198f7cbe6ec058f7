/*
 * Packs a float colour into a 0xRRGGBB pixel and makes it the background of the X window behind a
 * GLFW window; without an X display or window it does nothing.
 */
#include "ui/shell/window_background.hpp"

#include <GLFW/glfw3.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cmath>

// GLFW's X11 access (see window_moves.cpp).
extern "C" {
Display* glfwGetX11Display(void);
Window glfwGetX11Window(GLFWwindow* window);
}

namespace ts::ui {

namespace {

unsigned long channel(float value, int shift) {
    // A NaN or an infinity becomes 0, as clamp would pass a NaN on to lround. 0.5 gives 127.5,
    // rounded to 128, and shift 16 makes that 0x800000.
    const float clamped = std::clamp(std::isfinite(value) ? value : 0.0f, 0.0f, 1.0f);
    return static_cast<unsigned long>(std::lround(clamped * 255.0f)) << shift;
}

}  // namespace

void set_window_background(GLFWwindow* window, ImVec4 colour) {
    Display* display = glfwGetX11Display();
    if (display == nullptr) return;
    const Window x_window = glfwGetX11Window(window);
    if (x_window == 0) return;
    // The 24-bit true-colour visual GLFW chooses for OpenGL windows.
    XSetWindowBackground(display, x_window,
                         channel(colour.x, 16) | channel(colour.y, 8) | channel(colour.z, 0));
    XFlush(display);
}

}  // namespace ts::ui
