/*
 * Checks the text helpers against tables of inputs and exact expected strings. The byte sizes
 * switch the global interface language for each case and put it back afterwards, while the date
 * previews run on an engine with a fixed clock, so the results don't depend on the day or the
 * machine.
 */
#include "ui/widgets/formatting.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ui/i18n/languages.hpp"

namespace ts::ui {
namespace {

// Bytes in the counted forms of the interface language (Slovenian has four),
// then kilobytes and megabytes with one decimal.
TEST(ByteSizeText, CountedBytesThenKilobytesAndMegabytes) {
    struct Case {
        std::string_view language;
        std::uint64_t bytes;
        std::string text;
    };
    // The values sit on both sides of each limit. The unit is chosen from the raw count before
    // rounding, so 1048575 still reads as 1024.0 KB.
    const Case cases[] = {
        {"en", 1, "1 byte"},         {"en", 1023, "1023 bytes"},  {"en", 1024, "1.0 KB"},
        {"en", 1048575, "1024.0 KB"}, {"en", 1048576, "1.0 MB"},  {"en", 5767168, "5.5 MB"},
        {"sl", 1, "1 bajt"},         {"sl", 2, "2 bajta"},        {"sl", 3, "3 bajti"},
        {"sl", 5, "5 bajtov"},
    };
    for (const Case& c : cases) {
        set_current_language(*find_language(c.language));
        EXPECT_EQ(byte_size_text(c.bytes), c.text) << c.language << " " << c.bytes;
    }
    // The language is global, so without this the tests that run later would see Slovenian.
    set_current_language(LANGUAGES[0]);
}

TEST(FormatLength, UnitsAndDecimals) {
    struct Case {
        std::uint8_t unit;
        double width, height;
        const char* expected;
    };
    // 595.276 points times 25.4 / 72 is 210.0 mm. The same size appears in points and in
    // millimetres to show that only the factor differs.
    const Case cases[] = {
        {0, 612, 792, "8.50 \u00d7 11.00 in"},
        {1, 612, 792, "215.9 \u00d7 279.4 mm"},
        {2, 612, 792, "21.59 \u00d7 27.94 cm"},
        {3, 595.276, 841.89, "595.3 \u00d7 841.9 pt"},
        {1, 595.276, 841.89, "210.0 \u00d7 297.0 mm"},
        {0, 0, 0, "0.00 \u00d7 0.00 in"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(format_length(c.unit, c.width, c.height), c.expected) << int(c.unit);
    }
}

TEST(DecimalsNeeded, TrailingZerosAreDropped) {
    struct Case {
        double value;
        int most, expected;
    };
    // Digits past `most` are rounded, not counted: 0.0004 at 3 scales to 0.4, rounds to 0 and
    // needs none, while 1.25 at 1 scales to 12.5, rounds to 13 and keeps one. 1e4 has more zeros
    // than decimals to drop, so the count stops at 0.
    for (const Case& c : {Case{25.4, 3, 1}, Case{25.4, 1, 1}, Case{36, 1, 0}, Case{0, 2, 0},
                          Case{0.139, 3, 3}, Case{0.1389, 3, 3}, Case{0.0004, 3, 0},
                          Case{1.25, 2, 2}, Case{1.25, 1, 1}, Case{-0.5, 2, 1}, Case{1e4, 3, 0}}) {
        EXPECT_EQ(decimals_needed(c.value, c.most), c.expected) << c.value << " at most " << c.most;
    }
}

// 14 November 2023, 22:13 UTC.
engine::Engine engine_on_a_fixed_day(std::optional<std::string> date_language) {
    engine::Engine engine;
    engine.now_hook = [] { return std::int64_t{1'700'000'000}; };
    // A zero offset keeps the date at the UTC day, whatever the machine's time zone.
    engine.local_offset_hook = [] { return std::int64_t{0}; };
    engine.date_language = std::move(date_language);
    return engine;
}

TEST(DateFormatPreview, DateInTheEngineLanguageThenThreeSpacesAndThePattern) {
    struct Case {
        std::optional<std::string> language;
        const char* pattern;
        const char* expected;
    };
    // Without a date language the interface language applies, and the numeric pattern used there
    // contains no month name. The French case shows that the engine's language picks the name. The
    // empty pattern leaves just the three separating spaces.
    const Case cases[] = {
        {std::nullopt, "m/d/yyyy", "11/14/2023   m/d/yyyy"},
        {"de", "d mmmm yyyy", "14 November 2023   d mmmm yyyy"},
        {"fr", "d mmmm yyyy", "14 novembre 2023   d mmmm yyyy"},
        // A pattern that cannot be written keeps only the pattern.
        {std::nullopt, "", "   "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(date_format_preview(engine_on_a_fixed_day(c.language), c.pattern), c.expected)
            << c.pattern;
    }
}

}  // namespace
}  // namespace ts::ui
