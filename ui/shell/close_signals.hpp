#pragma once
// SIGTERM, SIGINT and SIGHUP (the session ending) are the window's close
// request: the handler only sets a flag, which the shell's loop looks at
// least every 250 ms.
namespace ts::ui {

void install_close_signals();
// True once per received signal.
bool take_close_signal();
// True from the first received signal on: the close is a stop, not the user's.
bool stop_signalled();

}  // namespace ts::ui
