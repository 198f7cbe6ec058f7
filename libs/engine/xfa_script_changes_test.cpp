/*
 * Applies value changes through a ScriptRunContext on a small laid-out form, without running any
 * script. The tests look at the queues and counts first, then flush and compare the AcroForm
 * fields with the XFA data, since a change has to reach both. Each case and test builds its own
 * form, so no change carries over to the next.
 */
#include "engine/xfa_script_changes.hpp"

#include <gtest/gtest.h>

#include "engine/testing/xfa_forms.hpp"
#include "forms/field_tree.hpp"
#include "xfa/form_access.hpp"

namespace ts::engine {
namespace {

using testing::laid_out_form;
using testing::text_field;

// One field for each way a value is taken: a check box that starts off, one that starts on, a
// group of two buttons, a multi-select list and a single-choice list. In XFA a check button's
// first item is its on value and the second its off value, here "1" and "0".
constexpr std::string_view kKinds =
    "<field name=\"Ck\" w=\"20pt\" h=\"20pt\"><ui><checkButton/></ui><items><text>1</text>"
    "<text>0</text></items></field>"
    "<field name=\"On\" w=\"20pt\" h=\"20pt\"><ui><checkButton/></ui><items><text>1</text>"
    "<text>0</text></items></field>"
    "<exclGroup name=\"Grp\" layout=\"tb\"><field name=\"r1\" w=\"20pt\" h=\"20pt\"><ui>"
    "<checkButton/></ui><items><text>a</text></items></field><field name=\"r2\" w=\"20pt\" "
    "h=\"20pt\"><ui><checkButton/></ui><items><text>b</text></items></field></exclGroup>"
    "<field name=\"Multi\" w=\"100pt\" h=\"40pt\"><ui><choiceList open=\"multiSelect\"/></ui>"
    "<items><text>a</text><text>b</text><text>c</text></items></field>"
    "<field name=\"Single\" w=\"100pt\" h=\"20pt\"><ui><choiceList/></ui><items><text>a</text>"
    "<text>b</text></items></field>";

// The cases depend on these starting values: one that set a value already held would queue nothing
// and fail the check for one pending field.
constexpr std::string_view kKindsData =
    "<form1><Ck>0</Ck><On>1</On><Grp>a</Grp><Multi>a</Multi><Single>b</Single><T>t</T></form1>";
// The context needs a limit, but it is tested when a script run is admitted, which doesn't happen
// here.
constexpr std::chrono::milliseconds kChangesLimit{3000};

// The document has to be declared before form_template, which is read from it during construction.
// The context works on these members directly, so the form must outlive it.
struct ChangedForm {
    ChangedForm()
        : document(laid_out_form(std::string(kKinds) + text_field("T"), kKindsData)),
          form_template(*xfa::read_xfa_template(document)) {}
    cos::Document document;
    xfa::XfaTemplate form_template;
    FormScriptState state;
};

// A missing field gives a marker text, because an empty list is a real result: it is what a
// cleared check box holds.
std::vector<std::string> changed_values_of(const cos::Document& document, std::string_view name) {
    for (const forms::FormField& field : forms::read_form_fields(document).fields) {
        if (field.name == name) return field.value;
    }
    return {"(no such field)"};
}

// The two markers tell missing datasets from a missing node, and both from a node that holds empty
// text.
std::string stored_data_text(const cos::Document& document, std::string_view name) {
    const std::optional<xfa::XfaDataNode> data = xfa::read_xfa_datasets(document);
    if (!data) return "(no data)";
    return xfa::data_text_at_path(*data, {{"form1", 0}, {std::string(name), 0}})
        .value_or("(no node)");
}

TEST(ScriptValueChanges, EachKindTakesTheValueItsOwnWay) {
    struct Case {
        std::string field;
        std::string value;
        std::vector<std::string> values;
        std::string data;
    };
    // "On" starts at 1, and "off" is not an on value, so the field is emptied and its data becomes
    // "". The same line feed splits "a\nb" into two choices for Multi but stays inside the single
    // value of T.
    const Case cases[] = {
        {"Ck", " 1 ", {"1"}, "1"},
        {"Ck", "1", {"1"}, "1"},
        {"On", "off", {}, ""},
        {"Grp", " b ", {"b"}, "b"},
        {"Grp", "   ", {}, ""},
        {"Multi", "a\nb", {"a", "b"}, "a\nb"},
        {"T", "two\nlines", {"two\nlines"}, "two\nlines"},
        {"T", "new", {"new"}, "new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field + " = " + c.value);
        ChangedForm form;
        {
            // The context ends with this block, so the checks after it see only what the flush
            // wrote into the document.
            ScriptRunContext context(form.document, form.form_template, form.state, kChangesLimit);
            apply_value_change(context, "form1[0]." + c.field + "[0]", c.value);
            // The field and its data node both change, yet the call counts as one value.
            EXPECT_EQ(context.counts.values, 1u);
            ASSERT_EQ(context.pending_values.size(), 1u);
            EXPECT_EQ(context.pending_values.begin()->second, c.values);
            const std::optional<std::string> failed = flush_script_changes(context);
            ASSERT_FALSE(failed) << *failed;
            EXPECT_TRUE(context.pending_data.empty());
            EXPECT_TRUE(context.pending_values.empty());
        }
        EXPECT_EQ(changed_values_of(form.document, c.field), c.values);
        EXPECT_EQ(stored_data_text(form.document, c.field), c.data);
    }
}

// T holds "t" and Grp holds "a" in the field and in the data alike, so both comparisons in
// apply_value_change find no difference.
TEST(ScriptValueChanges, AValueAlreadyHeldChangesAndCountsNothing) {
    ChangedForm form;
    ScriptRunContext context(form.document, form.form_template, form.state, kChangesLimit);
    apply_value_change(context, "form1[0].T[0]", "t");
    apply_value_change(context, "form1[0].Grp[0]", "a");
    EXPECT_TRUE(context.pending_values.empty());
    EXPECT_TRUE(context.pending_data.empty());
    EXPECT_EQ(context.counts, ScriptChangeCounts{});
}

TEST(ScriptValueChanges, TheLastChangeOfAFieldWinsAndOneWriteCarriesAll) {
    ChangedForm form;
    ScriptRunContext context(form.document, form.form_template, form.state, kChangesLimit);
    apply_value_change(context, "form1[0].T[0]", "first");
    apply_value_change(context, "form1[0].T[0]", "second");
    apply_value_change(context, "form1[0].Ck[0]", "1");
    // Pending values are kept by field name, so "second" has replaced "first"; the data queue
    // keeps both and the one for Ck, which makes three.
    EXPECT_EQ(context.pending_values.at("T"), std::vector<std::string>{"second"});
    EXPECT_EQ(context.pending_data.size(), 3u);
    EXPECT_EQ(context.counts.values, 3u);
    // The cached data already shows the changes, for later runs.
    EXPECT_EQ(xfa::data_text_at_path(*context.data, {{"form1", 0}, {"T", 0}}), "second");
    ASSERT_FALSE(flush_script_changes(context));
    ASSERT_TRUE(form.state.data_write_memo);
    EXPECT_EQ(changed_values_of(form.document, "T"), std::vector<std::string>{"second"});
    EXPECT_EQ(stored_data_text(form.document, "T"), "second");
    EXPECT_EQ(changed_values_of(form.document, "Ck"), std::vector<std::string>{"1"});
    // The next write replaces the stream the first one made.
    const cos::Reference first = *form.state.data_write_memo;
    apply_value_change(context, "form1[0].T[0]", "third");
    ASSERT_FALSE(flush_script_changes(context));
    // The same reference after the second flush shows that the stream was replaced in place.
    EXPECT_EQ(form.state.data_write_memo, first);
    EXPECT_EQ(stored_data_text(form.document, "T"), "third");
}

TEST(ScriptValueChanges, LogLinesStopAtTheirCap) {
    ChangedForm form;
    ScriptRunContext context(form.document, form.form_template, form.state, kChangesLimit);
    // One line below the cap leaves room for a single line: "last" goes in, and the other two are
    // only counted.
    append_log_lines(context, std::vector<std::string>(kMaxScriptLogLines - 1, "line"));
    append_log_lines(context, {"last", "dropped", "dropped too"});
    EXPECT_EQ(form.state.output.console_lines.size(), kMaxScriptLogLines);
    EXPECT_EQ(form.state.output.console_lines.back(), "last");
    EXPECT_EQ(context.left_out, 2u);
}

}  // namespace
}  // namespace ts::engine
