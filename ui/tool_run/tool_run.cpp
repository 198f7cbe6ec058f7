#include "ui/tool_run/tool_run.hpp"

namespace ts::ui {

std::string current_exception_text() {
    try {
        throw;
    } catch (const std::exception& error) {
        if (*error.what()) return error.what();
    } catch (...) {
    }
    return "unknown error";
}

}  // namespace ts::ui
