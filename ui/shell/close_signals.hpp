#pragma once
// SIGTERM and SIGINT are the window's close request: the handler only sets a
// flag, which the shell's loop looks at least every 250 ms.
namespace ts::ui {

void install_close_signals();
// True once per received signal.
bool take_close_signal();

}  // namespace ts::ui
