#pragma once
// What a broken X connection (the server gone, the session ended) does to
// the process. Xlib's own answer is exit(1) on whichever thread noticed, on
// every connection: GLFW's and the clipboard's ended the process from two
// threads at once, their exit handlers running under the render workers.
namespace ts::ui {

// Leaves a broken connection to the exit handler of its display: Xlib's
// default I/O error handler would end the process before that handler is
// reached. Process-wide; a display without a handler of its own still ends
// the process as Xlib does.
void leave_lost_x_connections_to_their_displays();

// GLFW's display (after glfwInit): once its connection breaks, one log line
// and the process ends at once with status 1.
void end_process_when_window_display_is_lost();

}  // namespace ts::ui
