// The Format tab: the category each format shows, what a new category
// starts with, the example line, and the tab's drop-downs driven frame by
// frame.
#include "ui/forms/field_properties_format_tab.hpp"

#include <gtest/gtest.h>

#include <string>

#include "ui/forms/testing/field_properties_frames.hpp"

namespace ts::ui {
namespace {

using forms::FieldFormat;
using forms::FieldKind;

FieldFormat number_format(std::uint8_t decimals, std::uint8_t separator, std::uint8_t negative,
                          std::string currency, bool before) {
    return {FieldFormat::Number{decimals, separator, negative, std::move(currency), before}};
}

// Each row is a starting format, the category it shows, the category picked and the expected
// result. Rows where shown and picked agree must come back unchanged; the others must lose their
// old options.
TEST(FormatCategory, ANewCategoryStartsAfreshAndTheShownOneKeepsItsOptions) {
    // The decimals, both styles and the symbol's placement all differ from those in fresh_number,
    // so an option wrongly carried over or wrongly reset shows up in the comparison.
    const FieldFormat euro = number_format(0, 3, 2, "€", false);
    const FieldFormat fresh_number = number_format(2, 0, 0, "", true);
    struct Case {
        FieldFormat from;
        std::uint8_t shown;  // the category derived from `from`
        std::uint8_t picked;
        FieldFormat to;
    } cases[] = {
        {{FieldFormat::None{}}, 0, 1, fresh_number},
        {euro, 1, 1, euro},
        {euro, 1, 2, {FieldFormat::Percent{2, 0}}},
        {{FieldFormat::Percent{5, 4}}, 2, 1, fresh_number},
        {{FieldFormat::Percent{5, 4}}, 2, 2, {FieldFormat::Percent{5, 4}}},
        {euro, 1, 3, {FieldFormat::Date{"mm/dd/yyyy"}}},
        {{FieldFormat::Date{"yy"}}, 3, 3, {FieldFormat::Date{"yy"}}},
        {{FieldFormat::Date{"yy"}}, 3, 4, {FieldFormat::Time{"HH:MM"}}},
        {{FieldFormat::Time{"h:MM tt"}}, 4, 5, {FieldFormat::Special{0}}},
        {{FieldFormat::Special{3}}, 5, 5, {FieldFormat::Special{3}}},
        {{FieldFormat::Mask{"AA-99"}}, 5, 5, {FieldFormat::Mask{"AA-99"}}},
        {{FieldFormat::Mask{"AA-99"}}, 5, 0, {FieldFormat::None{}}},
        {{FieldFormat::Special{1}}, 5, 1, fresh_number},
    };
    for (const Case& c : cases) {
        // A std::uint8_t streams as a character, so it is widened to int to be readable in a
        // failure.
        SCOPED_TRACE(::testing::Message() << int(c.shown) << " to " << int(c.picked));
        FieldFormat format = c.from;
        EXPECT_EQ(format_category(format), c.shown);
        choose_format_category(format, c.picked);
        EXPECT_EQ(format, c.to);
        EXPECT_EQ(format_category(format), c.picked);
    }
}

// The date rows show that day and month keep their places: October 1 gives 10/01/2026 in one order
// and 01/10/2026 in the other. The rows with nullopt are the kinds for which the tab draws no
// example line.
TEST(FormatExample, TheSampleOfEachKindInTheFormat) {
    struct Case {
        FieldFormat format;
        std::optional<std::string> example;
    } cases[] = {
        {number_format(2, 0, 0, "", true), "-1,234.50"},
        {number_format(0, 1, 0, "", true), "-1235"},
        {{FieldFormat::Date{"mm/dd/yyyy"}}, "10/01/2026"},
        {{FieldFormat::Date{"yyyy-mm-dd"}}, "2026-10-01"},
        {{FieldFormat::Date{"dd/mm/yyyy"}}, "01/10/2026"},
        {{FieldFormat::Date{"mmm d, yyyy"}}, "Oct 1, 2026"},
        {{FieldFormat::Time{"h:MM tt"}}, "2:05 pm"},
        {{FieldFormat::Time{"HH:MM"}}, "14:05"},
        {{FieldFormat::Special{2}}, "(555) 123-4567"},
        {{FieldFormat::Special{3}}, "123-45-6789"},
        {{FieldFormat::None{}}, std::nullopt},
        {{FieldFormat::Mask{"999-999"}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.example.value_or("none"));
        EXPECT_EQ(format_example(c.format), c.example);
    }
}

// The sizes are asserted first because indexing a span past its end is undefined. Position 12 is
// the first date preset that also carries a time.
TEST(FormatPresets, TheDateAndTimeListsInTheirOrder) {
    const auto dates = date_format_presets();
    ASSERT_EQ(dates.size(), 18u);
    EXPECT_STREQ(dates.front(), "m/d");
    EXPECT_STREQ(dates[12], "m/d/yy h:MM tt");
    EXPECT_STREQ(dates.back(), "dd/mm/yyyy");
    const auto times = time_format_presets();
    ASSERT_EQ(times.size(), 4u);
    EXPECT_STREQ(times[1], "h:MM tt");
    EXPECT_STREQ(times.back(), "h:MM:ss tt");
}

// Finds the two drop-downs by the same identifiers the tab passes to BeginCombo, so renaming one
// there breaks these tests.
struct FormatTabFrames : testing::FieldPropertiesFrames {
    ImGuiID category() { return on_page({}, "##format-cat"); }
    ImGuiID special() { return on_page({}, "##fmt-special"); }
};

TEST_F(FormatTabFrames, CategoriesReplaceTheFormatAndTheExampleFollows) {
    // Options unlike the starting ones, set before the dialog opens, so that a reset would be
    // noticed when Number is picked again.
    state.format = number_format(4, 2, 1, "$", false);
    open(FieldKind::Text, FieldPropertiesTab::Format);
    EXPECT_NE(frame_text().find("Example: "), std::string::npos);
    ASSERT_TRUE(choose(category(), "Number"));
    EXPECT_EQ(state.format, number_format(4, 2, 1, "$", false)) << "the shown one keeps options";

    ASSERT_TRUE(choose(category(), "Date"));
    EXPECT_EQ(state.format, (FieldFormat{FieldFormat::Date{"mm/dd/yyyy"}}));
    EXPECT_NE(frame_text().find("Example: 10/01/2026"), std::string::npos);
    // The last of the eighteen date presets is offered, then another.
    ASSERT_TRUE(choose(on_page({}, "##fmt-date"), "dd/mm/yyyy"));
    EXPECT_EQ(state.format, (FieldFormat{FieldFormat::Date{"dd/mm/yyyy"}}));
    ASSERT_TRUE(choose(on_page({}, "##fmt-date"), "yyyy-mm-dd"));
    EXPECT_EQ(state.format, (FieldFormat{FieldFormat::Date{"yyyy-mm-dd"}}));
    EXPECT_NE(frame_text().find("Example: 2026-10-01"), std::string::npos);

    ASSERT_TRUE(choose(category(), "Time"));
    // Date and Time share this identifier, so finding a time preset under it proves that the list
    // was swapped with the category.
    ASSERT_TRUE(choose(on_page({}, "##fmt-date"), "h:MM:ss tt"));
    EXPECT_EQ(state.format, (FieldFormat{FieldFormat::Time{"h:MM:ss tt"}})) << "time presets";
    ASSERT_TRUE(choose(on_page({}, "##fmt-date"), "h:MM tt"));
    EXPECT_NE(frame_text().find("Example: 2:05 pm"), std::string::npos);

    ASSERT_TRUE(choose(category(), "Number"));
    // The options set at the start do not return: leaving Number dropped them, and coming back
    // gives the starting values.
    EXPECT_EQ(state.format, number_format(2, 0, 0, "", true));
    // ImGui hashes a widget's identifier with that of its enclosing scope, so the controls inside
    // the grid must be looked up from the grid's own.
    const ImGuiID grid = testing::hash_in(page()->ID, "fmt-number");
    ASSERT_TRUE(choose(testing::hash_in(grid, "##fmt-cur"), "CHF "));
    ASSERT_TRUE(choose(testing::hash_in(grid, "##fmt-neg"), "(1,234.01)"));
    ASSERT_TRUE(choose(testing::hash_in(grid, "##fmt-sep"), "1.234,56"));
    press(testing::hash_in(grid, "Before the number"));
    // The picked separator and negative samples are each at position 2, the decimals keep their
    // starting 2, and the check box goes from its starting true to false.
    EXPECT_EQ(state.format, number_format(2, 2, 2, "CHF ", false)) << "with its space";

    ASSERT_TRUE(choose(category(), "None"));
    const std::string none = frame_text();
    EXPECT_NE(none.find("The value is shown as typed."), std::string::npos);
    EXPECT_EQ(none.find("Example:"), std::string::npos);
}

// Drives a combo field, the other kind besides text that gets a Format tab.
TEST_F(FormatTabFrames, SpecialKindsAndTheArbitraryMask) {
    open(FieldKind::Combo, FieldPropertiesTab::Format);
    ASSERT_TRUE(choose(category(), "Special"));
    EXPECT_EQ(state.format, (FieldFormat{FieldFormat::Special{0}}));
    ASSERT_TRUE(choose(special(), "Phone Number"));
    EXPECT_NE(frame_text().find("Example: (555) 123-4567"), std::string::npos);

    ASSERT_TRUE(choose(special(), "Arbitrary Mask"));
    EXPECT_EQ(state.format, (FieldFormat{FieldFormat::Mask{"999-999"}}));
    const std::string mask = frame_text();
    EXPECT_EQ(mask.find("Example:"), std::string::npos) << "a mask has no example";
    EXPECT_NE(mask.find("9 digit, A letter, O letter or digit, X any character"),
              std::string::npos);
    // The mask counts as category 5, so picking Special over it changes nothing and does not fall
    // back to Special 0.
    ASSERT_TRUE(choose(category(), "Special"));
    EXPECT_EQ(state.format, (FieldFormat{FieldFormat::Mask{"999-999"}})) << "shown as Special";

    // Leaving the mask for a fixed kind discards the mask text and stores the kind's position, 3.
    ASSERT_TRUE(choose(special(), "Social Security Number"));
    EXPECT_EQ(state.format, (FieldFormat{FieldFormat::Special{3}}));
    EXPECT_NE(frame_text().find("Example: 123-45-6789"), std::string::npos);
}

}  // namespace
}  // namespace ts::ui
