/*
 * Checks the name rules with tables of given and expected names, then the file filters of each
 * pick purpose. The name tables print the input of a row that fails.
 */
#include "ui/files/file_names.hpp"

#include <gtest/gtest.h>

#include <string>

#include "base/utf8.hpp"
#include "ui/files/pick_purposes.hpp"

namespace ts::ui {
namespace {

// Trailing full stops and white space go, the wide space U+3000 included, but leading spaces stay.
// In ../etc/passwd each slash becomes _, which leaves the single name .._etc_passwd. COM0 is no
// device name, since only the digits 1 to 9 count, while superscripts count here as well.
TEST(FileNames, SanitizeMakesNamesSafeAndNeverEmpty) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "attachment"},
        {"...", "attachment"},
        {"con.txt", "_con.txt"},
        {"Com3", "_Com3"},
        {"COM0.pdf", "COM0.pdf"},
        {"LPT\u00B9", "_LPT\u00B9"},
        {"lpt\u00B2.log", "_lpt\u00B2.log"},
        {"a:b?.pdf", "a_b_.pdf"},
        {"invoice\u202Efdp.exe", "invoicefdp.exe"},
        {"name. ", "name"},
        {"tab\tname", "tabname"},
        {"../etc/passwd", ".._etc_passwd"},
        {"  lead", "  lead"},
        {"wide\u3000", "wide"},
        {"iso\u2066late\u2069", "isolate"},
    };
    for (const auto& [given, expected] : cases)
        EXPECT_EQ(sanitize_file_name(given), expected) << given;
}

// The .pdf ending goes before the trimming, so "end. .pdf" becomes "end. " and then end. A name
// that is only an ending, or only full stops and spaces, comes out empty, with no fallback.
TEST(FileNames, OutputBaseNameCutsAndReplaces) {
    // This makes 300 bytes, so the limit of 200 falls exactly between the 100th and 101st
    // character.
    std::string two_byte_150;
    for (int i = 0; i < 150; ++i) two_byte_150 += "\u00E9";
    const std::pair<std::string, std::string> cases[] = {
        {"Report.PDF", "Report"},
        {"Report.pdf.pdf", "Report.pdf"},
        {"a/b", "a_b"},
        {"a\tb", "a_b"},
        {"nul", "_nul"},
        {"nul.tar", "_nul.tar"},
        {"COM\u00B9", "COM\u00B9"},  // only plain digits count here
        {".pdf", ""},
        {"", ""},
        {". . .", ""},
        {"end. .pdf", "end"},
        {"x\u202Ey", "x\u202Ey"},  // direction controls stay
        {two_byte_150, two_byte_150.substr(0, 200)},
        // the 4 bytes ".pdf" must start on a character: here they do not
        {"\u00E9", "\u00E9"},
    };
    for (const auto& [given, expected] : cases)
        EXPECT_EQ(output_base_name(given), expected) << given;

    // Byte 200 inside a two-byte character: the character is left out whole.
    const std::string odd = "a" + two_byte_150;
    const std::string cut = output_base_name(odd);
    // The a and 99 characters of two bytes make 199; one more would make 201.
    EXPECT_EQ(cut.size(), 199u);
    EXPECT_TRUE(base::is_valid_utf8(cut));
    // The device-name rule comes after the cut, so its "_" is byte 201.
    EXPECT_EQ(output_base_name("con." + std::string(300, 'x')), "_con." + std::string(196, 'x'));
}

// A name of spaces alone passes, as the rule looks only for emptiness, the exact names . and ..,
// and the three refused characters.
TEST(FileNames, PlainNames) {
    const std::pair<std::string, bool> cases[] = {
        {"Part (2).pdf", true}, {"   ", true},      {"a/b.pdf", false}, {"..", false},
        {".", false},           {"C:x.pdf", false}, {"", false},        {"a\\b", false},
    };
    for (const auto& [given, expected] : cases)
        EXPECT_EQ(is_plain_file_name(given), expected) << given;
}

// Purposes 1, 2, 5 and 6 offer the mixed list first and PDF alone second, 7 offers text, and the
// others up to 9 offer PDF only.
TEST(FilePickPurposes, EachNumberGetsItsFilters) {
    const std::vector<std::string> mixed{"pdf", "png", "jpg", "jpeg", "tif", "tiff", "gif",
                                         "bmp", "jp2", "j2k", "jpx",  "txt", "text"};
    for (std::uint8_t purpose = 0; purpose <= 9; ++purpose) {
        const std::vector<FileFilter> filters = purpose_filters(purpose);
        SCOPED_TRACE(purpose);
        if (purpose == 1 || purpose == 2 || purpose == 5 || purpose == 6) {
            ASSERT_EQ(filters.size(), 2u);
            EXPECT_EQ(filters[0].name, "PDF, images and text");
            EXPECT_EQ(filters[0].extensions, mixed);
            EXPECT_EQ(filters[1].name, "PDF");
            EXPECT_EQ(filters[1].extensions, std::vector<std::string>{"pdf"});
        } else if (purpose == 7) {
            ASSERT_EQ(filters.size(), 1u);
            EXPECT_EQ(filters[0].name, "Text");
            EXPECT_EQ(filters[0].extensions, std::vector<std::string>{"txt"});
        } else {
            ASSERT_EQ(filters.size(), 1u);
            EXPECT_EQ(filters[0].name, "PDF");
            EXPECT_EQ(filters[0].extensions, std::vector<std::string>{"pdf"});
        }
    }
}

}  // namespace
}  // namespace ts::ui
