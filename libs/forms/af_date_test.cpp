/*
 * Checks the reading and writing of dates against AF format strings, mostly through tables in
 * which a row pairs an input with the exact result. Parsing rows hold typed text and a format, and
 * an empty optional means that the parser must refuse. The digit-splitting helper beneath the
 * parser is called directly, with its queue and carry flag passed in and inspected afterwards. The
 * final test joins both directions by parsing what the formatter wrote.
 */
#include "forms/af_date.hpp"

#include <gtest/gtest.h>

namespace ts::forms {
namespace {

// The time parts default to midnight, so rows that give only a date also demand a zero time from
// the parser. Nothing is validated here, which lets the formatter rows build month 13 or a
// negative year.
AfDateTime date(std::int32_t y, std::uint32_t mo, std::uint32_t d, std::uint32_t h = 0,
                std::uint32_t mi = 0, std::uint32_t s = 0) {
    return {y, mo, d, h, mi, s};
}

TEST(ParseAfDate, ReadsTypedDatesAndTimes) {
    struct Case {
        std::string text;
        std::string format;
        std::optional<AfDateTime> expected;
    };
    // Separators and part order in the text may differ from the format. Two-digit years turn at
    // 50: 49 gives 2049 and 50 gives 1950, and "0049" is judged by its value, not its length.
    // 2/29/1900 is refused because a century year is a leap year only when 400 divides it. A
    // format with only a time yields 1 January 2000 as the date. With "d 1 yyyy" the literal 1 may
    // be typed or left out, but a 2 in its place fails.
    const Case cases[] = {
        {"1/5/2024", "mm/dd/yyyy", date(2024, 1, 5)},
        {"01-05-2024", "mm/dd/yyyy", date(2024, 1, 5)},
        {"1 5 2024", "mm/dd/yyyy", date(2024, 1, 5)},
        {"2/30/2024", "mm/dd/yyyy", std::nullopt},
        {"2/29/2023", "mm/dd/yyyy", std::nullopt},
        {"2/29/2024", "mm/dd/yyyy", date(2024, 2, 29)},
        {"2/29/1900", "mm/dd/yyyy", std::nullopt},
        {"2/29/2000", "mm/dd/yyyy", date(2000, 2, 29)},
        {"4/31/2024", "mm/dd/yyyy", std::nullopt},
        {"13/1/2024", "mm/dd/yyyy", std::nullopt},
        {"   ", "mm/dd/yyyy", std::nullopt},
        {"jan 5 2024", "mmm d, yyyy", date(2024, 1, 5)},
        {"5 January 2024", "mmm d, yyyy", date(2024, 1, 5)},
        {"Sept 5 2024", "mmm d, yyyy", date(2024, 9, 5)},
        {"mar 5 2024", "mmm d, yyyy", date(2024, 3, 5)},
        {"ma 5 2024", "mmm d, yyyy", std::nullopt},
        {"Jan 5 24", "m/d/yy", date(2024, 1, 5)},
        {"1/5/49", "m/d/yy", date(2049, 1, 5)},
        {"1/5/50", "m/d/yy", date(1950, 1, 5)},
        {"1/5/0049", "m/d/yy", date(2049, 1, 5)},
        {"1/5/99999999999", "m/d/yy", std::nullopt},
        {"1/5/2147483648", "m/d/yy", std::nullopt},
        {"20240115", "yyyymmdd", date(2024, 1, 15)},
        {"2024115", "yyyymmdd", std::nullopt},
        {"2024 01 15", "yyyymmdd", date(2024, 1, 15)},
        {"1:30 pm", "h:MM tt", date(2000, 1, 1, 13, 30)},
        {"12:15 am", "h:MM tt", date(2000, 1, 1, 0, 15)},
        {"12:15 pm", "h:MM tt", date(2000, 1, 1, 12, 15)},
        {"7p", "h:MM tt", date(2000, 1, 1, 19, 0)},
        {"7 p", "h:MM tt", date(2000, 1, 1, 19, 0)},
        {"13:30", "h:MM tt", date(2000, 1, 1, 13, 30)},
        {"25:00", "h:MM tt", std::nullopt},
        {"1:60", "h:MM", std::nullopt},
        {"0930", "HHMM", date(2000, 1, 1, 9, 30)},
        {"1/5/24", "m/d/yy h:MM tt", date(2024, 1, 5)},
        {"1/5/24 3:30 pm 7", "m/d/yy h:MM tt", std::nullopt},
        {"9:5", "HH:MM", date(2000, 1, 1, 9, 5)},
        {"Pq2", "HH:MM", std::nullopt},
        {"2 o'clock", "h:MM tt", std::nullopt},
        {"7 PM", "h:MM tt", date(2000, 1, 1, 19, 0)},
        {"Friday 1/5/2024", "dddd m/d/yyyy", date(2024, 1, 5)},
        {"12th of May 2024", "d mmmm yyyy", date(2024, 5, 12)},
        {"5 2024", "d 1 yyyy", date(2024, 1, 5)},
        {"5 1 2024", "d 1 yyyy", date(2024, 1, 5)},
        {"5 2 2024", "d 1 yyyy", std::nullopt},
    };
    for (const Case& c : cases) {
        // Text and format are printed on failure because the loop gives rows no name of their own.
        EXPECT_EQ(parse_af_date(c.text, c.format), c.expected) << c.text << " as " << c.format;
    }
}

TEST(ParseAfDate, HostileInputGivesNothing) {
    // The digit run is far longer than an eight-digit date and must be refused, not cut down to
    // its first eight digits.
    EXPECT_EQ(parse_af_date(std::string(100000, '9'), "yyyymmdd"), std::nullopt);
    EXPECT_EQ(parse_af_date("1/5/2024", std::string(100000, 'd')), std::nullopt);
    // The bytes FF and FE cannot occur in UTF-8. They must be passed over without spoiling the
    // date that follows.
    EXPECT_EQ(parse_af_date("\xFF\xFE 1/5/2024", "m/d/yyyy"), date(2024, 1, 5));
    // The number in the format does not fit 32 bits, and the text has nothing to match it, yet the
    // date is still read.
    EXPECT_EQ(parse_af_date("1/5/2024", "m/d/yyyy 99999999999999"), date(2024, 1, 5));
}

TEST(TakeDateNumber, SplitsOnlyJoinedFieldsWithRoomForTheRest) {
    // The helper changes both the queue and the flag in place, so each step below sets up the
    // state it depends on.
    std::deque<std::string> queue{"20240115"};
    bool carry = false;
    // Eight digits wait where the field takes four: 2024 is returned, "0115" goes back to the
    // front of the queue, and the flag records that a remainder is waiting.
    EXPECT_EQ(take_date_number(queue, carry, 4, true, 3, 2), 2024u);
    EXPECT_TRUE(carry);
    EXPECT_EQ(queue, std::deque<std::string>{"0115"});

    // Not joined: the digits stay one number.
    queue = {"20240115"};
    // The split above left the flag true, so it has to be cleared before this independent step.
    carry = false;
    EXPECT_EQ(take_date_number(queue, carry, 4, false, 3, 2), 20240115u);
    EXPECT_FALSE(carry);

    // Enough numbers queued for the rest of the group: no split.
    queue = {"202401", "1", "2"};
    carry = false;
    EXPECT_EQ(take_date_number(queue, carry, 4, true, 3, 2), 202401u);

    // A carried remainder of the wrong width fails.
    queue = {"5"};
    carry = true;
    // One digit is waiting while the field is two wide, so a remainder cannot be used as a shorter
    // number.
    EXPECT_EQ(take_date_number(queue, carry, 2, false, 1, 0), std::nullopt);

    queue = {};
    // An empty queue gives nothing, so callers need not test for it first.
    EXPECT_EQ(take_date_number(queue, carry, 2, false, 1, 0), std::nullopt);
    queue = {"4294967296"};
    carry = false;
    // 4294967296 is 2^32, one more than 32 unsigned bits can hold. It must give nothing and not
    // wrap to 0.
    EXPECT_EQ(take_date_number(queue, carry, 0, false, 1, 0), std::nullopt);
}

TEST(FormatAfDate, WritesEachFieldLetter) {
    struct Case {
        AfDateTime date;
        std::string format;
        std::string expected;
    };
    // Hour 0 is written as 12 under h, and runs longer than the known ones still print, as "HHH"
    // giving 9 and "ddddd" the full weekday. Month 13 has no name, so its number appears instead.
    // Year -5 under "yy" gives 95, the remainder modulo 100 brought into 0..99.
    const Case cases[] = {
        {date(2024, 1, 5, 13, 7, 9), "dddd, mmmm d, yyyy h:MM:ss tt",
         "Friday, January 5, 2024 1:07:09 pm"},
        {date(2024, 1, 5, 13, 7, 9), "ddd dd-mmm-yy HH:MM", "Fri 05-Jan-24 13:07"},
        {date(2024, 1, 5, 0, 5), "h:M t", "12:5 a"},
        {date(2024, 1, 5, 12, 0), "hh ttt", "12 p"},
        {date(2024, 1, 5, 9, 0), "HHH", "9"},
        {date(2024, 13, 5), "mmm mmmm", "13 13"},
        {date(5, 3, 1), "yyyy y", "0005 05"},
        {date(-5, 3, 1), "yy", "95"},
        {date(2000, 2, 29), "ddddd", "Tuesday"},
        {date(2024, 1, 5), "[d]/m", "[5]/1"},
        // The weekday sum must not overflow at the largest year.
        {date(2147483647, 1, 1), "ddd", "Tue"},
        {date(-2147483647 - 1, 12, 31), "yyyy", "-2147483648"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(format_af_date(c.date, c.format), c.expected) << c.format;
    }
}

TEST(FormatAfDate, RoundTripsThroughParse) {
    // The parts all differ, so two swapped fields would show. Hour 23 also tests the twelve-hour
    // path: it is written as 11 pm and must come back as 23.
    const AfDateTime d = date(2031, 11, 30, 23, 59, 58);
    // The last format writes 20311130235958 with no separators, so the parser has to cut the
    // digits by field width alone.
    for (const std::string format :
         {"mm/dd/yyyy HH:MM:ss", "d mmmm yyyy h:MM:ss tt", "yyyymmddHHMMss"}) {
        EXPECT_EQ(parse_af_date(format_af_date(d, format), format), d) << format;
    }
}

}  // namespace
}  // namespace ts::forms
