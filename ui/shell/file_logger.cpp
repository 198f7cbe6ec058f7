/*
 * Formats log records as UTC lines and sends them to standard error and a size-capped file, and
 * reports fatal errors by the same route. install_logger() creates the one process logger and
 * registers it as the sink; lines then collect in memory until open_log_file() rotates the old
 * logs, opens a new one and replays them. One mutex guards the descriptor, the early buffer and
 * the counters, while filtering and formatting happen outside it. Panics and std::terminate both
 * end in report_panic(), which writes straight to standard error if the logger would not keep the
 * record.
 */
#include "ui/shell/file_logger.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <system_error>

#include "base/replace_file.hpp"
#include "base/thread_name.hpp"
#include "engine/version_text.hpp"

namespace ts::ui {

namespace {

// The names are padded to five characters so that the columns after them line up.
std::string_view padded_level(base::LogLevel level) {
    switch (level) {
        case base::LogLevel::error:
            return "ERROR";
        case base::LogLevel::warn:
            return "WARN ";
        case base::LogLevel::info:
            return "INFO ";
        case base::LogLevel::debug:
            return "DEBUG";
        case base::LogLevel::trace:
            return "TRACE";
        case base::LogLevel::off:
            break;
    }
    return "OFF  ";
}

// The subtraction cannot wrap, so the test is made before any overflow: with a at the maximum and
// b at 1, the result stays at the maximum.
std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

std::string error_text(std::error_code ec) { return ec.message(); }

// A move whose source is missing is not a failure.
std::string rotate(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) return error_text(ec);
    return {};
}

// Stays null until install_logger() runs, so the functions that use it check it first.
FileLogger* process_logger = nullptr;

void process_sink(const base::LogRecord& record) {
    if (process_logger) process_logger->write_log_record(record);
}

void terminate_handler() {
    std::string info = "unknown panic";
    if (const std::exception_ptr current = std::current_exception()) {
        // Rethrowing is how the handler gets at the exception's message. Anything not derived from
        // std::exception keeps the text "unknown panic".
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            info = e.what();
        } catch (...) {
        }
    } else {
        info = "terminate called without an active exception";
    }
    report_panic(info);
    // A terminate handler must not return.
    std::abort();
}

}  // namespace

std::string log_file_name(unsigned n) {
    return n == 0 ? std::string("tessolan.log") : fmt::format("tessolan.{}.log", n);
}

std::string format_log_line(std::chrono::system_clock::time_point time, base::LogLevel level,
                            std::string_view thread, std::string_view target,
                            std::string_view message) {
    using namespace std::chrono;
    // Times before 1970 become the epoch itself, which keeps the millisecond remainder from going
    // negative. After that, 3042 ms splits into 3 seconds and ".042".
    const auto since_epoch = std::max(time.time_since_epoch(), system_clock::duration::zero());
    const auto millis = duration_cast<milliseconds>(since_epoch).count();
    const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    std::tm utc{};
    // The reentrant form, since several threads may format lines at once and gmtime shares one
    // static result.
    gmtime_r(&seconds, &utc);
    // The format adds its own line break, so one is taken off here; a message ending in two keeps
    // one of them as an empty line.
    if (message.ends_with('\n')) message.remove_suffix(1);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z {} [{}] {}: {}\n",
                       utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min,
                       utc.tm_sec, millis % 1000, padded_level(level), thread, target, message);
}

FileLogger::FileLogger(LogFilter filter, std::uint64_t cap, bool echo_to_stderr)
    : filter_(std::move(filter)), cap_(cap), echo_to_stderr_(echo_to_stderr) {}

FileLogger::~FileLogger() {
    if (fd_ >= 0) ::close(fd_);
}

// Needs no lock, as the filter is const. The time is taken here, so a line replayed from the early
// buffer still shows when it was logged.
void FileLogger::write_log_record(const base::LogRecord& record) {
    if (!filter_.keeps(record.level, record.target)) return;
    write_line(format_log_line(std::chrono::system_clock::now(), record.level, base::thread_name(),
                               record.target, record.message));
}

void FileLogger::write_line(std::string_view line) {
    if (echo_to_stderr_) std::fwrite(line.data(), 1, line.size(), stderr);
    std::lock_guard lock(mutex_);
    // A disabled logger takes this branch too, where the line is ignored, so that it does not
    // start filling the early buffer again.
    if (fd_ >= 0 || disabled_) {
        write_to_log_file(line);
    } else if (early_lines_.size() < kEarlyLogLines) {
        early_lines_.emplace_back(line);
    } else {
        dropped_ = saturating_add(dropped_, 1);
    }
}

// The caller holds the mutex. A line that would pass the cap is left out whole, never cut: at
// 16,777,215 bytes one more byte fits, and the next line disables the file. The notice is not
// counted in written_, so the file ends up longer than the cap by that much.
void FileLogger::write_to_log_file(std::string_view line) {
    if (disabled_ || fd_ < 0) return;
    if (saturating_add(written_, line.size()) > cap_) {
        disabled_ = true;
        const std::string notice = fmt::format(
            "log file reached {} bytes; later records go to standard error only\n", cap_);
        base::write_all(fd_, notice);
        return;
    }
    written_ += line.size();
    // After a failed write the file is given up for good, and later lines reach only the echo, if
    // that is on.
    if (!base::write_all(fd_, line)) {
        ::close(fd_);
        fd_ = -1;
        disabled_ = true;
    }
}

std::string FileLogger::open_file(const std::filesystem::path& logs_folder,
                                  std::filesystem::path* opened_path) {
    std::error_code ec;
    std::filesystem::create_directories(logs_folder, ec);
    if (ec) return error_text(ec);
    // The older log moves first; the other way round, the newest log would overwrite
    // tessolan.1.log before that had become tessolan.2.log.
    if (auto error = rotate(logs_folder / log_file_name(1), logs_folder / log_file_name(2));
        !error.empty()) {
        return error;
    }
    if (auto error = rotate(logs_folder / log_file_name(0), logs_folder / log_file_name(1));
        !error.empty()) {
        return error;
    }
    const std::filesystem::path path = logs_folder / log_file_name(0);
    // O_CLOEXEC keeps the descriptor from leaking into programs the process starts.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return std::strerror(errno);

    // Locked only after the slow file work. Lines logged meanwhile go to the early buffer, and
    // holding the lock through the replay keeps newer lines from getting in ahead of them.
    std::lock_guard lock(mutex_);
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    for (const std::string& line : early_lines_) write_to_log_file(line);
    early_lines_.clear();
    early_lines_.shrink_to_fit();
    // Follows the replayed lines because the dropped ones came after them, once the buffer was
    // full.
    if (dropped_ != 0) {
        write_to_log_file(fmt::format(
            "{} earlier log lines were dropped before the log file was opened\n", dropped_));
        dropped_ = 0;
    }
    if (opened_path) *opened_path = path;
    return {};
}

std::size_t FileLogger::early_line_count() const {
    std::lock_guard lock(mutex_);
    return early_lines_.size();
}

std::uint64_t FileLogger::dropped() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

std::uint64_t FileLogger::written() const {
    std::lock_guard lock(mutex_);
    return written_;
}

bool FileLogger::disabled() const {
    std::lock_guard lock(mutex_);
    return disabled_;
}

bool install_logger() {
    if (process_logger) return false;
    const char* variable = std::getenv(std::string(kLogFilterVariable).c_str());
    // Keeps an unset variable (no value) apart from one that is set but empty.
    std::optional<std::string_view> text;
    if (variable) text = variable;
    // Created once and never freed: any thread may log until the process ends.
    process_logger = new FileLogger(parse_log_filter(text));
    // Registered after the pointer is set, since the sink discards records while it is null.
    base::set_log_sink(process_sink, process_logger->filter().max_level());
    return true;
}

void open_log_file(const std::filesystem::path& profile_folder) {
    if (!process_logger) return;
    const std::filesystem::path logs = profile_folder / "logs";
    std::filesystem::path path;
    // On failure the logger goes on buffering, and the warning itself becomes one of the buffered
    // lines.
    if (const std::string error = process_logger->open_file(logs, &path); !error.empty()) {
        base::logf(base::LogLevel::warn, "tessolan", "no log file: {}: {}", logs.string(), error);
        return;
    }
    base::logf(base::LogLevel::info, "tessolan", "Tessolan {}, log file {}", engine::version_text(),
               path.string());
}

void report_panic(std::string_view info) {
    const std::string text = fmt::format("internal error: {}", info);
    // The filter is asked first, because a record it rejects would vanish; the report then goes to
    // standard error directly.
    if (process_logger && process_logger->filter().keeps(base::LogLevel::error, "tessolan")) {
        base::log(base::LogLevel::error, "tessolan", text);
        return;
    }
    const std::string line = fmt::format("tessolan: {}\n", text);
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void install_panic_report() {
    base::set_panic_hook(report_panic);
    std::set_terminate(terminate_handler);
}

}  // namespace ts::ui
