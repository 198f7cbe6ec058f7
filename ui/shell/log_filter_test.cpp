#include "ui/shell/log_filter.hpp"

#include <gtest/gtest.h>

namespace ts::ui {
namespace {

using base::LogLevel;

struct FilterCase {
    std::optional<std::string> filter;
    LogLevel level;
    std::string target;
    bool kept;
};

TEST(LogFilter, WhichRecordsAreKept) {
    const std::vector<FilterCase> cases = {
        // Unset, empty and blank filters mean "warn,tessolan*=info".
        {std::nullopt, LogLevel::info, "tessolan_render::raster", true},
        {"", LogLevel::info, "tessolan", true},
        {"   ", LogLevel::debug, "tessolan", false},
        {std::nullopt, LogLevel::warn, "other", true},
        {std::nullopt, LogLevel::info, "other", false},
        // A plain pattern matches itself and its "::" sub-targets only.
        {"tessolan_render=debug", LogLevel::debug, "tessolan_render", true},
        {"tessolan_render=debug", LogLevel::debug, "tessolan_render::raster", true},
        {"tessolan_render=debug", LogLevel::debug, "tessolan_renderer", false},
        {"tessolan*=debug", LogLevel::debug, "tessolan_renderer", true},
        // The longest pattern wins, the "*" counted.
        {"tessolan*=info,tessolan=error", LogLevel::info, "tessolan", true},
        // On equal length the later directive wins.
        {"a*=info,a*=error", LogLevel::info, "abc", false},
        {"a*=info,a*=error", LogLevel::error, "abc", true},
        // A bare target is trace for that target.
        {"info,zz", LogLevel::info, "anything", true},
        {"info,zz", LogLevel::trace, "zz::a", true},
        {"info,zz", LogLevel::debug, "zzz", false},
        // Bad pieces are skipped; the default level stays error.
        {"debug=xyz,=info", LogLevel::warn, "tessolan", false},
        {"debug=xyz,=info", LogLevel::error, "tessolan", true},
        // Level names in any case; "*" alone matches every target.
        {"*=DEBUG", LogLevel::debug, "x::y", true},
        {"off", LogLevel::error, "x", false},
    };
    for (const FilterCase& c : cases) {
        std::optional<std::string_view> text;
        if (c.filter) text = *c.filter;
        const LogFilter filter = parse_log_filter(text);
        EXPECT_EQ(filter.keeps(c.level, c.target), c.kept)
            << "filter '" << c.filter.value_or("<unset>") << "' target " << c.target;
    }
}

TEST(LogFilter, MaximumLevelCutsDebugByDefault) {
    EXPECT_EQ(parse_log_filter(std::nullopt).max_level(), LogLevel::info);
    EXPECT_EQ(parse_log_filter("warn,a=trace").max_level(), LogLevel::trace);
}

}  // namespace
}  // namespace ts::ui
