/*
 * Holds the process-wide log sink, maximum level and panic hook in atomics, so that they can be
 * replaced while other threads log. Records that pass the level check in the header reach the sink
 * through dispatch_log; panics take a separate path that ignores the level.
 */
#include "base/log.hpp"

#include <cstdio>

namespace ts::base {

namespace {

std::string_view level_name(LogLevel level) {
    switch (level) {
        case LogLevel::error:
            return "ERROR";
        case LogLevel::warn:
            return "WARN";
        case LogLevel::info:
            return "INFO";
        case LogLevel::debug:
            return "DEBUG";
        case LogLevel::trace:
            return "TRACE";
        case LogLevel::off:
            break;
    }
    return "OFF";
}

void stderr_sink(const LogRecord& record) {
    // The line is put together first and written with a single call, rather than piece by piece.
    const std::string line =
        fmt::format("[{}] {}: {}\n", level_name(record.level), record.target, record.message);
    std::fwrite(line.data(), 1, line.size(), stderr);
}

// Never null, since set_log_sink stores stderr_sink in place of a null sink; dispatch_log relies
// on this and calls it unchecked.
std::atomic<LogSink> installed_sink{stderr_sink};
std::atomic<PanicHook> installed_panic_hook{nullptr};

}  // namespace

namespace detail {

std::atomic<std::uint8_t> max_log_level{static_cast<std::uint8_t>(LogLevel::warn)};

void dispatch_log(const LogRecord& record) {
    installed_sink.load(std::memory_order_acquire)(record);
}

}  // namespace detail

void set_log_sink(LogSink sink, LogLevel max_level) {
    installed_sink.store(sink ? sink : stderr_sink, std::memory_order_release);
    detail::max_log_level.store(static_cast<std::uint8_t>(max_level), std::memory_order_relaxed);
}

void set_panic_hook(PanicHook hook) { installed_panic_hook.store(hook, std::memory_order_release); }

void report_panic(std::string_view info) {
    // Loaded once, so the pointer tested is the pointer called even if the hook is replaced
    // meanwhile.
    if (const PanicHook hook = installed_panic_hook.load(std::memory_order_acquire)) {
        hook(info);
        return;
    }
    const std::string line = fmt::format("tessolan: internal error: {}\n", info);
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace ts::base
