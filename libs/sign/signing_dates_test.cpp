/*
 * Checks date parsing against a table of inputs and the seconds conversion against fixed values
 * and the C library's gmtime_r. UtcDateTime is compared as a whole, so a single wrong field fails
 * a case.
 */
#include "sign/signing_dates.hpp"

#include <gtest/gtest.h>

#include <ctime>
#include <random>

namespace ts::sign {
namespace {

// Covers offsets that cross a day, month or year, shortened dates, and rejected text. Hour 24
// appears twice on purpose: with Z it comes back as read, while with +00'00' it passes through the
// seconds conversion and becomes 00:59:59 the next day.
TEST(SigningDates, PdfDates) {
    const struct {
        const char* text;
        std::optional<UtcDateTime> date;
    } cases[] = {
        {"D:20240131235959+01'00'", UtcDateTime{2024, 1, 31, 22, 59, 59}},
        {"D:20240101003000+01'00'", UtcDateTime{2023, 12, 31, 23, 30, 0}},
        {"D:20231231233000-01'00'", UtcDateTime{2024, 1, 1, 0, 30, 0}},
        {"D:20240301003000+05'30'", UtcDateTime{2024, 2, 29, 19, 0, 0}},
        {"D:20240301003000+05", UtcDateTime{2024, 2, 29, 19, 30, 0}},
        {"D:20240301003000+", UtcDateTime{2024, 3, 1, 0, 30, 0}},
        {"D:20240301003000+xx'yy'", UtcDateTime{2024, 3, 1, 0, 30, 0}},
        {"D:20240101000000+-5'00'", UtcDateTime{2024, 1, 1, 5, 0, 0}},
        {"D:2024", UtcDateTime{2024, 1, 1, 0, 0, 0}},
        {"D:20241", UtcDateTime{2024, 1, 1, 0, 0, 0}},
        {"D:202406", UtcDateTime{2024, 6, 1, 0, 0, 0}},
        {"D:2024061512", UtcDateTime{2024, 6, 15, 12, 0, 0}},
        {"20240131235959Z", UtcDateTime{2024, 1, 31, 23, 59, 59}},
        {"D:20240131235959Z00'00'", UtcDateTime{2024, 1, 31, 23, 59, 59}},
        {"D:20240131245959Z", UtcDateTime{2024, 1, 31, 24, 59, 59}},
        {"D:20240131245959+00'00'", UtcDateTime{2024, 2, 1, 0, 59, 59}},
        {"D:20241301000000+00'00'", UtcDateTime{2025, 1, 1, 0, 0, 0}},
        {"D:20240100000000+00'00'", UtcDateTime{2023, 12, 31, 0, 0, 0}},
        {"D:0000", std::nullopt},
        {"D:2024AB", std::nullopt},
        {"D:202", std::nullopt},
        {"D:20x4", std::nullopt},
        {"D:2024010112 0", std::nullopt},
        {"D", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        // Adds the input text to a failure message, since the cases share one assertion.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_pdf_date(c.text), c.date);
    }
}

TEST(SigningDates, SignedTwoDigits) {
    EXPECT_EQ(parse_signed_two_digits("+5"), 5);
    EXPECT_EQ(parse_signed_two_digits("-5"), -5);
    EXPECT_EQ(parse_signed_two_digits("05"), 5);
    EXPECT_EQ(parse_signed_two_digits("42"), 42);
    for (const char* bad : {"5", "+", "+-", "a1", "1a", "123", "", "-+"}) {
        EXPECT_EQ(parse_signed_two_digits(bad), std::nullopt) << bad;
    }
}

// -1 needs rounding down to reach the previous day, and 951782400 is the leap day that ends a
// 400-year era counted from March.
TEST(SigningDates, UnixSecondsKnownValues) {
    EXPECT_EQ(utc_from_unix_seconds(0), (UtcDateTime{1970, 1, 1, 0, 0, 0}));
    EXPECT_EQ(utc_from_unix_seconds(-1), (UtcDateTime{1969, 12, 31, 23, 59, 59}));
    EXPECT_EQ(utc_from_unix_seconds(951782400), (UtcDateTime{2000, 2, 29, 0, 0, 0}));
}

TEST(SigningDates, UnixSecondsMatchGmtime) {
    // The fixed seed repeats the same sequence on every run, so a failure can be reproduced.
    std::mt19937_64 random(2024);
    // Roughly 3,169 years either side of 1970, so negative years are included.
    std::uniform_int_distribution<std::int64_t> seconds(-100'000'000'000, 100'000'000'000);
    for (int i = 0; i < 1'000'000; ++i) {
        // The first two rounds test the exact ends of the range, which random draws would hardly
        // hit.
        const std::int64_t s =
            i < 2 ? (i == 0 ? -100'000'000'000 : 100'000'000'000) : seconds(random);
        const std::time_t t = static_cast<std::time_t>(s);
        std::tm tm{};
        ASSERT_NE(gmtime_r(&t, &tm), nullptr);
        // tm_year counts from 1900 and tm_mon from 0, hence the added 1900 and 1.
        const UtcDateTime expected{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                                   tm.tm_hour,        tm.tm_min,     tm.tm_sec};
        ASSERT_EQ(utc_from_unix_seconds(s), expected) << s;
    }
}

}  // namespace
}  // namespace ts::sign
