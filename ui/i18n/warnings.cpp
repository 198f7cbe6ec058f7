/*
 * Passes each warning to one process-wide function, held in an atomic pointer so it can be swapped
 * while other threads log; the pointer is never null.
 */
#include "ui/i18n/warnings.hpp"

#include <fmt/core.h>

#include <atomic>
#include <cstdio>

namespace ts::ui {

namespace {

void write_to_stderr(std::string_view target, std::string_view text) {
    fmt::print(stderr, "WARN {}: {}\n", target, text);
}

std::atomic<WarningSink> g_sink{write_to_stderr};

}  // namespace

void log_warning(std::string_view target, std::string_view text) { g_sink.load()(target, text); }

WarningSink set_warning_sink(WarningSink sink) {
    return g_sink.exchange(sink != nullptr ? sink : write_to_stderr);
}

}  // namespace ts::ui
