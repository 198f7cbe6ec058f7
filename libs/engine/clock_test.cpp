/*
 * Runs the three clock functions against a table of hook and system values, then once against the
 * real system clock. Each row sets up an engine and a fake system clock, and all three results
 * must agree with it. Where a hook should win, the fake clock returns a different value, so
 * reading it by mistake changes the result.
 */
#include "engine/clock.hpp"

#include <gtest/gtest.h>

namespace ts::engine {
namespace {

// A system clock that must not be read unless the case says so.
SystemClock fixed_system(std::optional<std::int64_t> seconds, std::int64_t offset) {
    return SystemClock{[seconds] { return seconds; }, [offset] { return offset; }};
}

// An empty optional leaves that hook unset, which differs from a hook that returns 0.
struct HookCase {
    const char* name;
    std::optional<std::int64_t> now_hook;
    std::optional<std::int64_t> offset_hook;
    std::optional<std::int64_t> system_seconds;  // nothing: before 1970
    std::int64_t system_offset;
    std::int64_t now_seconds;
    LocalDate today;
    const char* signing_time;
};

Engine with_hooks(const HookCase& c) {
    Engine engine;
    // The value is copied into the hook, so the engine does not depend on the table row.
    if (c.now_hook) engine.now_hook = [v = *c.now_hook] { return v; };
    if (c.offset_hook) engine.local_offset_hook = [v = *c.offset_hook] { return v; };
    return engine;
}

TEST(EngineClock, ReadingsTable) {
    // In the second row 86399 + 1 reaches midnight, and the offset of one second is not zero, so
    // it prints as +00'00' instead of Z. In the last row 366 days before 1970 is 1968-12-31, as
    // 1969 has 365 days.
    const HookCase cases[] = {
        {"now 0", 0, std::nullopt, 999, 3600, 0, {1970, 1, 1}, "D:19700101000000Z"},
        {"one second east", 86399, 1, 5, 0, 86399, {1970, 1, 2}, "D:19700102000000+00'00'"},
        {"into 1969", 1800, -3600, 5, 0, 1800, {1969, 12, 31}, "D:19691231233000-01'00'"},
        {"offset hook without now hook",
         std::nullopt,
         5400,
         0,
         -7200,
         0,
         {1970, 1, 1},
         "D:19700101013000+01'30'"},
        {"system before 1970",
         std::nullopt,
         std::nullopt,
         std::nullopt,
         3600,
         0,
         {1970, 1, 1},
         "D:19700101000000Z"},
        {"system clock and zone",
         std::nullopt,
         std::nullopt,
         1'700'000'000,
         -18000,
         1'700'000'000,
         {2023, 11, 14},
         "D:20231114171320-05'00'"},
        {"negative hook",
         -86400 * 366,
         std::nullopt,
         5,
         0,
         -86400 * 366,
         {1968, 12, 31},
         "D:19681231000000Z"},
    };
    for (const HookCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Engine engine = with_hooks(c);
        const SystemClock system = fixed_system(c.system_seconds, c.system_offset);
        EXPECT_EQ(engine_now_seconds(engine, system), c.now_seconds);
        EXPECT_EQ(today_local_date(engine, system), c.today);
        EXPECT_EQ(signing_time_now(engine, system), c.signing_time);
    }
}

TEST(EngineClock, SystemClockReadsNow) {
    const Engine engine;
    const std::int64_t now = engine_now_seconds(engine);
    // Only lower bounds can be checked on a running clock; this one lies in November 2023.
    EXPECT_GT(now, 1'700'000'000);
    const LocalDate today = today_local_date(engine);
    EXPECT_GE(today.year, 2023);
    EXPECT_TRUE(signing_time_now(engine).starts_with("D:"));
}

}  // namespace
}  // namespace ts::engine
