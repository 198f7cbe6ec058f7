#pragma once
// The name a thread logs under. Our thread starters set it (the full
// "tessolan-..." name; the system keeps only 15 bytes of it).
#include <string>
#include <string_view>

namespace ts::base {

// Names the calling thread for the log and for the system.
void set_thread_name(std::string_view name);

// The calling thread's name: the one set above, else "main" on the process's
// main thread, else "?".
std::string thread_name();

}  // namespace ts::base
