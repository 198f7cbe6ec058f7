/*
 * Runs field imports against one small form and reads the form back to see what was stored. Some
 * tests hand records straight to apply_imported_fields; others start from file text and look at
 * field T, the summary or the error. Each table row opens a fresh document, so no value leaks from
 * one case into the next.
 */
#include "xfdf/field_import.hpp"

#include <gtest/gtest.h>

#include "forms/field_tree.hpp"
#include "forms/testing/page_form.hpp"

namespace ts::xfdf {
namespace {

using forms::testing::merged_widget;

// Text T, check box C, radio group R (Red, Blue), single-select list L and
// multi-select list ML with options a, b, c, read-only multi-line text RO,
// push button P.
cos::Document form() {
    forms::testing::PageForm form;
    form.fields = "10 0 R 12 0 R 13 0 R 17 0 R 18 0 R 19 0 R 20 0 R";
    // The radio group, object 13, is a field without a widget of its own; its two buttons, 14 and
    // 15, are listed here instead.
    form.annots = "10 0 R 12 0 R 14 0 R 15 0 R 17 0 R 18 0 R 19 0 R 20 0 R";
    // The options "a, c" of L and "b, c" of ML contain the separator used for joined choices.
    // Flags 4097 on RO are 4096 for multi-line plus 1 for read-only.
    form.objects = {
        {10, merged_widget("T", "10 170 110 190", "/FT /Tx")},
        {12, merged_widget("C", "10 130 30 150",
                           "/FT /Btn /V /Off /AS /Off /AP << /N << /Yes 40 0 R >> >>")},
        {13, "<< /FT /Btn /Ff 32768 /T (R) /Opt [(Red) (Blue)] /Kids [14 0 R 15 0 R] >>"},
        {14,
         "<< /Type /Annot /Subtype /Widget /Parent 13 0 R /P 3 0 R /Rect [40 130 60 150] "
         "/AS /Off /AP << /N << /0 40 0 R >> >> >>"},
        {15,
         "<< /Type /Annot /Subtype /Widget /Parent 13 0 R /P 3 0 R /Rect [70 130 90 150] "
         "/AS /Off /AP << /N << /1 40 0 R >> >> >>"},
        {17, merged_widget("L", "10 20 110 70", "/FT /Ch /Opt [(a) (b) (c) (a, c)]")},
        {18, merged_widget("RO", "120 170 190 190", "/FT /Tx /Ff 4097 /V (keep)")},
        {19, merged_widget("ML", "120 20 190 70", "/FT /Ch /Ff 2097152 /Opt [(a) (b) (c) (b, c)]")},
        {20, merged_widget("P", "120 100 190 120", "/FT /Btn /Ff 65536")},
        {40, "<< /Type /XObject /Subtype /Form /BBox [0 0 20 20] /Length 0 >>"},
    };
    return form.open();
}

std::vector<std::string> value_of(const cos::Document& document, std::string_view name) {
    // Reads the form again on each call, so it sees what the import stored.
    for (const forms::FormField& field : forms::read_form_fields(document).fields) {
        if (field.name == name) return field.value;
    }
    ADD_FAILURE() << "no field " << name;
    return {};
}

using Values = std::vector<std::string>;

TEST(ApplyImportedFields, ValuesFollowTheFieldsKind) {
    struct Case {
        std::string field;
        Values given;
        Values stored;
    };
    const std::vector<Case> cases = {
        {"T", {"first", "second"}, {"first"}},
        {"C", {"Yes"}, {"Yes"}},
        {"C", {"off"}, {"Yes"}},
        {"C", {"Off"}, {}},
        {"C", {""}, {}},
        {"C", {}, {}},
        {"R", {"Off"}, {}},
        {"ML", {"a, c"}, {"a", "c"}},
        {"ML", {"a"}, {"a"}},
        {"ML", {"a, , c"}, {"a", "c"}},
        {"ML", {"b, c"}, {"b, c"}},  // an export value is never split
        {"ML", {"a", "", "b"}, {"a", "b"}},
        {"L", {"a, c"}, {"a, c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field + " " + (c.given.empty() ? "<none>" : c.given.front()));
        cos::Document document = form();
        ImportSummary summary;
        // The form starts with nothing chosen, so without a value set first these cases would pass
        // even if the import did nothing.
        if (c.stored.empty()) {  // turning off must undo a value set before
            apply_imported_fields(document, {{"C", {"Yes"}}, {"R", {"Red"}}}, summary);
            ASSERT_FALSE(value_of(document, c.field).empty());
        }
        apply_imported_fields(document, {{c.field, c.given}}, summary);
        EXPECT_TRUE(summary.skipped_fields.empty());
        EXPECT_EQ(value_of(document, c.field), c.stored);
    }
}

TEST(ApplyImportedFields, ReadOnlyFieldIsFilledAndLockedAgainWithItsOtherFlags) {
    cos::Document document = form();
    ImportSummary summary;
    apply_imported_fields(document, {{"RO", {"new"}}}, summary);
    EXPECT_EQ(summary.fields, 1u);
    EXPECT_EQ(value_of(document, "RO"), Values{"new"});
    // Object 18 is RO; both of its flag bits must survive the fill.
    EXPECT_EQ(cos::dict_get_int(*cos::get_object(document, 18)->as_dict(), "Ff"), 4097);
}

TEST(ApplyImportedFields, RefusalsAreListedUnknownNamesAndButtonsAreNot) {
    cos::Document document = form();
    ImportSummary summary;
    apply_imported_fields(
        document, {{"nothing", {"x"}}, {"P", {"x"}}, {"R", {"Green"}}, {"T", {"a"}}, {"T", {"b"}}},
        summary);
    // R has no option Green, so it is listed. P is a known field whose kind takes no value, and no
    // field is called "nothing": neither shows up in the summary.
    EXPECT_EQ(summary.skipped_fields, Values{"R"});
    // Both records for T count, and the later one wins.
    EXPECT_EQ(summary.fields, 2u);
    EXPECT_EQ(value_of(document, "T"), Values{"b"});
}

TEST(ImportXmlOrTextFormData, FilesOfEachKind) {
    struct Case {
        std::string_view text;
        Values t;  // the value of T afterwards; {"refused"}: NotFormData
    };
    // Blank lines are skipped in comma-separated text, but in tab-separated text an empty second
    // line is the line of values and gives T an empty one. With a single name, a second line
    // holding bare commas becomes its value whole, quotes included.
    const std::vector<Case> cases = {
        {"\xEF\xBB\xBF <any><T>Rome</T><skip><T>no</T></skip></any>", {"Rome"}},
        {R"(<r xmlns:x="u"><q x:original="T">orig</q></r>)", {"orig"}},
        {"\nT,C\n\nhere,Yes\nlater,Off\n", {"here"}},
        {"T,C\r\n\"a,\nb \"\"q\"\"\",Yes", {"a,\nb \"q\""}},
        {"T\nx,y,\"z\"", {"x,y,\"z\""}},
        {"T,C\n\n", {"refused"}},
        {"T\tC\nx\tYes\nignored\t", {"x"}},
        {"T\tC\n\nx", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        cos::Document document = form();
        const auto summary = import_xml_or_text_form_data(document, c.text);
        if (c.t == Values{"refused"}) {
            EXPECT_EQ(summary.error(), FormDataError::NotFormData{});
            continue;
        }
        ASSERT_TRUE(summary);
        EXPECT_EQ(value_of(document, "T"), c.t);
    }
}

TEST(ImportXmlOrTextFormData, RefusalsAndEmptySummaries) {
    cos::Document document = form();
    const FormDataError not_form_data = FormDataError::NotFormData{};
    for (const std::string_view one_line : {"T,C", "T\tC", ""}) {
        // The empty text is read as one blank comma-separated row, so it too lacks a line of
        // values.
        EXPECT_EQ(import_xml_or_text_form_data(document, one_line).error(), not_form_data);
    }
    // Index 1 is Unreadable, the second alternative of the error's variant.
    EXPECT_EQ(import_xml_or_text_form_data(document, "<a><b></a>").error().index(), 1u);
    // A readable file whose names the form doesn't know is no error.
    EXPECT_EQ(import_xml_or_text_form_data(document, "none\nx"), ImportSummary{});
}

TEST(ReadTabSeparatedFormData, CellsPairUpToTheShorterLine) {
    const auto fields = read_tab_separated_form_data("a\t\tb\t\r\n1\t2\n");
    ASSERT_TRUE(fields);
    // Once the \r is cut, the names are a, empty, b, empty against the values 1 and 2; the empty
    // name still takes its value and b gets none.
    EXPECT_EQ(*fields, (std::vector<ImportedField>{{"a", {"1"}}, {"", {"2"}}}));
    EXPECT_FALSE(read_tab_separated_form_data("only\n"));
}

}  // namespace
}  // namespace ts::xfdf
