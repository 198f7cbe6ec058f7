#include "ui/shell/x11_connection_loss.hpp"

#include <X11/Xlib.h>
#include <unistd.h>

#include "base/log.hpp"

// GLFW's X11 access (see window_moves.cpp).
extern "C" {
Display* glfwGetX11Display(void);
}

namespace ts::ui {

namespace {

constexpr int kDisplayLostStatus = 1;

int pass_to_exit_handler(Display*) { return 0; }

// Without its window nothing more can be shown or asked, and the App's
// teardown would talk to the dead connection (the store's window geometry,
// the renderer's surface). So the process ends here, with _exit: no exit
// handlers and no static destructors run under the workers still running.
// What the autosave last wrote stays on disk for the next start's recovery.
[[noreturn]] void end_on_lost_display(Display* display, void*) {
    base::logf(base::LogLevel::error, "tessolan::shell",
               "the connection to the X display {} was lost; ending now, with the "
               "documents' recovery data as the autosave last wrote it",
               DisplayString(display));
    ::_exit(kDisplayLostStatus);
}

}  // namespace

void leave_lost_x_connections_to_their_displays() { XSetIOErrorHandler(pass_to_exit_handler); }

void end_process_when_window_display_is_lost() {
    Display* display = glfwGetX11Display();
    if (display == nullptr) return;
    leave_lost_x_connections_to_their_displays();
    XSetIOErrorExitHandler(display, end_on_lost_display, nullptr);
}

}  // namespace ts::ui
