/*
 * Builds small documents with a datasets packet and field dictionaries, then checks the binding in
 * both directions. bound_form supplies one dictionary for each kind of field and entries() refers
 * to them by object number, so the two have to be changed together. stored_data shows what was
 * written as one line of text, apart from the conversion back into field values.
 */
#include "xfa/field_binding.hpp"

#include <gtest/gtest.h>

#include "xfa/form_access.hpp"
#include "xfa/testing/xfa_documents.hpp"
#include "xfa/xml_edit.hpp"

namespace ts::xfa {
namespace {

using testing::form_document;
using testing::stream_body;
using Text = XfaFieldValue::Text;
using Check = XfaFieldValue::Check;
using Radio = XfaFieldValue::Radio;
using Other = XfaFieldValue::Other;

// An XFA array of a whole XDP: preamble, template, datasets, postamble.
cos::Document xfa_form(std::string_view data, std::map<std::uint32_t, std::string> fields) {
    // The three streams make up one XDP only when joined in order: the first opens the root
    // element and the last closes it. Objects 12, 13 and 16 are set here, so a field a caller
    // passes under one of these numbers is replaced.
    fields[12] = stream_body("", "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><template/>");
    fields[13] = stream_body("", new_datasets_packet(data));
    fields[16] = stream_body("", "</xdp:xdp>");
    return form_document("", "/XFA [(preamble) 12 0 R (datasets) 13 0 R (postamble) 16 0 R]",
                         std::move(fields));
}

// The dictionaries differ on purpose. Opt has a name between its two item strings, the widgets of
// Size have TSOn values unlike their state names, Plain has a TSSom that is no string, and Quoted
// puts its picture in single quotes.
cos::Document bound_form(std::string_view data) {
    return xfa_form(data,
                    {{5, "<< /T (Name) /TSSom (form1[0].Name[0]) >>"},
                     {6, "<< /T (Agree) /TSSom (form1[0].Agree[0]) >>"},
                     {7, "<< /T (Opt) /TSSom (form1[0].Opt[0]) /TSItems [(Yes) /N (No)] >>"},
                     {8, "<< /T (Size) /TSSom (form1[0].Size[0]) /Kids [9 0 R 10 0 R] >>"},
                     {9, "<< /TSOn (1) /AP << /N << /Off << >> /A << >> >> >> >>"},
                     {10, "<< /TSOn (2) /AP << /N << /Off << >> /B << >> >> >> >>"},
                     {11,
                      "<< /T (When) /TSSom (form1[0].When[0]) /AA << /F << /S /JavaScript /JS "
                      "(AFDate_FormatEx\\(\"mm/dd/yyyy\"\\);) >> >> >>"},
                     {14, "<< /T (Plain) /TSSom /NotAString >>"},
                     {15,
                      "<< /T (Quoted) /TSSom (form1[0].Quoted[0]) /AA << /F << /JS "
                      "(AFDate_FormatEx\\('mm/dd/yyyy'\\);) >> >> >>"}});
}

// The button entry shares object 5 with Name. It has a path that leads to data, so only its kind
// keeps it out of the results.
std::vector<XfaFieldEntry> entries(XfaFieldValue name, XfaFieldValue agree, XfaFieldValue opt,
                                   XfaFieldValue size, XfaFieldValue when) {
    return {{"form1.Name", std::move(name), 5, 0},  {"form1.Agree", std::move(agree), 6, 0},
            {"form1.Opt", std::move(opt), 7, 0},    {"form1.Size", std::move(size), 8, 0},
            {"form1.When", std::move(when), 11, 0}, {"form1.Button", {Other{}}, 5, 0}};
}

// Goes exactly two levels down, through the groups under the root to their children, and lists
// those in document order. A document without datasets gives an empty text.
std::string stored_data(const cos::Document& document) {
    const std::optional<XfaDataNode> data = read_xfa_datasets(document);
    std::string text;
    if (!data) return text;
    for (const XfaDataNode& group : data->children) {
        for (const XfaDataNode& node : group.children) text += node.name + "=" + node.text + ";";
    }
    return text;
}

// The first round stores values that fit their fields, the second blank, cleared and ill-fitting
// ones. After each store the data is checked as raw text and then read back as field values.
TEST(FieldsToDatasets, RoundTripsEveryKindOfField) {
    cos::Document document = bound_form("<form1><Name>Old</Name></form1>");
    auto outcome = fields_to_datasets(
        document, nullptr,
        entries({Text{"Ada"}}, {Check{true}}, {Check{false}}, {Radio{"B"}}, {Text{"03/07/2024"}}),
        std::nullopt);
    ASSERT_TRUE(outcome) << outcome.error().message();
    EXPECT_TRUE(outcome->written);
    EXPECT_TRUE(outcome->warnings.empty());
    // Agree has no items and stores the default "1", Opt stores its off item "No", and state B of
    // Size is stored as its TSOn value "2".
    EXPECT_EQ(stored_data(document), "Name=Ada;Agree=1;Opt=No;Size=2;When=2024-03-07;");

    // The entries passed in hold empty values, as only their kind matters here. Size comes back as
    // "2", not as the state name "B" that went in.
    const auto values = data_values_for_fields(
        document, nullptr, entries({Text{}}, {Check{}}, {Check{}}, {Radio{}}, {Text{}}));
    EXPECT_EQ(values, (std::vector<std::pair<std::string, XfaFieldValue>>{
                          {"form1.Name", {Text{"Ada"}}},
                          {"form1.Agree", {Check{true}}},
                          {"form1.Opt", {Check{false}}},
                          {"form1.Size", {Radio{"2"}}},
                          {"form1.When", {Text{"03/07/2024"}}}}));

    // Nothing selected, an off check box, a date that does not fit the picture.
    auto second = fields_to_datasets(
        document, nullptr,
        entries({Text{"  "}}, {Check{false}}, {Check{true}}, {Radio{"Off"}}, {Text{"3/7/2024"}}),
        outcome->datasets_ref);
    ASSERT_TRUE(second && second->written);
    // The reference from the first store is passed into the second and must come back the same.
    EXPECT_EQ(second->datasets_ref, outcome->datasets_ref);
    // The date keeps its typed form, since "3/7/2024" lacks the two-digit month that "mm/dd/yyyy"
    // asks for. "Off" is stored as an empty Size.
    EXPECT_EQ(stored_data(document), "Name=  ;Agree=;Opt=Yes;Size=;When=3/7/2024;");
    const auto blanks = data_values_for_fields(
        document, nullptr, entries({Text{}}, {Check{}}, {Check{}}, {Radio{}}, {Text{}}));
    // All five pairs are there although some values are blank, because their nodes exist.
    ASSERT_EQ(blanks.size(), 5u);
    // Text keeps its blanks, whereas a blank radio value becomes no selection.
    EXPECT_EQ(blanks[0].second, XfaFieldValue{Text{"  "}});
    EXPECT_EQ(blanks[3].second, XfaFieldValue{Radio{std::nullopt}});
    EXPECT_EQ(blanks[4].second, XfaFieldValue{Text{"3/7/2024"}});
}

TEST(FieldsToDatasets, ReadsTheFieldDictionariesAsStored) {
    cos::Document document = bound_form("");
    // TSSom of object 14 is a name and not a string, so the entry's full name is used.
    EXPECT_EQ(som_name_of_field(document, {"Plain.Full", {Text{}}, 14, 0}), "Plain.Full");
    EXPECT_EQ(som_name_of_field(document, {"x", {Text{}}, 5, 0}), "form1[0].Name[0]");
    EXPECT_EQ(date_picture_of_field(document, 11, 0), "mm/dd/yyyy");
    // Object 15 calls the format function with single quotes, and object 5 has no actions; neither
    // gives a picture.
    EXPECT_EQ(date_picture_of_field(document, 15, 0), std::nullopt);
    EXPECT_EQ(date_picture_of_field(document, 5, 0), std::nullopt);
    const CheckValues plain = check_values_of_field(document, 6, 0);
    EXPECT_EQ(plain.on, "1");
    EXPECT_EQ(plain.off, "");
    const CheckValues items = check_values_of_field(document, 7, 0);
    EXPECT_EQ(items.on, "Yes");
    EXPECT_EQ(items.off, "No");

    // A radio button without TSOn stands for its on-state.
    cos::Document no_on = xfa_form(
        "<form1/>", {{8, "<< /Kids [9 0 R] >>"}, {9, "<< /AP << /N << /B << >> >> >> >>"}});
    // The widget has the state B and no TSOn, so "B" itself goes into the data.
    auto outcome =
        fields_to_datasets(no_on, nullptr, {{"form1.Size", {Radio{"B"}}, 8, 0}}, std::nullopt);
    ASSERT_TRUE(outcome && outcome->written);
    EXPECT_EQ(stored_data(no_on), "Size=B;");

    // A name with no path steps is not written.
    auto nothing = fields_to_datasets(no_on, nullptr, {{"", {Text{"x"}}, 99, 0}}, std::nullopt);
    // An empty batch counts as success, but with nothing written.
    ASSERT_TRUE(nothing);
    EXPECT_FALSE(nothing->written);
}

// Covers lists, plain text and a missing node. value() throws when the packet cannot be parsed, so
// broken test data fails the test at once.
TEST(DataValueAtPath, ReadsValueListsAsLines) {
    auto data_of = [](std::string_view inner) {
        return parse_xfa_datasets(new_datasets_packet(inner)).value();
    };
    const std::vector<SomSegment> path{{"n", 0}};
    // Each text is trimmed and the empty value leaves no blank line.
    EXPECT_EQ(
        data_value_at_path(data_of("<n><value> a </value><value/><value>b</value></n>"), path),
        "a\nb");
    // A single blank value still makes the node a list, so the result is empty rather than one
    // space.
    EXPECT_EQ(data_value_at_path(data_of("<n><value> </value></n>"), path), "");
    // One child of another name is enough to make this no list; the node's text then includes that
    // of its children, "t", "a" and "b".
    EXPECT_EQ(data_value_at_path(data_of("<n>t<value>a</value><other>b</other></n>"), path), "tab");
    // Text outside a list is not trimmed.
    EXPECT_EQ(data_value_at_path(data_of("<n> x </n>"), path), " x ");
    // The index counts from 0, so 1 asks for a second node that is not there, which gives no value
    // instead of an empty one.
    EXPECT_EQ(data_value_at_path(data_of("<n/>"), {{"n", 1}}), std::nullopt);
    std::string many;
    for (int i = 0; i < 1001; ++i) many += "<value>" + std::to_string(i) + "</value>";
    const std::optional<std::string> lines =
        data_value_at_path(data_of("<n>" + many + "</n>"), path);
    ASSERT_TRUE(lines);
    // Of 1001 values the first 1000, numbered 0 to 999, are kept, and 1000 lines have 999 breaks
    // between them.
    EXPECT_EQ(std::ranges::count(*lines, '\n'), 999);
    EXPECT_TRUE(lines->ends_with("\n999"));
}

}  // namespace
}  // namespace ts::xfa
