#pragma once
// The engine's clock: the engine's hooks when set, else the system clock.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/engine.hpp"

namespace ts::engine {

struct LocalDate {
    std::int64_t year = 1970;
    std::uint32_t month = 1;
    std::uint32_t day = 1;
    friend bool operator==(const LocalDate&, const LocalDate&) = default;
};

// The system's readings; tests replace them.
struct SystemClock {
    // Seconds since 1970, nothing when the clock reads before 1970.
    std::function<std::optional<std::int64_t>()> seconds;
    // Offset of local time from universal time now, east positive.
    std::function<std::int64_t()> local_offset;
};

SystemClock system_clock();

std::int64_t engine_now_seconds(const Engine& engine, const SystemClock& system = system_clock());
LocalDate today_local_date(const Engine& engine, const SystemClock& system = system_clock());
// "D:YYYYMMDDHHmmSS" and "Z" or the offset as +HH'mm'.
std::string signing_time_now(const Engine& engine, const SystemClock& system = system_clock());

}  // namespace ts::engine
