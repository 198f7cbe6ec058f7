/*
 * Runs two tables through the date functions, one for each direction between a stored
 * year-month-day value and its shown form. The tables also fix how the two directions differ:
 * showing pads parts and takes odd month and day numbers, while reading back refuses more. Each
 * failing case prints its input and picture.
 */
#include "xfa/date_picture.hpp"

#include <gtest/gtest.h>

namespace ts::xfa {
namespace {

// A value must split into three numbers, or it comes back whole with its outer blanks, as " not a
// date " does. Month 13 and 30 February pass, as only the shape counts here. A letter run with no
// meaning, such as "MMMM" or a single "y", is shown as its lower-case token.
TEST(FormatDateByPicture, ShowsStoredDatesThroughThePicture) {
    const struct {
        std::string_view value;
        std::string_view picture;
        std::string_view shown;
    } cases[] = {
        {"2024-03-05", "MM/DD/YYYY", "03/05/2024"},
        {"2024-03-05", "d.m.yy", "5.3.24"},
        {"2024-03-05", "yyyy-mm-dd", "2024-03-05"},
        {"2024-3-5", "mm/dd/yyyy", "03/05/2024"},
        {"24-03-05", "yyyy", "0024"},
        {"12345-01-01", "yyyy", "12345"},
        {"12345-01-01", "yy", "45"},
        {"2024-03-05", "MMMM D, YYYY", "mmmm 5, 2024"},
        {"2024-03-05", "y", "y"},
        {"2024-03-05", "Dd éq", "05 éq"},
        {"2024-03-05T10:00", "dd", "2024-03-05T10:00"},
        {"2024-03", "dd", "2024-03"},
        {"2024-03-05-01", "dd", "2024-03-05-01"},
        {"-2024-03-05", "dd", "-2024-03-05"},
        {"2024- 03-05", "dd", "2024- 03-05"},
        {"+2024-03-05", "yyyy", "2024"},
        {"2024-02-30", "dd", "30"},
        {"2024-13-01", "mm", "13"},
        {" 2024-03-05\n", "dd", "05"},
        {" not a date ", "dd", " not a date "},
        {"2024-03-05", "", ""},
        {"99999999999-01-01", "yyyy", "99999999999-01-01"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(format_date_by_picture(c.value, c.picture), c.shown)
            << c.value << " " << c.picture;
    }
    EXPECT_EQ(tokenize_date_picture("Dd/mMm-yyY x"),
              (std::vector<std::string>{"dd", "/", "mmm", "-", "yyy", " ", "x"}));
    EXPECT_TRUE(tokenize_date_picture("").empty());
}

// Widths are strict for "mm", so "3/7/2024" needs the picture "m/d/yyyy". Two-digit years turn at
// 50: "49" reads as 2049 and "50" as 1950, while "24" under "yyyy" stays year 0024. Month 13 and
// day 0 give nothing, yet 31 February is accepted.
TEST(ParseDateByPicture, ReadsShownDatesBack) {
    const struct {
        std::string_view text;
        std::string_view picture;
        std::optional<std::string_view> date;
    } cases[] = {
        {"03/07/2024", "mm/dd/yyyy", "2024-03-07"},
        {"3/7/2024", "mm/dd/yyyy", std::nullopt},
        {"3/7/2024", "m/d/yyyy", "2024-03-07"},
        {" 12/31/2024 ", "m/d/yyyy", "2024-12-31"},
        {"07.03.49", "dd.mm.yy", "2049-03-07"},
        {"07.03.50", "dd.mm.yy", "1950-03-07"},
        {"02/31/2024", "mm/dd/yyyy", "2024-02-31"},
        {"13/01/2024", "mm/dd/yyyy", std::nullopt},
        {"03/07/2024 10:00", "mm/dd/yyyy", std::nullopt},
        {"03/00/2024", "mm/dd/yyyy", std::nullopt},
        {"03/07", "mm/dd", std::nullopt},
        {"03/07/24", "mm/dd/yyyy", "0024-03-07"},
        {"0a/07/2024", "mm/dd/yyyy", std::nullopt},
        {"anything", "", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_date_by_picture(c.text, c.picture), c.date) << c.text << " " << c.picture;
    }
}

}  // namespace
}  // namespace ts::xfa
