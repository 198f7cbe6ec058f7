/*
 * Pins down equality, copying and validation of text formats through tables of small cases. Each
 * rejected format is built to break a single rule, and the exact message is compared, so a case
 * also shows which stage of the check stopped it. The range cases share one short text whose byte
 * offsets matter.
 */
#include "edit/text_format.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace ts::edit {
namespace {

// Sets no overrides, so a case built from it is judged on its bounds alone until it adds one.
TextStyleRange style_range(std::size_t start, std::size_t end) {
    TextStyleRange r;
    r.range = {start, end};
    return r;
}

TEST(TextFormat, EqualityTable) {
    TextFormat coloured;
    coloured.color = Colour{1, 0, 0};
    TextFormat two_ranges;
    two_ranges.style_ranges = {style_range(0, 1), style_range(2, 3)};
    TextFormat swapped;
    swapped.style_ranges = {style_range(2, 3), style_range(0, 1)};
    // Compared with itself below, which shows that equality goes by value and has no shortcut for
    // identical objects.
    TextFormat nan_size;
    nan_size.font_size = std::nan("");
    TextFormat family;
    family.font_family = "DejaVu Sans";
    TextFormat other_family;
    other_family.font_family = "DejaVu Serif";
    TextFormat moved;
    moved.position = std::array<double, 2>{3, -2};

    // The formats are held by reference, so the named objects have to outlive the table.
    struct Case {
        const char* name;
        const TextFormat& a;
        const TextFormat& b;
        bool equal;
    };
    const TextFormat empty;
    const std::vector<Case> cases = {
        {"empty and empty", empty, empty, true},
        {"present and absent", coloured, empty, false},
        {"ranges in another order", two_ranges, swapped, false},
        {"same ranges", two_ranges, two_ranges, true},
        {"NaN member", nan_size, nan_size, false},
        {"family bytes", family, other_family, false},
        {"same offset", moved, moved, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text_format_eq(c.a, c.b), c.equal) << c.name;
    }
}

// The nested string is changed in the copy after the first comparison; a clone that shared its
// ranges would change the original too.
TEST(TextFormat, CloneIsEqualAndIndependent) {
    TextFormat format;
    format.style_ranges = {style_range(0, 2)};
    format.style_ranges[0].font_family = "Times";
    format.alignment = TextAlignment::Justify;
    TextFormat copy = clone_text_format(format);
    EXPECT_TRUE(text_format_eq(copy, format));
    copy.style_ranges[0].font_family = "Courier";
    EXPECT_FALSE(text_format_eq(copy, format));
    EXPECT_EQ(format.style_ranges[0].font_family, "Times");
}

TEST(TextFormat, ChecksTable) {
    // The literal is split because a hex escape takes every hex digit that follows: "\xA9cd" would
    // be read as one escape. The text has 6 bytes, with boundaries at 0, 1, 2, 4, 5 and 6.
    const std::string text =
        "ab\xC3\xA9"
        "cd";  // "abécd": é takes bytes 2 and 3
    const std::string ranges_text =
        "text style ranges must be disjoint UTF-8 boundaries with finite formatting (at most 1024 "
        "ranges)";
    // Starts from a format without overrides, so each case states just what it changes.
    auto with = [](auto change) {
        TextFormat f;
        change(f);
        return f;
    };
    struct Case {
        const char* name;
        TextFormat format;
        std::string error;  // empty: accepted
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, ""});
    cases.push_back({"infinite size", with([](TextFormat& f) { f.font_size = INFINITY; }),
                     "the paragraph's formatting must use finite numbers"});
    cases.push_back({"NaN colour", with([](TextFormat& f) {
                         f.color = Colour{0, NAN, 0};
                     }),
                     "the paragraph's formatting must use finite numbers"});
    cases.push_back({"NaN position", with([](TextFormat& f) {
                         f.position = std::array<double, 2>{0, NAN};
                     }),
                     "the paragraph's position and width must be finite"});
    cases.push_back({"cover above 1", with([](TextFormat& f) {
                         f.cover_color = Colour{1.2, 0, 0};
                     }),
                     "the cover colour must be RGB values from 0 to 1"});
    // Range 4-6 ends exactly at the text's size, which is allowed, and the given order does not
    // matter.
    cases.push_back({"disjoint ranges, given out of order", with([](TextFormat& f) {
                         f.style_ranges = {style_range(4, 6), style_range(0, 2)};
                     }),
                     ""});
    // All four offsets are boundaries, so only the overlap is wrong: after sorting, start 2 lies
    // before the previous end, 4.
    cases.push_back({"overlap", with([](TextFormat& f) {
                         f.style_ranges = {style_range(0, 3 + 1), style_range(2, 5)};
                     }),
                     ranges_text});
    // Offset 3 is the second byte of é, so the range would cut the character in half.
    cases.push_back({"inside a character",
                     with([](TextFormat& f) { f.style_ranges = {style_range(0, 3)}; }), ranges_text});
    // Start 4 is a boundary, but end 7 is past the 6 bytes.
    cases.push_back({"beyond the text", with([](TextFormat& f) { f.style_ranges = {style_range(4, 7)}; }),
                     ranges_text});
    cases.push_back(
        {"empty range", with([](TextFormat& f) { f.style_ranges = {style_range(1, 1)}; }), ranges_text});
    // The lower limit of a range's size is exclusive, the upper one of the next case inclusive.
    cases.push_back({"range size 0", with([](TextFormat& f) {
                         f.style_ranges = {style_range(0, 1)};
                         f.style_ranges[0].font_size = 0.0;
                     }),
                     ranges_text});
    cases.push_back({"range size 14400", with([](TextFormat& f) {
                         f.style_ranges = {style_range(0, 1)};
                         f.style_ranges[0].font_size = 14400.0;
                     }),
                     ""});
    // The same value in the format's own `color` would pass, as that one needs only to be finite.
    cases.push_back({"range colour above 1", with([](TextFormat& f) {
                         f.style_ranges = {style_range(0, 1)};
                         f.style_ranges[0].color = Colour{0, 0, 1.5};
                     }),
                     ranges_text});
    for (const Case& c : cases) {
        auto checked = check_text_format(c.format, text);
        if (c.error.empty()) {
            // The streamed message is evaluated only when the expectation fails, which is just
            // when an error exists to be read.
            EXPECT_TRUE(checked.has_value()) << c.name << ": " << checked.error().message();
        } else {
            // Has to be an assertion that ends the test, since the next line may read the error
            // only if there is one.
            ASSERT_FALSE(checked.has_value()) << c.name;
            EXPECT_EQ(checked.error().message(), c.error) << c.name;
        }
    }
}

TEST(TextFormat, AtMost1024Ranges) {
    const std::string text(2050, 'x');
    TextFormat format;
    // Range i covers byte 2i and leaves the next one free: 0-1, 2-3, up to 2046-2047.
    for (std::size_t i = 0; i < 1024; ++i) format.style_ranges.push_back(style_range(2 * i, 2 * i + 1));
    EXPECT_TRUE(check_text_format(format, text).has_value());
    // Range 2048-2049 is disjoint and inside the 2050 bytes, so the count of 1025 is the only
    // reason to refuse.
    format.style_ranges.push_back(style_range(2048, 2049));
    EXPECT_FALSE(check_text_format(format, text).has_value());
}

}  // namespace
}  // namespace ts::edit
