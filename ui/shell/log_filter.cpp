#include "ui/shell/log_filter.hpp"

#include <algorithm>
#include <array>

#include "ui/shell/text_util.hpp"

namespace ts::ui {

namespace {

bool pattern_matches(std::string_view pattern, std::string_view target) {
    if (pattern.ends_with('*')) return target.starts_with(pattern.substr(0, pattern.size() - 1));
    if (!target.starts_with(pattern)) return false;
    const std::string_view rest = target.substr(pattern.size());
    return rest.empty() || rest.starts_with("::");
}

}  // namespace

std::optional<base::LogLevel> parse_log_level(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, base::LogLevel>, 6> kNames{{
        {"off", base::LogLevel::off},
        {"error", base::LogLevel::error},
        {"warn", base::LogLevel::warn},
        {"info", base::LogLevel::info},
        {"debug", base::LogLevel::debug},
        {"trace", base::LogLevel::trace},
    }};
    for (const auto& [text, level] : kNames) {
        if (ascii_iequals(name, text)) return level;
    }
    return std::nullopt;
}

LogFilter parse_log_filter(std::optional<std::string_view> text) {
    std::string_view filter_text = kDefaultLogFilter;
    if (text && !trim(*text).empty()) filter_text = *text;

    LogFilter filter;
    for (std::string_view piece : split(filter_text, ',')) {
        piece = trim(piece);
        if (piece.empty()) continue;
        if (const auto eq = piece.find('='); eq != std::string_view::npos) {
            const std::string_view target = trim(piece.substr(0, eq));
            const auto level = parse_log_level(trim(piece.substr(eq + 1)));
            if (target.empty() || !level) continue;
            filter.directives.push_back({std::string(target), *level});
        } else if (const auto level = parse_log_level(piece)) {
            filter.default_level = *level;
        } else {
            filter.directives.push_back({std::string(piece), base::LogLevel::trace});
        }
    }
    return filter;
}

base::LogLevel LogFilter::level_for(std::string_view target) const {
    const LogDirective* best = nullptr;
    for (const LogDirective& directive : directives) {
        if (!pattern_matches(directive.pattern, target)) continue;
        if (!best || directive.pattern.size() >= best->pattern.size()) best = &directive;
    }
    return best ? best->level : default_level;
}

bool LogFilter::keeps(base::LogLevel level, std::string_view target) const {
    return static_cast<int>(level) <= static_cast<int>(level_for(target));
}

base::LogLevel LogFilter::max_level() const {
    base::LogLevel max = default_level;
    for (const LogDirective& directive : directives) max = std::max(max, directive.level);
    return max;
}

}  // namespace ts::ui
