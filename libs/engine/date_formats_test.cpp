/*
 * Checks date patterns from their split into tokens, through validation and formatting, to the
 * settings stored in the engine and the text for Fill & Sign. Tests that need today's date pass in
 * a fixed clock, so their results do not depend on the day they run. Error messages and the order
 * of the language table are compared exactly, so a reworded message or a moved language has to be
 * changed here too. Weekdays are also compared with ICU over a repeatable sample of dates.
 */
#include "engine/date_formats.hpp"

#include <gtest/gtest.h>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <memory>

namespace ts::engine {
namespace {

// Looks a code up through match_date_language. A missing code is recorded with EXPECT, since
// ASSERT can't be used in a function that returns a value, and English is returned so that the
// caller still has a valid reference.
const DateLanguage& language(std::string_view code) {
    const DateLanguage* found = match_date_language(code);
    EXPECT_NE(found, nullptr) << code;
    return found ? *found : date_languages()[0];
}

// A clock fixed at noon UTC of the given day (days since 1970).
SystemClock clock_at(std::int64_t days) {
    return {[days] { return std::optional<std::int64_t>(days * 86400 + 43200); },
            [] { return std::int64_t{0}; }};
}

// 20454 days lead up to 1 January 2026 (56 years of 365 days and 14 leap days), and 16 December is
// 349 days after that.
constexpr std::int64_t k16December2026 = 20803;

TEST(DateFormats, TokenizesRunsAndEscapes) {
    using T = DateToken;
    EXPECT_EQ(tokenize_date_format("dd.mm.yyyy"), (std::vector<T>{{2, U'd', false},
                                                                  {1, U'.', false},
                                                                  {2, U'm', false},
                                                                  {1, U'.', false},
                                                                  {4, U'y', false}}));
    EXPECT_EQ(tokenize_date_format("\\dd\\\\"),
              (std::vector<T>{{1, U'd', true}, {1, U'd', false}, {1, U'\\', true}}));
    // A backslash with nothing after it stands for itself, as a literal.
    EXPECT_EQ(tokenize_date_format("y\\"), (std::vector<T>{{1, U'y', false}, {1, U'\\', true}}));
    EXPECT_EQ(tokenize_date_format("\\mm"), (std::vector<T>{{1, U'm', true}, {1, U'm', false}}));
    // Runs are counted in code points, not bytes: each ä takes two bytes in UTF-8, yet the count
    // is 2.
    EXPECT_EQ(tokenize_date_format("ää"), (std::vector<T>{{2, U'ä', false}}));
    EXPECT_TRUE(tokenize_date_format("").empty());
}

TEST(DateFormats, ParseChecksInOrder) {
    struct Case {
        // Owns its text because some patterns are joined at run time; a view of such a temporary
        // would dangle.
        std::string pattern;
        std::string result;  // the trimmed pattern, or the message
        bool valid;
    };
    // The limit applies to characters left after trimming: 60 dashes and yyyy make 64 and pass, 61
    // make 65 and fail. An escape covers one character, so \MMMM still has three bare time letters
    // and is refused, while \yyy is a literal y followed by a valid yy. Escaped letters don't
    // count as date parts, which is why \d\m\y is refused as showing no date at all.
    const Case cases[] = {
        {"  dd.mm.yyyy \t", "dd.mm.yyyy", true},
        {"\u3000d/m/yy\u00A0", "d/m/yy", true},
        {"   ", "the date format is empty", false},
        {"", "the date format is empty", false},
        {std::string(60, '-') + "yyyy", std::string(60, '-') + "yyyy", true},
        {std::string(61, '-') + "yyyy", "the date format is longer than 64 characters", false},
        {std::string(62, 'e') + "\u00E9yy", "the date format is longer than 64 characters", false},
        {"d MMMM yyyy", "`M` is a time letter (H h M s t); put \\ before it to show it as is",
         false},
        {"d \\MMMM yyyy", "`M` is a time letter (H h M s t); put \\ before it to show it as is",
         false},
        {"d \\M\\M yyyy", "d \\M\\M yyyy", true},
        {"yyyy t HH", "`t` is a time letter (H h M s t); put \\ before it to show it as is", false},
        {"ABC", "the date format shows no year (y), month (m) or day (d)", false},
        {"\\d\\m\\y", "the date format shows no year (y), month (m) or day (d)", false},
        {"yyy-mm-dd", "`yyy` is not a date code; use yy or yyyy", false},
        {"ddddd", "`ddddd` is not a date code; use d, dd, ddd or dddd", false},
        {"mmmmm d", "`mmmmm` is not a date code; use m, mm, mmm or mmmm", false},
        {"y/m/d", "`y` is not a date code; use yy or yyyy", false},
        {"\\yyy d", "\\yyy d", true},
        {"dddd, d. mmmm yyyy", "dddd, d. mmmm yyyy", true},
    };
    for (const Case& c : cases) {
        const auto parsed = parse_date_format(c.pattern);
        // Must stop the test on a mismatch, as the next line reads the value or the error
        // according to c.valid, and reading the one that isn't held is undefined.
        ASSERT_EQ(parsed.has_value(), c.valid) << c.pattern;
        EXPECT_EQ(c.valid ? *parsed : parsed.error(), c.result) << c.pattern;
    }
}

TEST(DateFormats, FormatsByPatternAndLanguage) {
    struct Case {
        const char* code;
        const char* pattern;
        LocalDate date;
        const char* text;
    };
    // Czech uses the inflected month only after a day number: "d. mmmm" gives března, but "dddd
    // mmmm" keeps březen because a weekday name is not a number. Four-digit years are clamped to 0
    // through 9999, so 12345 gives 9999 and -5 gives 0000, while yy wraps -5 to 95. Month 13 and
    // day 32 have no name and come out as numbers, as does the weekday in year 10000. 31 February
    // is accepted and counted on to 3 March, a Tuesday.
    const Case cases[] = {
        {"de", "dd. mmmm yyyy", {2026, 3, 1}, "01. März 2026"},
        {"cs", "d. mmmm yyyy", {2026, 3, 1}, "1. března 2026"},
        {"cs", "mmmm yyyy", {2026, 3, 1}, "březen 2026"},
        {"cs", "dddd mmmm", {2026, 3, 1}, "neděle březen"},
        {"en", "dddd", {2026, 12, 16}, "Wednesday"},
        {"en", "ddd mmm d, yy", {2026, 12, 16}, "Wed Dec 16, 26"},
        {"en", "m/d/yyyy", {2026, 1, 5}, "1/5/2026"},
        {"en", "mm-dd yyyy", {33, 1, 5}, "01-05 0033"},
        {"en", "yy yyyy", {-5, 1, 5}, "95 0000"},
        {"en", "yyyyyy", {12345, 1, 5}, "9999"},
        {"en", "dddd ddd mmmm mmm", {2026, 13, 32}, "32 32 13 13"},
        {"en", "dddd", {10000, 1, 1}, "1"},
        {"en", "dddd", {2026, 2, 31}, "Tuesday"},
        {"en", "\\d\\a\\y d", {2026, 1, 5}, "day 5"},
        {"en", "d--..", {2026, 1, 5}, "5--.."},
        {"ru", "d mmmm", {2026, 5, 9}, "9 мая"},
        {"ru", "dddd mmmm", {2026, 5, 9}, "суббота май"},
        {"vi", "dd mmmm", {2026, 5, 9}, "09 tháng 5"},
        {"ja", "yyyy年mmm d日 (ddd)", {2026, 12, 16}, "2026年12月 16日 (水)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(format_date(c.pattern, c.date, language(c.code)), c.text)
            << c.code << " " << c.pattern;
    }
}

TEST(DateFormats, AllLanguagesWriteTheLongDate) {
    // Listed in table order, as the loop compares by index. The day stands before the month, so
    // languages with genitive names must show them here, such as Czech prosince and Polish
    // grudnia.
    const std::pair<const char*, const char*> expected[] = {
        {"en", "Wednesday 16 December 2026"}, {"ja", "水曜日 16 12月 2026"},
        {"zh-hans", "星期三 16 十二月 2026"}, {"zh-hant", "星期三 16 十二月 2026"},
        {"cs", "středa 16 prosince 2026"},    {"pt-br", "quarta-feira 16 dezembro 2026"},
        {"de", "Mittwoch 16 Dezember 2026"},  {"es", "miércoles 16 diciembre 2026"},
        {"fr", "mercredi 16 décembre 2026"},  {"ru", "среда 16 декабря 2026"},
        {"kk", "сәрсенбі 16 желтоқсан 2026"}, {"bg", "сряда 16 декември 2026"},
        {"te", "బుధవారం 16 డిసెంబర్ 2026"},       {"hu", "szerda 16 december 2026"},
        {"uk", "середа 16 грудня 2026"},      {"it", "mercoledì 16 dicembre 2026"},
        {"ar", "الأربعاء 16 ديسمبر 2026"},    {"pl", "środa 16 grudnia 2026"},
        {"sl", "sreda 16 decembra 2026"},     {"el", "Τετάρτη 16 Δεκεμβρίου 2026"},
        {"tr", "Çarşamba 16 Aralık 2026"},    {"lt", "trečiadienis 16 gruodžio 2026"},
        {"vi", "Thứ Tư 16 tháng 12 2026"},
    };
    // Has to stop the test, since the loop below indexes the language table with the length of
    // this list.
    ASSERT_EQ(date_languages().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(date_languages()[i].code, expected[i].first);
        EXPECT_EQ(format_date("dddd d mmmm yyyy", {2026, 12, 16}, date_languages()[i]),
                  expected[i].second)
            << expected[i].first;
    }
    // Spot checks of fields the long date above does not reach: the native name of cs, the short
    // February of te and the Friday of uk, which is spelled with the letter apostrophe ʼ and not
    // the ASCII one.
    EXPECT_EQ(date_languages()[4].native_name, "Čeština");
    EXPECT_EQ(date_languages()[12].short_months[1], "ఫిబ్ర");
    EXPECT_EQ(date_languages()[14].weekdays[5], "пʼятниця");
}

// The weekday formula against ICU's proleptic Gregorian calendar.
TEST(DateFormats, WeekdaysAgreeWithIcu) {
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar calendar(*icu::TimeZone::getGMT(), status);
    ASSERT_TRUE(U_SUCCESS(status));
    // ICU otherwise uses Julian rules for dates before October 1582, and the weekdays of earlier
    // years would then disagree.
    calendar.setGregorianChange(-1e300, status);  // Gregorian rules for every year
    ASSERT_TRUE(U_SUCCESS(status));
    const DateLanguage& english = date_languages()[0];
    // A fixed seed makes a failing date come up again on the next run.
    std::uint64_t state = 12345;
    for (int sample = 0; sample < 3000; ++sample) {
        // The unsigned product wraps modulo 2^64. The low bits of such a generator repeat soonest,
        // so the shifts below skip the lowest eight.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The first two samples pin the ends of the range, years 1 and 9999; the rest fall
        // anywhere between them.
        const std::int64_t year = sample < 2 ? (sample == 0 ? 1 : 9999)
                                             : static_cast<std::int64_t>((state >> 33) % 9999 + 1);
        const auto month = static_cast<std::uint32_t>((state >> 20) % 12 + 1);
        // Stops at 28 so that the day exists in every month and ICU never has to roll a date over.
        const auto day = static_cast<std::uint32_t>((state >> 8) % 28 + 1);
        // Drops the fields left from the previous sample, and the time of day the calendar was
        // created with.
        calendar.clear();
        // ICU counts months from 0, LocalDate from 1.
        calendar.set(static_cast<std::int32_t>(year), static_cast<std::int32_t>(month - 1),
                     static_cast<std::int32_t>(day));
        const std::int32_t icu_weekday = calendar.get(UCAL_DAY_OF_WEEK, status);  // 1 is Sunday
        ASSERT_TRUE(U_SUCCESS(status));
        EXPECT_EQ(format_date("dddd", {year, month, day}, english),
                  english.weekdays[static_cast<std::size_t>(icu_weekday - 1)])
            << year << "-" << month << "-" << day;
    }
}

TEST(DateFormats, StoredPatternAndLanguage) {
    Engine engine;
    ASSERT_TRUE(set_date_format(engine, "  dd.mm.yyyy  ").has_value());
    EXPECT_EQ(engine.date_format, "dd.mm.yyyy");
    // A refused pattern must leave the earlier one in place, as the check after the message
    // confirms.
    const auto refused = set_date_format(engine, "yyy");
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), "`yyy` is not a date code; use yy or yyyy");
    EXPECT_EQ(engine.date_format, "dd.mm.yyyy");
    // The default pattern is recognized after trimming and stored as no value, so formatting
    // without a pattern falls back to m/d/yyyy.
    ASSERT_TRUE(set_date_format(engine, " m/d/yyyy ").has_value());
    EXPECT_EQ(engine.date_format, std::nullopt);
    EXPECT_EQ(format_current_date(engine, std::nullopt, std::nullopt, clock_at(k16December2026)),
              "12/16/2026");

    // The lookup ignores case and outer spaces, but what gets stored is the table's own spelling.
    ASSERT_TRUE(find_date_language(engine, " PT-BR ").has_value());
    EXPECT_EQ(engine.date_language, "pt-br");
    const auto unknown = find_date_language(engine, "xx");
    ASSERT_FALSE(unknown.has_value());
    EXPECT_EQ(unknown.error(),
              "unknown date language xx (use one of en, ja, zh-hans, zh-hant, cs, pt-br, de, es, "
              "fr, ru, kk, bg, te, hu, uk, it, ar, pl, sl, el, tr, lt, vi)");
    EXPECT_EQ(engine.date_language, "pt-br");
    // No language is passed, so the stored pt-br applies; the pattern passed in takes the place of
    // the engine's.
    EXPECT_EQ(format_current_date(engine, "mmmm", std::nullopt, clock_at(k16December2026)),
              "dezembro");
    // An unknown code writes English when formatting.
    EXPECT_EQ(format_current_date(engine, "mmmm", "xx", clock_at(k16December2026)), "December");
    // Passing no code is how the stored language is cleared; it is not an error.
    ASSERT_TRUE(find_date_language(engine, std::nullopt).has_value());
    EXPECT_EQ(engine.date_language, std::nullopt);
    EXPECT_EQ(format_current_date(engine, "ABC", std::nullopt, clock_at(k16December2026)).error(),
              "the date format shows no year (y), month (m) or day (d)");
}

TEST(DateFormats, FillSignDateIsWesternEuropeanOnly) {
    Engine engine;
    const SystemClock clock = clock_at(k16December2026);
    const auto russian = fill_sign_date_text(engine, "d mmmm yyyy", "ru", clock);
    ASSERT_FALSE(russian.has_value());
    EXPECT_EQ(russian.error(),
              "\"16 декабря 2026\" can't be written into the PDF yet: Fill & Sign text is Western "
              "European only (декабря); pick a numeric format such as dd.mm.yyyy");
    // Without a day number the month is in its base form, декабрь, and although it is written
    // twice the message lists its letters once.
    const auto repeated = fill_sign_date_text(engine, "mmmm mmmm", "ru", clock);
    ASSERT_FALSE(repeated.has_value());
    EXPECT_NE(repeated.error().find("only (декабрь);"), std::string::npos) << repeated.error();
    // The refusal depends on the characters written, not on the language: digits and dots pass in
    // Russian too.
    EXPECT_EQ(fill_sign_date_text(engine, "dd.mm.yyyy", "ru", clock), "16.12.2026");
    EXPECT_EQ(fill_sign_date_text(engine, "d mmmm yyyy", "fr", clock), "16 décembre 2026");
    // A question mark belongs to the encoding, so it must not be mistaken for the sign of a
    // character that did not fit.
    EXPECT_EQ(fill_sign_date_text(engine, "dddd?", "de", clock), "Mittwoch?");

    EXPECT_EQ(check_western_text("a?b"), "");
    // These three are in Windows-1252 but not in Latin-1, so a check against Latin-1 alone would
    // fail here.
    EXPECT_EQ(check_western_text("€ œ Ž"), "");
    // The second 日 is dropped as a repeat, while Ω and ω are different characters and both stay.
    EXPECT_EQ(check_western_text("ab日本日?ä€Ωω"), "日本Ωω");
}

TEST(StripSomIndexes, DropsBracketedParts) {
    // Brackets do not nest: in a[b[c]d]e the first ] ends the skipped part, so d is kept and the
    // second ] is dropped on its own. An unclosed [ drops everything up to the end.
    const std::pair<const char*, const char*> cases[] = {
        {"form1[0].name[2]", "form1.name"}, {"a]b", "ab"}, {"a[0", "a"}, {"a[b[c]d]e", "ade"},
        {"plain.path", "plain.path"},       {"", ""},
    };
    for (const auto& [text, stripped] : cases) EXPECT_EQ(strip_som_indexes(text), stripped) << text;
}

}  // namespace
}  // namespace ts::engine
