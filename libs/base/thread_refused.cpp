/*
 * Puts the error code's message into a sentence that also tells the user what to try.
 */
#include "base/thread_refused.hpp"

#include <fmt/format.h>

namespace ts::base {

std::string thread_refused_text(const std::system_error& error) {
    return fmt::format(
        "the system could not start a thread ({}); close a document or another program and try "
        "again",
        error.code().message());
}

}  // namespace ts::base
