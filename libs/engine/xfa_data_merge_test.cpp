/*
 * Tests the merge on small forms built in memory: the option lookup, the copy into the fields, the
 * whole merge with and without a script session, and the count of differing fields that removing
 * the XFA reports. Most cases share one form that has every kind of field, and vary only the data
 * packet. A further form with a calculate script covers the scripted path. Results are read back
 * from the document's fields and from the messages left in the edit context.
 */
#include "engine/xfa_data_merge.hpp"

#include <gtest/gtest.h>

#include "engine/testing/xfa_forms.hpp"
#include "engine/xfa_edits.hpp"
#include "forms/field_tree.hpp"
#include "xfa/data_changes.hpp"
#include "xfa/form_access.hpp"

namespace ts::engine {
namespace {

using testing::bound_field;
using testing::static_xfa_form;

// Both states share the empty appearance in object 30, since only the value matters here. The
// tests send 1 and 0 as the data for this box.
constexpr std::string_view kMergeCheckAppearance =
    "/AP << /N << /Yes 30 0 R /Off 30 0 R >> >> /TSItems [(1) (0)]";
const std::string kMergeAppearanceStream =
    xfa::testing::stream_body("/Type /XObject /Subtype /Form /BBox [0 0 1 1]", "");

// An unknown name records a failure and still returns an empty list, so a check that expects no
// value can't pass by a misspelt name.
std::vector<std::string> merged_values_of(const cos::Document& document, std::string_view name) {
    for (const forms::FormField& field : forms::read_form_fields(document).fields) {
        if (field.name == name) return field.value;
    }
    ADD_FAILURE() << "no field " << name;
    return {};
}

// Every kind of field: Name, Same, Colours (multi-select), Pick (list),
// Agree (check box), Size (radio group with widgets 20, 21), Go (button).
std::map<std::uint32_t, std::string> every_kind_of_field() {
    // The keys are object numbers: 20 and 21 are the widgets of radio group 10, and 30 is the
    // appearance they share with the check box. In /Ff, 2097152 marks a multi-select choice, 32768
    // a radio group and 65536 a push button. Colours starts as b, Size as S, and Pick has no
    // value.
    return {
        {5, bound_field("Name", "/FT /Tx /V (Old)")},
        {6, bound_field("Same", "/FT /Tx /V (kept)")},
        {7,
         bound_field("Colours",
                     "/FT /Ch /Ff 2097152 /Opt [[(r) (Red)] [(g) (Green)] [(b) (Blue)]] /V (b)")},
        {8, bound_field("Pick", "/FT /Ch /Opt [[(r) (Red)] [(g) (Green)]]")},
        {9,
         bound_field("Agree", "/FT /Btn /V /Off /AS /Off " + std::string(kMergeCheckAppearance))},
        {10,
         "<< /T (Size) /TSSom (form1[0].Size[0]) /FT /Btn /Ff 32768 /V /S /Kids [20 0 R 21 0 R] "
         ">>"},
        {20,
         "<< /Type /Annot /Subtype /Widget /Parent 10 0 R /Rect [0 0 9 9] /P 3 0 R /AS /S /AP "
         "<< /N << /S 30 0 R /Off 30 0 R >> >> >>"},
        {21,
         "<< /Type /Annot /Subtype /Widget /Parent 10 0 R /Rect [0 20 9 29] /P 3 0 R /AS /Off "
         "/AP << /N << /L 30 0 R /Off 30 0 R >> >> >>"},
        {11, bound_field("Go", "/FT /Btn /Ff 65536")},
        {30, kMergeAppearanceStream},
    };
}

TEST(FindNamedEntry, MapsDisplayTextsToExportValues) {
    // The third option's export value equals the first one's label, which makes the search order
    // visible.
    const std::vector<forms::FieldOption> options = {{"r", "Red"}, {"g", "Green"}, {"Red", "x"}};
    // "Red" stops at the first option's label and gives r, while "x" reaches the third option and
    // gives its export value Red. "red" and " Red" match nothing, as neither case nor white space
    // is adjusted, and come back unchanged.
    const struct {
        const char* text;
        const char* answer;
    } cases[] = {{"Red", "r"},   {"g", "g"}, {"Green", "g"},  {"x", "Red"},
                 {"red", "red"}, {"", ""},   {" Red", " Red"}};
    for (const auto& c : cases) EXPECT_EQ(find_named_entry(options, c.text), c.answer) << c.text;
    EXPECT_EQ(find_named_entry({}, "Red"), "Red");
}

TEST(CopyXfaDataToFields, SetsEachFieldTheDataChangesAndNoOther) {
    // Same already holds its data value and Go is a button, so neither may appear among the
    // changed names. The other five differ from their data.
    cos::Document document = static_xfa_form(
        "<form1><Name>Ada</Name><Same>kept</Same><Colours>Red\n\n Green \n</Colours>"
        "<Pick> Green </Pick><Agree>1</Agree><Size></Size><Go>x</Go></form1>",
        every_kind_of_field());
    EXPECT_EQ(copy_xfa_data_to_fields(document),
              (std::vector<std::string>{"Name", "Colours", "Pick", "Agree", "Size"}));
    EXPECT_EQ(merged_values_of(document, "Name"), std::vector<std::string>{"Ada"});
    EXPECT_EQ(merged_values_of(document, "Same"), std::vector<std::string>{"kept"});
    // The old choice b is replaced, not added to; the blank line between the two names yields no
    // entry.
    EXPECT_EQ(merged_values_of(document, "Colours"), (std::vector<std::string>{"r", "g"}));
    EXPECT_EQ(merged_values_of(document, "Pick"), std::vector<std::string>{"g"});
    // Asks only that the box holds some value, not which one.
    EXPECT_FALSE(merged_values_of(document, "Agree").empty());
    // The empty Size element clears the group, which held S.
    EXPECT_TRUE(merged_values_of(document, "Size").empty());
    // Copying again finds every field in step.
    EXPECT_TRUE(copy_xfa_data_to_fields(document).empty());
}

// The default context has no script session, so the merge skips the layout and goes straight to
// the copy. The cases separate an import, which empties unbound fields, from a merge that is not
// one.
TEST(MergeFormData, AnImportWithoutTemplateEmptiesWhatTheDataDoesNotBind) {
    struct Case {
        const char* name;
        const char* data;
        bool imported;
        std::vector<std::string> log;
        std::vector<std::string> name_value;
        std::vector<std::string> same_value;
    };
    // In the second case Name already holds Old, so nothing is copied and no count is logged, yet
    // Same is still emptied because the data has no entry for it.
    const Case cases[] = {
        {"new text, rest unbound",
         "<form1><Name>Ada</Name></form1>",
         true,
         {"1 field value(s) taken from the imported data"},
         {"Ada"},
         {}},
        {"same text", "<form1><Name>Old</Name></form1>", true, {}, {"Old"}, {}},
        {"a picture's merge empties nothing",
         "<form1><Name>Ada</Name></form1>",
         false,
         {"1 field value(s) taken from the imported data"},
         {"Ada"},
         {"kept"}},
    };
    for (const Case& c : cases) {
        cos::Document document = static_xfa_form(c.data, every_kind_of_field());
        EditContext context;
        merge_form_data(document, context, c.imported);
        EXPECT_EQ(context.script_requests.console_lines, c.log) << c.name;
        // The streamed text is evaluated only when the check fails, so front() is not reached on
        // an empty list.
        EXPECT_TRUE(context.script_requests.errors.empty())
            << c.name << ": " << context.script_requests.errors.front();
        EXPECT_EQ(merged_values_of(document, "Name"), c.name_value) << c.name;
        EXPECT_EQ(merged_values_of(document, "Same"), c.same_value) << c.name;
        if (c.imported) {
            EXPECT_TRUE(merged_values_of(document, "Colours").empty()) << c.name;
            EXPECT_TRUE(merged_values_of(document, "Size").empty()) << c.name;
        } else {
            // Without an import the unbound group keeps its selection.
            EXPECT_EQ(merged_values_of(document, "Size"), std::vector<std::string>{"S"}) << c.name;
        }
    }

    // A radio group that must keep a selection stays as it was, with a note.
    std::map<std::uint32_t, std::string> fields = every_kind_of_field();
    // 49152 is 32768 plus 16384, the flag that forbids switching the selected button off. The
    // replaced text "/Ff 32768" is 9 characters long.
    fields[10].replace(fields[10].find("/Ff 32768"), 9, "/Ff 49152");
    cos::Document document = static_xfa_form("<form1><Name>Ada</Name></form1>", fields);
    EditContext context;
    merge_form_data(document, context, true);
    // The whole list is compared, so the refusal must be the only message.
    EXPECT_EQ(context.script_requests.errors,
              std::vector<std::string>{
                  "Size: not emptied by the import: Size must keep one option selected"});
    EXPECT_EQ(merged_values_of(document, "Size"), std::vector<std::string>{"S"});
    // Colours is emptied although Size was refused: one failure does not end the pass.
    EXPECT_TRUE(merged_values_of(document, "Colours").empty());
}

TEST(MergeFormData, AnImportIntoAScriptedFormRunsItsCalculationsWhereAllowed) {
    // The script adds two raw values that are text, so with A at 7 the result is the joined "77",
    // not 14.
    const std::string fields =
        testing::text_field("A") +
        testing::text_field("Twice",
                            "<calculate><script contentType=\"application/x-javascript\">"
                            "xfa.form.form1.A.rawValue + xfa.form.form1.A.rawValue"
                            "</script></calculate>");
    struct Case {
        bool imported;
        bool scripts;
        std::vector<std::string> twice;
    };
    // Twice is filled only when the merge is an import and scripts are allowed. Dropping either
    // condition leaves it empty.
    const Case cases[] = {
        {true, true, {"77"}},
        {true, false, {}},
        {false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("imported {} scripts {}", c.imported, c.scripts));
        // The form starts with no data, so a 7 found later can only come from the packet written
        // below.
        cos::Document document = testing::laid_out_form(fields, "<form1/>");
        EditContext context;
        // Holding a template here is what sends the merge down the path that lays the form out
        // again.
        context.script_session =
            std::make_shared<const XfaTemplate>(*xfa::read_xfa_template(document));
        context.scripts_allowed = c.scripts;
        // The new data as the import leaves it in the datasets packet.
        ASSERT_TRUE(xfa::write_changes_to_datasets(
            document, {xfa::DataSetValue{{{"form1", 0}, {"A", 0}}, "7"}}, std::nullopt));
        merge_form_data(document, context, c.imported);
        EXPECT_TRUE(context.script_requests.errors.empty())
            << context.script_requests.errors.front();
        // A takes its data in all three cases, because the copy does not depend on whether scripts
        // may run.
        EXPECT_EQ(merged_values_of(document, "A"), std::vector<std::string>{"7"});
        EXPECT_EQ(merged_values_of(document, "Twice"), c.twice);
    }
}

TEST(RemoveXfaWithReport, CountsFieldsWhoseValueDiffersFromTheData) {
    struct Case {
        const char* data;
        bool counted;
    };
    // The form holds Old in Name, nothing in Agree and S in Size. Blank text for Name is not
    // counted, as the data then says nothing, but an empty Size is, since a radio value has no
    // such exception. The button's data is ignored.
    const Case cases[] = {
        {"<form1><Name>Old</Name></form1>", false}, {"<form1><Name>Ada</Name></form1>", true},
        {"<form1><Name>   </Name></form1>", false}, {"<form1><Agree>1</Agree></form1>", true},
        {"<form1><Agree>0</Agree></form1>", false}, {"<form1><Size>S</Size></form1>", false},
        {"<form1><Size></Size></form1>", true},     {"<form1><Size>L</Size></form1>", true},
        {"<form1><Go>x</Go></form1>", false},
    };
    const std::string counted_line =
        "1 field(s) held a value other than the form's XFA data (data Tessolan could not read "
        "into them); the data's version is gone";
    for (const Case& c : cases) {
        cos::Document document = static_xfa_form(c.data, every_kind_of_field());
        EditContext context;
        ASSERT_TRUE(remove_xfa_with_report(document, context)) << c.data;
        EXPECT_FALSE(xfa::xfa_form_flags(document).has_value()) << c.data;
        // Guards the back() call below, which needs at least one line.
        ASSERT_FALSE(context.xfa_removed.empty()) << c.data;
        // The count is appended after the removal's own lines, so it must come last; the check
        // below makes sure it appears once or not at all.
        EXPECT_EQ(context.xfa_removed.back() == counted_line, c.counted) << c.data;
        EXPECT_EQ(std::ranges::count(context.xfa_removed, counted_line), c.counted ? 1 : 0);
    }
}

}  // namespace
}  // namespace ts::engine
