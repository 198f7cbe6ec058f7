/*
 * Turns the exception being handled into a text that is never empty for a what() left blank.
 */
#include "ui/tool_run/tool_run.hpp"

#include <system_error>

#include "base/thread_refused.hpp"

namespace ts::ui {

std::string current_exception_text() {
    try {
        // Rethrows to learn the type, so call it only inside a catch block; elsewhere this
        // terminates the program.
        throw;
    } catch (const std::system_error& error) {
        if (error.code() == std::errc::resource_unavailable_try_again)
            return base::thread_refused_text(error);
        if (*error.what()) return error.what();
    } catch (const std::exception& error) {
        if (*error.what()) return error.what();
    } catch (...) {
    }
    return "unknown error";
}

}  // namespace ts::ui
