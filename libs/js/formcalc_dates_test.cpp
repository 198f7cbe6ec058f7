/*
 * Checks the date conversions against known days and by round trips over a wide span, then runs
 * tables of pictures through the writer and the reader. Each table row carries its input and its
 * expected result, and a failed check prints the row's picture or text.
 */
#include "js/formcalc_dates.hpp"

#include <gtest/gtest.h>

namespace ts::js {
namespace {

TEST(FormCalcDates, DayNumbersRoundTripAcrossEras) {
    EXPECT_EQ(day_number_from_civil(1900, 1, 1), 1);
    EXPECT_EQ(day_number_from_civil(1970, 1, 1), 25568);
    EXPECT_EQ(civil_from_day_number(0), (CivilDate{1899, 12, 31}));
    EXPECT_EQ(civil_from_day_number(-693'900), (CivilDate{0, 3, 1}));
    // Covers about 219,000 years on each side of 1900. The step is a prime number of days, so the
    // samples drift through months, leap years and eras instead of landing on the same dates
    // again.
    for (std::int64_t n = -80'000'000; n <= 80'000'000; n += 9'973) {
        const CivilDate d = civil_from_day_number(n);
        ASSERT_EQ(day_number_from_civil(d.year, d.month, d.day), n) << n;
        const CivilDate next = civil_from_day_number(n + 1);
        // The following day either counts up by one or starts a new month, which catches gaps and
        // repeats at month ends.
        ASSERT_TRUE(next.day == d.day + 1 || next.day == 1) << n;
    }
}

TEST(FormCalcDates, PicturesWriteEachFieldRun) {
    const CivilDate date{2024, 3, 5};
    struct Case {
        const char* picture;
        const char* text;
    };
    const Case cases[] = {
        {"D DD DDD", "5 05 05"},
        {"M MM MMM MMMM", "3 03 Mar March"},
        {"Y YY YYY YYYY", "24 24 2024 2024"},
        {"E EE EEE EEEE", "3 3 Tue Tuesday"},
        {"dD mM yY", "05 03 24"},
        {"e h [x]", "e h [x]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(format_date_picture(date, c.picture), c.text) << c.picture;
    EXPECT_EQ(format_date_picture({950, 1, 2}, "YYYY YY"), "0950 50");
    // The minus sign counts toward the width of four, which leaves three digits after it.
    EXPECT_EQ(format_date_picture({-5, 1, 2}, "YYYY YY"), "-005 95");
}

TEST(FormCalcDates, PicturesReadDatesWithinTheirRanges) {
    struct Case {
        const char* text;
        const char* picture;
        // Empty where the text has to be refused.
        std::optional<CivilDate> date;
    };
    const Case cases[] = {
        {" 2024-03-05 ", "YYYY-MM-DD", CivilDate{2024, 3, 5}},
        {"2024-03-05 and more", "YYYY-MM-DD", CivilDate{2024, 3, 5}},
        {"2024", "YYYY", CivilDate{2024, 1, 1}},
        {"2024/03/05", "YYYY-MM-DD", std::nullopt},
        {"2024-02-30", "YYYY-MM-DD", std::nullopt},
        {"1900-02-29", "YYYY-MM-DD", std::nullopt},
        {"2000-02-29", "YYYY-MM-DD", CivilDate{2000, 2, 29}},
        {"2024-13-01", "YYYY-MM-DD", std::nullopt},
        {"03-05", "MM-DD", std::nullopt},  // no year
        {"200001", "YYYYYY", std::nullopt},
        {"200000", "YYYYYY", CivilDate{200000, 1, 1}},
        {"september 9, 2024", "MMMM D, YYYY", CivilDate{2024, 9, 9}},
        {"Sep 9, 2024", "MMM D, YYYY", CivilDate{2024, 9, 9}},
        {"Sept 9, 2024", "MMM D, YYYY", std::nullopt},
        {"x2024", "XYYYY", std::nullopt},  // literals match exactly, case counts
        {"X2024", "XYYYY", CivilDate{2024, 1, 1}},
        {"123/2024", "DDD/YYYY", std::nullopt},  // day 123
        {"999999999999999999999999", "YYYYYYYYYYYYYYYYYYYYYYYY", std::nullopt},
    };
    for (const Case& c : cases) {
        const ParsedDate parsed = parse_date_picture(c.text, c.picture);
        EXPECT_EQ(parsed.valid, c.date.has_value()) << c.text;
        // A mismatch in validity is already reported above, so the dates are compared only when
        // both sides have one.
        if (c.date && parsed.valid) {
            EXPECT_EQ(parsed.date, *c.date) << c.text;
        }
    }
}

}  // namespace
}  // namespace ts::js
