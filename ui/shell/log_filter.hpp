#pragma once
// The log filter: a default level and target directives, read once from the
// TESSOLAN_LOG environment variable.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/log.hpp"

namespace ts::ui {

inline constexpr std::string_view kLogFilterVariable = "TESSOLAN_LOG";
inline constexpr std::string_view kDefaultLogFilter = "warn,tessolan*=info";

struct LogDirective {
    std::string pattern;  // a trailing "*" makes it a prefix pattern
    base::LogLevel level = base::LogLevel::trace;
};

struct LogFilter {
    base::LogLevel default_level = base::LogLevel::error;
    std::vector<LogDirective> directives;

    // The level that applies to a target: the longest matching pattern, the
    // later one on equal length, else the default.
    base::LogLevel level_for(std::string_view target) const;
    bool keeps(base::LogLevel level, std::string_view target) const;
    // The largest level of the default and every directive.
    base::LogLevel max_level() const;
};

std::optional<base::LogLevel> parse_log_level(std::string_view name);

// Parses filter text; an unset, empty or blank text gives the default filter.
LogFilter parse_log_filter(std::optional<std::string_view> text);

}  // namespace ts::ui
