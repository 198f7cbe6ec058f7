#pragma once
// The one logging call of every library: level, target, message. The
// application installs the sink (its file logger); until then warnings and
// errors go to standard error, so no library needs to link upwards to log.
#include <fmt/format.h>

#include <atomic>
#include <cstdint>
#include <string_view>

namespace ts::base {

// In increasing verbosity; a record is kept when its level is at most the
// level that applies to its target.
enum class LogLevel : std::uint8_t { off = 0, error = 1, warn = 2, info = 3, debug = 4, trace = 5 };

struct LogRecord {
    LogLevel level = LogLevel::error;
    std::string_view target;
    std::string_view message;
};

using LogSink = void (*)(const LogRecord& record);

namespace detail {
extern std::atomic<std::uint8_t> max_log_level;
void dispatch_log(const LogRecord& record);
}  // namespace detail

// One comparison: calls above the global maximum level cost nothing more.
inline bool log_enabled(LogLevel level) {
    return static_cast<std::uint8_t>(level) <=
           detail::max_log_level.load(std::memory_order_relaxed);
}

// Installs the process's sink and the global maximum level.
void set_log_sink(LogSink sink, LogLevel max_level);

inline void log(LogLevel level, std::string_view target, std::string_view message) {
    if (log_enabled(level)) detail::dispatch_log({level, target, message});
}

// Formats only when the record passes the global maximum level.
template <typename... Args>
void logf(LogLevel level, std::string_view target, fmt::format_string<Args...> format,
          Args&&... args) {
    if (!log_enabled(level)) return;
    const std::string message = fmt::format(format, std::forward<Args>(args)...);
    detail::dispatch_log({level, target, message});
}

// A panic (an exception or fault escaping a thread's work) is reported here:
// the installed hook logs "internal error: {info}"; without one the text goes
// to standard error.
using PanicHook = void (*)(std::string_view info);
void set_panic_hook(PanicHook hook);
void report_panic(std::string_view info);

}  // namespace ts::base
