#pragma once
// The lines the program logs while one LogLines lives, as
// "<level> <target>: <message>" (level "warn", "info", ...), for tests of
// what the log tells. One at a time: the sink is the process's.
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/log.hpp"

namespace ts::ui::testing {

class LogLines {
  public:
    explicit LogLines(base::LogLevel level = base::LogLevel::debug) {
        lines_of().clear();
        base::set_log_sink(&keep, level);
    }
    ~LogLines() { base::set_log_sink(nullptr, base::LogLevel::warn); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    // The lines that hold the text.
    std::vector<std::string> with(std::string_view text) const {
        std::lock_guard lock(mutex_of());
        std::vector<std::string> found;
        for (const std::string& line : lines_of())
            if (line.find(text) != std::string::npos) found.push_back(line);
        return found;
    }

  private:
    static std::vector<std::string>& lines_of() {
        static std::vector<std::string> lines;
        return lines;
    }
    static std::mutex& mutex_of() {
        static std::mutex mutex;
        return mutex;
    }
    static void keep(const base::LogRecord& record) {
        static constexpr std::string_view kLevels[] = {"off",  "error", "warn",
                                                       "info", "debug", "trace"};
        std::lock_guard lock(mutex_of());
        lines_of().push_back(fmt::format("{} {}: {}", kLevels[static_cast<int>(record.level)],
                                         record.target, record.message));
    }
};

}  // namespace ts::ui::testing
