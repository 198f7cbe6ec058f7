#pragma once
// What to tell the user when the system refuses a thread (EAGAIN: too many
// threads, or no address space for its stack).
#include <string>
#include <system_error>

namespace ts::base {

// The system's reason and that a later try may succeed.
std::string thread_refused_text(const std::system_error& error);

}  // namespace ts::base
