/*
 * Checks where an image's data ends, what its dictionary keeps, where parsing resumes after a
 * failure, and the written form. Most tests call parse_inline_image directly with position 2, just
 * past "BI", and compare the data and the text left over. The last one goes through parse_content
 * to show how the image and the operators after it are divided.
 */
#include "content/inline_image.hpp"

#include <gtest/gtest.h>

#include <string>

#include "content/content_parser.hpp"
#include "content/content_writer.hpp"
#include "content/testing/content_bytes.hpp"

namespace ts::content {
namespace {

using fixtures::bytes_of;

std::string text_of(const cos::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

struct ImageCase {
    std::string_view content;  // begins with "BI"
    std::string_view data;     // the data read
    std::string_view rest;     // what follows the image
};

TEST(InlineImage, FindsTheEndOfTheData) {
    // The same data can end in two places. /IM true /W 9 /H 2 needs 2 bytes a row, 4 in all, so "a
    // EI" is read whole. Adding /BPC 2 contradicts the mask, no length is computed, and the search
    // stops at the first "EI" with "a".
    const ImageCase cases[] = {
        // Computed lengths.
        {"BI /W 2 /H 1 /CS /G /BPC 8 ID EI EI Q", "EI", " Q"},
        {"BI /W 1 /H 1 /CS /DeviceRGB /BPC 8 ID abc EI", "abc", ""},
        {"BI /CS [/I /DeviceRGB 1 <000000FFFFFF>] /BPC 1 /W 10 /H 2 ID abcd EI Q", "abcd", " Q"},
        {"BI /IM true /W 9 /H 2 ID a EI\nEI Q", "a EI", " Q"},
        {"BI /Width 7.0 /H 1 /CS /G /BPC 8 ID 1234567 EI Q", "1234567", " Q"},
        {"BI /W 3 /Width 3 /H 1 /CS /G /BPC 8 ID abc\r\n EI Q", "abc", " Q"},
        {"BI /W 1 /H 1 /CS /CMYK /BPC 16 /F null ID 12345678 EI", "12345678", ""},
        // Searches.
        {"BI /W 2 /H 1 /CS /G /BPC 8 /F /AHx ID EI EI Q", "", " EI Q"},
        {"BI /W 1 /H 1 /CS /G ID 12EI EI Q", "12EI", " Q"},
        {"BI /W 1 /H 1 ID 12 EIx EI Q", "12 EIx", " Q"},
        {"BI /IM true /W 9 /H 2 /BPC 2 ID a EI\nEI Q", "a", "\nEI Q"},
        {"BI /W 7.5 /H 1 /CS /G /BPC 8 ID a EI Q", "a", " Q"},
        {"BI /W 0 /H 1 /CS /G /BPC 8 ID a EI Q", "a", " Q"},
        {"BI /W -3 /H 1 /CS /G /BPC 8 ID a EI Q", "a", " Q"},
        {"BI /W 10 /Width 12 /H 1 /CS /G /BPC 8 ID a EI Q", "a", " Q"},
        {"BI /W 1 /H 1 /CS /G /BPC 3 ID a EI Q", "a", " Q"},
        {"BI /W 1 /H 1 /CS /G /BPC 32 ID a EI Q", "a", " Q"},
        {"BI /W 1 /H 1 /CS /CalRGB /BPC 8 ID a EI Q", "a", " Q"},
        {"BI /W 1 /H 1 /CS /CS0 /BPC 8 ID a EI Q", "a", " Q"},
        {"BI /W 1 /H 1 /CS [/I /RGB 1] /BPC 8 ID a EI Q", "a", " Q"},
        {"BI /W 1 /H 1 /CS /G /BPC 8 ID a", "a", ""},  // ends exactly at the end
        {"BI /W 1 /H 1 /CS /G /BPC 8 ID a\nEIQ EI", "a\nEIQ", ""},
        {"BI /W 1 ID xyz", "xyz", ""},  // no EI at all
        {"BI /W 1", "", ""},            // ends where a key was expected
        {"BI /W 1 /H 1 ID", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.content));
        const auto read = parse_inline_image(bytes_of(c.content), 2);
        ASSERT_TRUE(std::holds_alternative<InlineImageRead>(read));
        const auto& image = std::get<InlineImageRead>(read);
        EXPECT_EQ(text_of(image.image.data), c.data);
        // `end` is an offset into the whole content, "BI" included, so it can cut `c.content`
        // directly.
        EXPECT_EQ(c.content.substr(image.end), c.rest);
    }
}

// /W comes twice: the second value, 3, replaces the first in entry 0, which leaves three entries.
// The long key is not shortened to its abbreviation.
TEST(InlineImage, DictionaryKeepsKeysAsWrittenAndTheirFirstPlace) {
    const auto read =
        parse_inline_image(bytes_of("BI /W 1 /H 2 /W 3 /BitsPerComponent 8 ID x EI"), 2);
    const auto& dict = std::get<InlineImageRead>(read).image.dictionary;
    ASSERT_EQ(dict.size(), 3u);
    EXPECT_EQ(dict.entries[0].key, "W");
    EXPECT_EQ(*dict.entries[0].value.as_int(), 3);
    EXPECT_EQ(dict.entries[2].key, "BitsPerComponent");
}

// The 5 stands where a key must be a name, so the read fails, but the image is still passed over
// up to its "EI".
TEST(InlineImage, UnreadableDictionaryResumesAfterEi) {
    const std::string_view text = "BI 5 ID x EI Q";
    const auto read = parse_inline_image(bytes_of(text), 2);
    ASSERT_TRUE(std::holds_alternative<InlineImageFailure>(read));
    EXPECT_EQ(text.substr(std::get<InlineImageFailure>(read).resume), " Q");
    // Here the key is good and its value is not. No "EI" follows, so parsing resumes at the
    // content's length, 9.
    const auto no_ei = parse_inline_image(bytes_of("BI /W ) x"), 2);
    EXPECT_EQ(std::get<InlineImageFailure>(no_ei).resume, 9u);
}

// From offset 3 the first text has one byte left and the second none, too few for "EI". In the
// third, "EI" fills both bytes and the data is empty.
TEST(InlineImage, SearchNeedsTwoBytes) {
    EXPECT_FALSE(find_inline_image_end(bytes_of("ID E"), 3));
    EXPECT_FALSE(find_inline_image_end(bytes_of("ID "), 3));
    const auto end = find_inline_image_end(bytes_of("ID EI"), 3);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->data_end, 3u);
    EXPECT_EQ(end->after_ei, 5u);
}

// Entries are written in the order they were set, under the keys they were given.
TEST(InlineImage, WrittenForm) {
    InlineImage image;
    cos::dict_set(image.dictionary, "W", cos::Object::integer(1));
    cos::dict_set(image.dictionary, "H", cos::Object::integer(1));
    cos::dict_set(image.dictionary, "CS", cos::Object::name("G"));
    cos::dict_set(image.dictionary, "BPC", cos::Object::integer(8));
    image.data = {'x'};
    cos::Bytes out;
    ASSERT_TRUE(write_inline_image(image, out));
    EXPECT_EQ(text_of(out), "BI /W 1 /H 1 /CS /G /BPC 8 ID x\nEI\n");

    // write_operation takes the inline form whatever the other fields hold.
    Operation op = new_operation("Zz", {cos::Object::integer(5)});
    // The operator "Zz" and the operand 5 leave no trace in the output once an inline image is
    // set.
    op.inline_image = std::make_shared<const InlineImage>(image);
    cos::Bytes via_operation;
    ASSERT_TRUE(write_operation(op, via_operation));
    EXPECT_EQ(via_operation, out);
}

// The filter rules out a computed length of 2, so the search takes the first "EI" and the data is
// empty. The second is then listed as an operator of its own.
TEST(InlineImage, SearchedImageLeavesTheSecondEiToTheParser) {
    const std::string_view text = "BI /W 2 /H 1 /CS /G /BPC 8 /F /AHx ID EI EI Q";
    const ParsedContent parsed = parse_content(bytes_of(text), {});
    ASSERT_EQ(parsed.operations.size(), 3u);
    EXPECT_EQ(parsed.operations[0].op, "BI");
    EXPECT_EQ(parsed.operations[1].op, "EI");
    EXPECT_EQ(parsed.operations[2].op, "Q");
}

}  // namespace
}  // namespace ts::content
