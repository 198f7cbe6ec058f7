#pragma once
// The process's logger: filters records, writes each kept one as a line to
// standard error and to "tessolan.log" in the profile's "logs" folder. Lines
// written before the file opens wait in an early buffer and are replayed.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/log.hpp"
#include "ui/shell/log_filter.hpp"

namespace ts::ui {

inline constexpr std::uint64_t kLogFileCap = 16'777'216;
inline constexpr std::size_t kEarlyLogLines = 512;

// "tessolan.log" for 0, else "tessolan.{n}.log".
std::string log_file_name(unsigned n);

// One record line: "2026-03-07T09:05:03.042Z INFO  [main] target: message\n".
std::string format_log_line(std::chrono::system_clock::time_point time, base::LogLevel level,
                            std::string_view thread, std::string_view target,
                            std::string_view message);

class FileLogger {
  public:
    explicit FileLogger(LogFilter filter, std::uint64_t cap = kLogFileCap,
                        bool echo_to_stderr = true);
    ~FileLogger();
    FileLogger(const FileLogger&) = delete;
    FileLogger& operator=(const FileLogger&) = delete;

    const LogFilter& filter() const { return filter_; }

    // Filters, formats and writes one record.
    void write_log_record(const base::LogRecord& record);
    // Writes one finished line (echo, then file or early buffer).
    void write_line(std::string_view line);

    // Creates the logs folder, rotates the older logs, opens the new file and
    // replays the early buffer. Returns the file's path, or the error text.
    std::string open_file(const std::filesystem::path& logs_folder,
                          std::filesystem::path* opened_path);

    // For tests and diagnostics.
    std::size_t early_line_count() const;
    std::uint64_t dropped() const;
    std::uint64_t written() const;
    bool disabled() const;

  private:
    void write_to_log_file(std::string_view line);  // state lock held

    const LogFilter filter_;
    const std::uint64_t cap_;
    const bool echo_to_stderr_;
    mutable std::mutex mutex_;
    int fd_ = -1;
    std::vector<std::string> early_lines_;
    std::uint64_t dropped_ = 0;
    std::uint64_t written_ = 0;
    bool disabled_ = false;
};

// Installs the process logger from TESSOLAN_LOG; true when this call did it.
bool install_logger();

// Opens the log file in the profile folder (only after install_logger
// returned true): a warning "no log file: ..." on failure, else the record
// "Tessolan {version}, log file {path}".
void open_log_file(const std::filesystem::path& profile_folder);

// The panic report: "internal error: {info}" as an error record of
// "tessolan", or on standard error when the logger would not keep it. Also
// hooked to std::terminate, so an escaping exception is reported.
void report_panic(std::string_view info);
void install_panic_report();

}  // namespace ts::ui
