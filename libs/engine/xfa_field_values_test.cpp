/*
 * Checks the snapshot of fields, their write into the datasets, the texts on undrawn characters
 * and the picture types, on small forms built in memory. Most forms are made from numbered object
 * bodies, so the expected entries can name the object numbers used to build them. The write test
 * runs two writes with one memo, and its second half depends on the state the first write left.
 */
#include "engine/xfa_field_values.hpp"

#include <gtest/gtest.h>

#include "engine/testing/xfa_forms.hpp"
#include "forms/form_filling.hpp"

namespace ts::engine {
namespace {

using testing::bound_field;
using testing::static_xfa_form;
using testing::stored_data;
using Text = xfa::XfaFieldValue::Text;
using Check = xfa::XfaFieldValue::Check;
using Radio = xfa::XfaFieldValue::Radio;
using Other = xfa::XfaFieldValue::Other;

// Both states share object 30, so a form that uses this text must also define that object.
constexpr std::string_view kCheckAppearance = "/AP << /N << /Yes 30 0 R /Off 30 0 R >> >>";

TEST(CollectFieldValues, EveryKindOfFieldBecomesItsEntry) {
    const std::string check = fmt::format("/FT /Btn {}", kCheckAppearance);
    // /Ff tells the buttons apart: 49152 makes a radio group, 65536 a push button, and without
    // flags a /Btn is a check box. Object 30 is the blank appearance that the check boxes and the
    // radio group refer to.
    const cos::Document document = static_xfa_form(
        "<form1/>",
        {{5, bound_field("Name", "/FT /Tx /V (Ada)")},
         {6, bound_field("Empty", "/FT /Tx")},
         {7, bound_field("Colours", "/FT /Ch /Ff 2097152 /Opt [(a) (b) (c)] /V [(a) (b)]")},
         {8, bound_field("Agree", check + " /V /Yes /AS /Yes")},
         {9, bound_field("Refuse", check + " /V /Off /AS /Off")},
         {10, bound_field("Size", "/FT /Btn /Ff 49152 /V /Off " + std::string(kCheckAppearance))},
         {11, bound_field("Go", "/FT /Btn /Ff 65536")},
         {14, bound_field("Sign", "/FT /Sig")},
         {30, xfa::testing::stream_body("/Type /XObject /Subtype /Form /BBox [0 0 1 1]", "")}});
    // "Empty" has no /V and still becomes a text, whereas "Size", with /V /Off, becomes a radio
    // group with nothing chosen. The two values of "Colours" are joined by a line feed.
    const std::vector<FieldValueEntry> expected = {
        {"Name", {Text{"Ada"}}, 5, 0},     {"Empty", {Text{""}}, 6, 0},
        {"Colours", {Text{"a\nb"}}, 7, 0}, {"Agree", {Check{true}}, 8, 0},
        {"Refuse", {Check{false}}, 9, 0},  {"Size", {Radio{}}, 10, 0},
        {"Go", {Other{}}, 11, 0},          {"Sign", {Other{}}, 14, 0}};
    const std::vector<FieldValueEntry> entries = collect_field_values(document);
    // Must hold before the loop, which indexes both lists by the expected size.
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(entries[i].name, expected[i].name);
        EXPECT_EQ(entries[i].value, expected[i].value) << expected[i].name;
        EXPECT_EQ(entries[i].number, expected[i].number) << expected[i].name;
    }
    // A document without a form gives an empty list and no error.
    EXPECT_TRUE(collect_field_values(cos::new_document()).empty());
}

TEST(WriteFieldsToDatasets, WritesValuesAndReplacesItsOwnStreamLater) {
    // The field says "Ada" and the data "Old", so the stored text shows which side won.
    cos::Document document = static_xfa_form("<form1><Name>Old</Name></form1>",
                                             {{5, bound_field("Name", "/FT /Tx /V (Ada)")}});
    std::optional<cos::Reference> memo;
    // The null template makes the write find its own, and the empty memo marks it as the first.
    auto first = write_fields_to_datasets(document, nullptr, memo);
    ASSERT_TRUE(first) << first.error();
    EXPECT_EQ(stored_data(document), "Name=Ada;");
    ASSERT_TRUE(memo.has_value());
    EXPECT_NE(memo->number, 13u);  // the file's own stream stays for undo

    // Taken between the writes: the second one replaces the stream in place, and the last check
    // shows that this copy still reads "Ada" and does not follow the change.
    const cos::Document written = cos::copy_document(document);
    ASSERT_TRUE(forms::fill_field_by_name(document, "Name",
                                          forms::FieldValue{forms::FieldValue::Text{"Grace"}},
                                          forms::pass_through_runner()));
    // Kept apart because the next write may change `memo` itself.
    const std::optional<cos::Reference> earlier = memo;
    auto second = write_fields_to_datasets(document, nullptr, memo);
    ASSERT_TRUE(second) << second.error();
    EXPECT_EQ(stored_data(document), "Name=Grace;");
    EXPECT_EQ(memo, earlier);  // the same object again, no new one
    EXPECT_EQ(stored_data(written), "Name=Ada;");
}

TEST(UndrawnFieldMessages, NameTheCharacterEscaped) {
    struct Case {
        const char* marker;  // the widget's TSUndrawn string
        const char* message;
    };
    // The markers are PDF hex strings: a lone byte for the first three, UTF-16 after the mark FEFF
    // for the others. The last is a surrogate pair: 10000 + (3D << 10) + 200 in hex gives 1F600.
    const Case cases[] = {
        {"<09>",
         "form field F holds \"\\t\" (U+0009), which its font can't draw: it shows ? in "
         "its place"},
        {"<27>",
         "form field F holds \"\\'\" (U+0027), which its font can't draw: it shows ? in "
         "its place"},
        {"<22>",
         "form field F holds \"\\\"\" (U+0022), which its font can't draw: it shows ? "
         "in its place"},
        {"<FEFF0301>",
         "form field F holds \"\\u{301}\" (U+0301), which its font can't draw: it "
         "shows ? in its place"},
        {"<FEFF4E2D>",
         "form field F holds \"\xE4\xB8\xAD\" (U+4E2D), which its font can't "
         "draw: it shows ? in its place"},
        {"<FEFFD83DDE00>",
         "form field F holds \"\xF0\x9F\x98\x80\" (U+1F600), which its font "
         "can't draw: it shows ? in its place"},
    };
    for (const Case& c : cases) {
        // "G" has no marker and must add no message, so the list expected below has just one text.
        const cos::Document document = static_xfa_form(
            "<form1/>", {{5, bound_field("F", fmt::format("/FT /Tx /TSUndrawn {}", c.marker))},
                         {6, bound_field("G", "/FT /Tx")}});
        EXPECT_EQ(undrawn_field_messages(document), std::vector<std::string>{c.message})
            << c.marker;
    }
}

TEST(SniffXfaPicture, KnowsTheThreeSignatures) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::optional<std::string> type;
    };
    // Besides the full signatures there are near misses: one byte of JPEG's two, seven of PNG's
    // eight, a GIF version "88a" and a GIF without its last letter. The byte after "GIF89a" shows
    // that whatever follows a signature doesn't matter.
    const Case cases[] = {
        {{}, std::nullopt},
        {{0xFF}, std::nullopt},
        {{0xFF, 0xD8}, "image/jpeg"},
        {{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, "image/png"},
        {{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A}, std::nullopt},
        {{'G', 'I', 'F', '8', '7', 'a'}, "image/gif"},
        {{'G', 'I', 'F', '8', '9', 'a', 0}, "image/gif"},
        {{'G', 'I', 'F', '8', '8', 'a'}, std::nullopt},
        {{'G', 'I', 'F', '8', '9'}, std::nullopt},
        {{'%', 'P', 'D', 'F', '-', '1'}, std::nullopt},
    };
    for (const Case& c : cases) {
        // The type is printed by the check itself; the byte count helps to tell which case failed.
        EXPECT_EQ(sniff_xfa_picture(c.bytes), c.type) << c.bytes.size();
    }
}

}  // namespace
}  // namespace ts::engine
