/*
 * Hands a pointer-driven move or resize to the X11 window manager when it can be asked, and
 * otherwise carries it out frame by frame. begin() sends the request first and stores a Drag only
 * when that returns false. follow() does nothing without a stored Drag; with one it works out the
 * geometry from the drag's start until the left button is up.
 */
#include "ui/shell/window_moves.hpp"

#include <GLFW/glfw3.h>
#include <X11/Xlib.h>

#include <algorithm>

// GLFW's X11 access, declared here because its native header also wants
// the XRandR headers.
extern "C" {
Display* glfwGetX11Display(void);
Window glfwGetX11Window(GLFWwindow* window);
}

namespace ts::ui {

namespace {

using command::ResizeDirection;

// The _NET_WM_MOVERESIZE directions.
constexpr long kMove = 8;

long wm_direction(ResizeDirection direction) {
    switch (direction) {
        case ResizeDirection::NorthWest: return 0;
        case ResizeDirection::North: return 1;
        case ResizeDirection::NorthEast: return 2;
        case ResizeDirection::East: return 3;
        case ResizeDirection::SouthEast: return 4;
        case ResizeDirection::South: return 5;
        case ResizeDirection::SouthWest: return 6;
        case ResizeDirection::West: return 7;
    }
    // Reached only by a value the switch does not name, which then asks for a plain move.
    return kMove;
}

// A corner satisfies two of these four tests, so follow() can treat the horizontal and the
// vertical edge separately.
bool moves_west(ResizeDirection d) {
    return d == ResizeDirection::West || d == ResizeDirection::NorthWest ||
           d == ResizeDirection::SouthWest;
}
bool moves_east(ResizeDirection d) {
    return d == ResizeDirection::East || d == ResizeDirection::NorthEast ||
           d == ResizeDirection::SouthEast;
}
bool moves_north(ResizeDirection d) {
    return d == ResizeDirection::North || d == ResizeDirection::NorthWest ||
           d == ResizeDirection::NorthEast;
}
bool moves_south(ResizeDirection d) {
    return d == ResizeDirection::South || d == ResizeDirection::SouthWest ||
           d == ResizeDirection::SouthEast;
}

}  // namespace

bool WindowMoves::ask_window_manager(std::optional<ResizeDirection> resize) {
    Display* display = glfwGetX11Display();
    const Window window = glfwGetX11Window(window_);
    if (display == nullptr || window == 0) return false;
    // True means the atom is looked up but not created. None then says that no client of this X
    // server has used the name, and begin() falls back to following the pointer itself.
    const Atom atom = XInternAtom(display, "_NET_WM_MOVERESIZE", True);
    if (atom == None) return false;
    Window root = 0, child = 0;
    int root_x = 0, root_y = 0, x = 0, y = 0;
    unsigned int mask = 0;
    // Fails when the pointer is on another screen than the window. The root position goes into the
    // request; the window position is needed for the release below.
    if (!XQueryPointer(display, window, &root, &child, &root_x, &root_y, &x, &y, &mask)) {
        return false;
    }
    // The window manager takes the pointer only once nobody holds it.
    XUngrabPointer(display, CurrentTime);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atom;
    event.xclient.format = 32;
    event.xclient.data.l[0] = root_x;
    event.xclient.data.l[1] = root_y;
    event.xclient.data.l[2] = resize ? wm_direction(*resize) : kMove;
    event.xclient.data.l[3] = Button1;
    event.xclient.data.l[4] = 1;  // a normal application
    // Sent to the root window with the substructure masks, as that is where a window manager
    // listens; the window meant is named inside the event.
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    // The window manager keeps the release for itself; without one the
    // button would stay down for GLFW.
    XEvent release{};
    release.xbutton.type = ButtonRelease;
    release.xbutton.display = display;
    release.xbutton.window = window;
    release.xbutton.root = root;
    release.xbutton.x = x;
    release.xbutton.y = y;
    release.xbutton.x_root = root_x;
    release.xbutton.y_root = root_y;
    release.xbutton.button = Button1;
    release.xbutton.same_screen = True;
    XSendEvent(display, window, False, ButtonReleaseMask, &release);
    XFlush(display);
    return true;
}

bool WindowMoves::pointer_on_screen(double& x, double& y) const {
    int window_x = 0, window_y = 0;
    glfwGetWindowPos(window_, &window_x, &window_y);
    glfwGetCursorPos(window_, &x, &y);
    // GLFW gives the cursor relative to the window's content area, which itself moves during a
    // drag. Adding the window's position gives a point on the screen that does not shift just
    // because the window did.
    x += window_x;
    y += window_y;
    return true;
}

void WindowMoves::begin(std::optional<ResizeDirection> resize) {
    if (ask_window_manager(resize)) return;
    Drag drag;
    drag.resize = resize;
    pointer_on_screen(drag.start_x, drag.start_y);
    glfwGetWindowPos(window_, &drag.x, &drag.y);
    glfwGetWindowSize(window_, &drag.width, &drag.height);
    drag_ = drag;
}

void WindowMoves::follow() {
    if (!drag_) return;
    if (glfwGetMouseButton(window_, GLFW_MOUSE_BUTTON_LEFT) != GLFW_PRESS) {
        drag_.reset();
        return;
    }
    double px = 0, py = 0;
    pointer_on_screen(px, py);
    // Measured from the start of the drag and not from the last frame, so the cut-off fractions do
    // not add up: from 100.0 to 112.7 is 12.
    const int dx = static_cast<int>(px - drag_->start_x);
    const int dy = static_cast<int>(py - drag_->start_y);
    if (!drag_->resize) {
        glfwSetWindowPos(window_, drag_->x + dx, drag_->y + dy);
        return;
    }
    const ResizeDirection d = *drag_->resize;
    int x = drag_->x, y = drag_->y, width = drag_->width, height = drag_->height;
    if (moves_east(d)) width += dx;
    if (moves_south(d)) height += dy;
    // The origin moves by as much as the width shrinks, so the right edge stays put: x 300, width
    // 800 and dx 50 give 350 and 750, and the edge stays at 1100.
    if (moves_west(d)) {
        x += dx;
        width -= dx;
    }
    if (moves_north(d)) {
        y += dy;
        height -= dy;
    }
    glfwSetWindowPos(window_, x, y);
    glfwSetWindowSize(window_, std::max(1, width), std::max(1, height));
}

}  // namespace ts::ui
