/*
 * Each test writes a small form as PDF object text, opens it with PageForm, runs one of
 * recalculate_fields, set_field_values or run_keystroke_and_validate, and compares what comes out
 * with fixed values. Stored results are checked by reading the document again, so a value that was
 * computed but not written fails the test. Scripts are answered either by pass_through_runner or
 * by a lambda that plays the script engine and returns a chosen ScriptOutcome.
 */
#include "forms/recalculation.hpp"

#include <gtest/gtest.h>

#include "forms/field_tree.hpp"
#include "forms/field_values.hpp"
#include "forms/read_helpers.hpp"
#include "forms/testing/page_form.hpp"

namespace ts::forms {
namespace {

using testing::merged_widget;
using testing::PageForm;

// The script is pasted into a PDF literal string, so calc("custom();") yields /JS (custom();).
// Balanced parentheses may stand as they are; the longer scripts below escape theirs with a
// backslash.
std::string calc(std::string_view script) {
    return fmt::format("/AA << /C << /S /JavaScript /JS ({}) >> >>", script);
}

// Reads the fields afresh on each call and returns the first one with this name. A field without a
// value gives an empty list, so "missing" keeps an unknown name from passing as an empty field.
std::vector<std::string> value_of(const cos::Document& document, std::string_view name) {
    for (const FormField& field : read_form_fields(document).fields) {
        if (field.name == name) return field.value;
    }
    return {"missing"};
}

TEST(RecalculateFields, CalculationOrderFirstThenFieldOrder) {
    // A = B + 1, B = C + 1, C = Base + 1; /CO lists C then B, so A comes last
    // and every calculation sees the values computed before it.
    PageForm form;
    form.fields = "10 0 R 11 0 R 12 0 R 13 0 R";
    // Each field here is merged with its widget into one object, so the same references serve as
    // the field list and as the page's annotations.
    form.annots = form.fields;
    // No object 99 is defined and (x) is not a reference; the run must still succeed, so such
    // entries do not stop it. A is a calculated field that /CO does not name, so it runs after C
    // and B although it is first in field order.
    form.acroform_extra = "/CO [12 0 R 11 0 R 99 0 R (x)]";
    // B and C hold their formula between BVCALC and EVCALC inside a script that is otherwise just
    // a JavaScript comment. Base is 1, so C becomes 1 + 1 = 2 and B becomes 2 + 1 = 3; A sums B
    // alone and also ends at 3. Run in field order, A would be computed before B had a value.
    form.objects = {
        {10, merged_widget("A", "10 10 60 30",
                           "/FT /Tx " + calc("AFSimple_Calculate\\(\"SUM\", \"B\"\\);"))},
        {11, merged_widget("B", "10 40 60 60", "/FT /Tx " + calc("/** BVCALC C + 1 EVCALC **/"))},
        {12,
         merged_widget("C", "10 70 60 90", "/FT /Tx " + calc("/** BVCALC Base + 1 EVCALC **/"))},
        {13, merged_widget("Base", "10 100 60 120", "/FT /Tx /V (1)")},
    };
    cos::Document document = form.open();
    const auto count = recalculate_fields(document, pass_through_runner());
    ASSERT_TRUE(count);
    // C, B and A go from no value to a number; Base has no calculation and is not counted.
    EXPECT_EQ(*count, 3u);
    EXPECT_EQ(value_of(document, "C"), std::vector<std::string>{"2"});
    EXPECT_EQ(value_of(document, "B"), std::vector<std::string>{"3"});
    EXPECT_EQ(value_of(document, "A"), std::vector<std::string>{"3"});
    // Nothing changes the second time, so nothing is written or counted.
    EXPECT_EQ(recalculate_fields(document, pass_through_runner()), 0u);
}

TEST(RecalculateFields, KindsScriptsAndDisplayFormat) {
    PageForm form;
    form.fields = "10 0 R 11 0 R 12 0 R 13 0 R 14 0 R";
    form.annots = form.fields;
    const std::string sum = calc("AFSimple_Calculate\\(\"SUM\", \"P\"\\);");
    // Li and Co carry the same sum and differ in kind: 131072 is the /Ff bit that makes a choice
    // field a combo box. Custom has a script of no built-in form, which pass_through_runner leaves
    // without effect, so it keeps "old" and stays out of the count. Shown spells out its /AA
    // because it needs a format action beside the calculation.
    form.objects = {
        {10, merged_widget("P", "10 10 60 30", "/FT /Tx /V (1000.5)")},
        {11, merged_widget("Li", "10 40 60 60", "/FT /Ch /Opt [(a)] " + sum)},
        {12, merged_widget("Co", "10 70 60 90", "/FT /Ch /Ff 131072 " + sum)},
        {13,
         merged_widget("Custom", "70 10 120 30", "/FT /Tx /V (old) " + calc("event.value = 5;"))},
        {14, merged_widget("Shown", "70 40 190 60",
                           "/FT /Tx /AA << /C << /S /JavaScript /JS (AFSimple_Calculate\\(\"SUM\", "
                           "\"P\"\\);) >> /F << /S /JavaScript /JS (AFNumber_Format\\(2, 0, 0, 0, "
                           "\"\", true\\);) >> >>")},
    };
    cos::Document document = form.open();
    const auto count = recalculate_fields(document, pass_through_runner());
    ASSERT_TRUE(count);
    EXPECT_EQ(*count, 2u);  // the combo box and Shown; never the list box
    EXPECT_TRUE(value_of(document, "Li").empty());
    EXPECT_EQ(value_of(document, "Co"), std::vector<std::string>{"1000.5"});
    EXPECT_EQ(value_of(document, "Custom"), std::vector<std::string>{"old"});
    // /V keeps the full number while the appearance shows two decimals.
    EXPECT_EQ(value_of(document, "Shown"), std::vector<std::string>{"1000.5"});
}

TEST(RecalculateFields, ScriptRunnerChangesAndRefusals) {
    PageForm form;
    form.fields = "10 0 R 11 0 R";
    form.annots = form.fields;
    form.objects = {
        {10, merged_widget("Total", "10 10 60 30", "/FT /Tx " + calc("custom();"))},
        {11, merged_widget("Other", "10 40 60 60", "/FT /Tx")},
    };
    cos::Document document = form.open();
    int calls = 0;
    // Stands in for the script engine and checks what it is handed: the Calculate event, the
    // script text, the field, and "" as the current value because Total has no /V yet.
    const FieldScriptRunner runner = [&](FieldScriptEvent event, std::string_view script,
                                         const FormField& field, std::string_view value,
                                         std::span<const FormField>) {
        ++calls;
        EXPECT_EQ(event, FieldScriptEvent::Calculate);
        EXPECT_EQ(script, "custom();");
        EXPECT_EQ(field.name, "Total");
        EXPECT_EQ(value, "");
        // The outcome sets Total to 42 and also asks for a new value in Other. The final true
        // accepts the result; the refusing runner below passes false there.
        ScriptOutcome outcome{"42", {{"Other", std::vector<std::string>{"seen"}}}, {}, true};
        // A change naming the field itself is not applied as a value.
        outcome.changes.push_back({"Total", std::vector<std::string>{"self"}});
        return outcome;
    };
    // The count is 1 although two fields are written: the value the script gave to Other is stored
    // but not counted. Other has no script, so the runner is called once.
    ASSERT_EQ(recalculate_fields(document, runner), 1u);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(value_of(document, "Total"), std::vector<std::string>{"42"});
    EXPECT_EQ(value_of(document, "Other"), std::vector<std::string>{"seen"});

    // Offers "99" but refuses, so Total must keep 42 from the first run and nothing is counted.
    const FieldScriptRunner refusing = [](FieldScriptEvent, std::string_view, const FormField&,
                                          std::string_view, std::span<const FormField>) {
        return ScriptOutcome{"99", {}, std::nullopt, false};
    };
    EXPECT_EQ(recalculate_fields(document, refusing), 0u);
    EXPECT_EQ(value_of(document, "Total"), std::vector<std::string>{"42"});
}

TEST(SetFieldValues, FlagsDisplayAndValues) {
    PageForm form;
    form.fields = "10 0 R 11 0 R 12 0 R 13 0 R";
    form.annots = form.fields;
    form.objects = {
        {10, merged_widget("T", "10 10 60 30", "/FT /Tx /Ff 4096")},
        {11, merged_widget("C", "10 40 30 60", "/FT /Btn /V /Off")},
        {12, merged_widget("P", "10 70 60 90", "/FT /Btn /Ff 65536")},
        {13, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (H) /Rect [70 10 120 30] /F 1 >>"},
    };
    // One change, and the integer expected afterwards under `key` in the dictionary of object
    // number `object`.
    struct Case {
        FieldChange change;
        std::uint32_t object;
        std::string key;
        std::int64_t expected;
    };
    // The flag edits add bits to what is there: 4096 + 1 = 4097 and 4096 + 2 = 4098. In the
    // annotation flags 2 is Hidden, 4 is Print and 32 is NoView, so hidden gives 2 + 4 = 6 and
    // no-view gives 32 + 4 = 36. H starts with /F 1 and becomes 5, which shows that bits outside
    // the display setting survive.
    const std::vector<Case> cases = {
        {{"T", std::nullopt, std::nullopt, FlagEdit::Set}, 10, "Ff", 4097},
        {{"T", std::nullopt, std::nullopt, FlagEdit::Unchanged, FlagEdit::Set}, 10, "Ff", 4098},
        {{"T", std::nullopt, kDisplayHidden}, 10, "F", 6},
        {{"T", std::nullopt, kDisplayNoPrint}, 10, "F", 0},
        {{"T", std::nullopt, kDisplayNoView}, 10, "F", 36},
        {{"H", std::nullopt, kDisplayVisible}, 13, "F", 5},
        // Buttons take flags and display, never values.
        {{"P", std::vector<std::string>{"x"}, kDisplayHidden, FlagEdit::Set}, 12, "Ff", 65537},
        {{"P", std::vector<std::string>{"x"}, kDisplayHidden}, 12, "F", 6},
    };
    for (const Case& c : cases) {
        // A fresh document for each case keeps one edit from adding to the next; both cases on T's
        // /Ff start from 4096.
        cos::Document document = form.open();
        // No field is called Nobody, and the call must succeed all the same.
        const FieldChange changes[] = {c.change, {"Nobody", std::vector<std::string>{"x"}}};
        ASSERT_TRUE(set_field_values(document, changes, std::nullopt));
        const cos::SharedObject object = cos::get_object(document, c.object);
        EXPECT_EQ(cos::dict_get_int(*dictionary_of(*object), c.key), c.expected)
            << c.change.name << " " << c.key;
    }

    cos::Document document = form.open();
    // The source field keeps its value but still takes its flag change.
    const FieldChange changes[] = {
        {"C", std::vector<std::string>{"anything"}},
        {"T", std::vector<std::string>{"typed"}, std::nullopt, FlagEdit::Set},
    };
    // "T" is passed as the source field, so "typed" is not stored while its /Ff still goes from
    // 4096 to 4097. C is a check box that was /Off; the text "anything" switches it on and it
    // reads back as "Yes".
    ASSERT_TRUE(set_field_values(document, changes, "T"));
    EXPECT_EQ(value_of(document, "C"), std::vector<std::string>{"Yes"});
    EXPECT_TRUE(value_of(document, "T").empty());
    EXPECT_EQ(cos::dict_get_int(*dictionary_of(*cos::get_object(document, 10)), "Ff"), 4097);
}

TEST(RunKeystrokeAndValidate, RewritesAndRefusals) {
    PageForm form;
    form.fields = "10 0 R";
    form.annots = form.fields;
    form.objects = {{10, merged_widget("Total", "10 10 60 30",
                                       "/FT /Tx /AA << /K << /S /JavaScript /JS (k();) >> /V << "
                                       "/S /JavaScript /JS (v();) >> >>")}};
    cos::Document document = form.open();
    const FormField field = read_form_fields(document).fields.front();
    std::vector<std::string> seen;
    // Logs each text it receives before answering, so seen.size() includes the current call.
    // Keystroke is accepted each time and rewrites the text to "upper"; validation is accepted
    // while fewer than three texts are logged.
    const FieldScriptRunner runner = [&](FieldScriptEvent event, std::string_view, const FormField&,
                                         std::string_view value, std::span<const FormField>) {
        seen.emplace_back(value);
        if (event == FieldScriptEvent::Keystroke) return ScriptOutcome{"upper", {}, {}, true};
        return ScriptOutcome{std::string(value), {}, {}, seen.size() < 3};
    };
    EXPECT_EQ(run_keystroke_and_validate(document, field, "lower", runner), "upper");
    // Validation receives the text as the keystroke script rewrote it, not as it was typed.
    EXPECT_EQ(seen, (std::vector<std::string>{"lower", "upper"}));
    // The log now holds three entries. The next keystroke call makes it four and passes, then the
    // validate call makes it five and refuses, which must surface as an error that names the
    // field.
    seen.push_back("third call refuses");
    const auto refused = run_keystroke_and_validate(document, field, "x", runner);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "The value entered is not valid for the field [ Total ]");
}

}  // namespace
}  // namespace ts::forms
