/*
 * Reads the time through the engine's hooks or the system clock and turns it into seconds, a local
 * date or a PDF signing time. The date and the signing time both start from read_clock, which
 * picks the sources, then add the offset to the seconds and format the sum as if it were universal
 * time. The sum saturates, so extreme hook values cannot overflow. A system clock that cannot be
 * read or reads before 1970 counts as second 0, or as the default date 1970-01-01.
 */
#include "engine/clock.hpp"

#include <fmt/format.h>
#include <time.h>

#include <charconv>
#include <limits>
#include <string_view>

#include "cos/writer.hpp"

namespace ts::engine {

namespace {

// Overflow needs both operands to have the same sign, so the sign of b alone tells which limit was
// passed: the maximum plus 1 stays at the maximum.
std::int64_t saturating_add(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<std::int64_t>::max()
                 : std::numeric_limits<std::int64_t>::min();
}

// Now and offset as the hooks and the system give them; nothing when the
// system clock is used and reads before 1970.
struct Reading {
    std::optional<std::int64_t> now;
    std::int64_t offset = 0;
};

// An offset hook is used with either source of now. A now hook on its own means offset 0, so a
// fixed time gives the same text in every time zone. The system offset is read only when the
// system clock gave a time.
Reading read_clock(const Engine& engine, const SystemClock& system) {
    if (engine.local_offset_hook) {
        return {engine.now_hook ? std::optional(engine.now_hook()) : system.seconds(),
                engine.local_offset_hook()};
    }
    if (engine.now_hook) return {engine.now_hook(), 0};
    const std::optional<std::int64_t> now = system.seconds();
    return {now, now ? system.local_offset() : 0};
}

// A decimal integer filling the whole text, with an optional "+" (and "-"
// when allowed) in front.
template <class T>
std::optional<T> parse_number(std::string_view text) {
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        // Without this check "+-5" would be read as -5 once the plus is gone, because from_chars
        // accepts a minus for signed types.
        if (text.starts_with('-')) return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Stopping early, as at the "a" in "12a", counts as a failure, and so does a value too large
    // for T.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

LocalDate date_of_pdf_date(std::string_view text) {
    if (text.starts_with("D:")) text.remove_prefix(2);
    // Year, month and day need eight digits; anything shorter gives the default date.
    if (text.size() < 8) return {};
    const auto year = parse_number<std::int64_t>(text.substr(0, 4));
    const auto month = parse_number<std::uint32_t>(text.substr(4, 2));
    const auto day = parse_number<std::uint32_t>(text.substr(6, 2));
    if (!year || !month || !day) return {};
    return {*year, *month, *day};
}

}  // namespace

SystemClock system_clock() {
    SystemClock clock;
    clock.seconds = []() -> std::optional<std::int64_t> {
        timespec now{};
        if (::clock_gettime(CLOCK_REALTIME, &now) != 0 || now.tv_sec < 0) return std::nullopt;
        return static_cast<std::int64_t>(now.tv_sec);
    };
    clock.local_offset = []() -> std::int64_t {
        const time_t now = ::time(nullptr);
        tm local{};
        if (::localtime_r(&now, &local) == nullptr) return 0;
        return local.tm_gmtoff;
    };
    return clock;
}

std::int64_t engine_now_seconds(const Engine& engine, const SystemClock& system) {
    if (engine.now_hook) return engine.now_hook();
    return system.seconds().value_or(0);
}

LocalDate today_local_date(const Engine& engine, const SystemClock& system) {
    const Reading reading = read_clock(engine, system);
    // Without a time the offset is not applied, so the default date is returned whatever the time
    // zone.
    if (!reading.now) return {};
    return date_of_pdf_date(cos::pdf_date(saturating_add(*reading.now, reading.offset)));
}

std::string signing_time_now(const Engine& engine, const SystemClock& system) {
    const Reading reading = read_clock(engine, system);
    std::string text = cos::pdf_date(saturating_add(reading.now.value_or(0), reading.offset));
    while (text.ends_with('Z')) text.pop_back();
    if (reading.offset == 0) return text + "Z";
    // Negating in unsigned arithmetic is defined even for the smallest 64-bit value. An offset of
    // -18000 gives 18000, printed as -05'00'; seconds beyond a whole minute are dropped.
    const std::uint64_t magnitude = reading.offset < 0
                                        ? 0 - static_cast<std::uint64_t>(reading.offset)
                                        : static_cast<std::uint64_t>(reading.offset);
    return fmt::format("{}{}{:02}'{:02}'", text, reading.offset < 0 ? '-' : '+', magnitude / 3600,
                       magnitude / 60 % 60);
}

}  // namespace ts::engine
