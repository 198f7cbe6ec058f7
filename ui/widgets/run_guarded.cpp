/*
 * Turns a captured exception into a status message, by rethrowing it to reach its text.
 */
#include "ui/widgets/run_guarded.hpp"

#include "ui/widgets/notice.hpp"

namespace ts::ui {

void notice_internal_error(NoticeState& notice, std::exception_ptr panic) {
    // Stays when what was thrown is not a std::exception.
    std::string text = "unknown error";
    try {
        std::rethrow_exception(panic);
    } catch (const std::exception& error) {
        text = error.what();
    } catch (...) {
    }
    set_status_message(notice, "That didn't work: an internal error stopped it ({m}).",
                       {{"m", text}});
}

}  // namespace ts::ui
