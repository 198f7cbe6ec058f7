/*
 * Checks value setting end to end: small forms are written as PDF objects, opened, filled and then
 * read back entry by entry. Most tests start from the form built by kinds_form and replace or add
 * objects where they need another situation. Refusals are compared by their full message, and
 * several tests also require that the document recorded no changed objects. The later tests cover
 * filling by name, one at a time and in a batch, resetting to defaults, and reporting undrawn
 * characters.
 */
#include "forms/value_setting.hpp"

#include <gtest/gtest.h>

#include "forms/field_tree.hpp"
#include "forms/form_filling.hpp"
#include "forms/read_helpers.hpp"
#include "forms/testing/page_form.hpp"
#include "forms/testing/stored_text.hpp"

namespace ts::forms {
namespace {

using testing::merged_widget;
using testing::PageForm;
using testing::stored_entry;

// Text field T (max 5), number field N, check box C, radio group R with
// options Red, Blue, combo Co, list L of ten options, read-only RO.
PageForm kinds_form() {
    // The ids in fields and annots have to match the objects below. The group R is object 13 and
    // only a field; its buttons 14 and 15 are the annotations, so 13 is absent from annots. The
    // other fields are merged with their single widget.
    PageForm form;
    form.fields = "10 0 R 11 0 R 12 0 R 13 0 R 16 0 R 17 0 R 18 0 R 19 0 R";
    form.annots = "10 0 R 11 0 R 12 0 R 14 0 R 15 0 R 16 0 R 17 0 R 18 0 R 19 0 R";
    // Tests that replace an entry use its position in this list, not its object number: position 0
    // is T (object 10) and position 3 is the group R (object 13).
    form.objects = {
        {10, merged_widget("T", "10 170 110 190", "/FT /Tx /MaxLen 5 /RV (rich)")},
        {11, merged_widget("N", "10 150 110 170",
                           "/FT /Tx /AA << /F << /S /JavaScript /JS "
                           "(AFNumber_Format\\(2, 0, 0, 0, \"\", true\\);) >> >>")},
        {12, merged_widget("C", "10 130 30 150",
                           "/FT /Btn /V /Off /AS /Off /AP << /N << /Yes 40 0 R >> >>")},
        {13, "<< /FT /Btn /Ff 49152 /T (R) /Opt [(Red) (Blue)] /Kids [14 0 R 15 0 R] >>"},
        {14,
         "<< /Type /Annot /Subtype /Widget /Parent 13 0 R /P 3 0 R /Rect [40 130 60 150] "
         "/AS /Off /AP << /N << /0 40 0 R >> >> >>"},
        {15,
         "<< /Type /Annot /Subtype /Widget /Parent 13 0 R /P 3 0 R /Rect [70 130 90 150] "
         "/AS /Off /AP << /N << /1 40 0 R >> >> >>"},
        {16, merged_widget("Co", "10 100 110 120",
                           "/FT /Ch /Ff 131072 /Opt [[(e1) (One)] [(e2) (Two)]]")},
        {17, merged_widget("L", "10 20 110 70",
                           "/FT /Ch /DA (/Helv 10 Tf 0 g) /TI 0 /Opt [(o0) (o1) (o2) (o3) (o4) "
                           "(o5) (o6) (o7) (o8) (o9)]")},
        {18, merged_widget("RO", "120 170 190 190", "/FT /Tx /Ff 1 /V (keep)")},
        {19, merged_widget("ML", "120 20 190 70", "/FT /Ch /Ff 2097152 /Opt [(e1) (e2)]")},
    };
    // The one empty appearance that every button state above refers to; the tests care about the
    // state names, not the drawing.
    form.objects.push_back({40, "<< /Type /XObject /Subtype /Form /BBox [0 0 20 20] /Length 0 >>"});
    return form;
}

// Reads the fields afresh on each call, which gives set_field_value a field from the document's
// current list. An unknown name fails the test but still returns an empty field, as ADD_FAILURE
// doesn't stop it.
FormField field_of(const cos::Document& document, std::string_view name) {
    for (FormField& field : read_form_fields(document).fields) {
        if (field.name == name) return field;
    }
    ADD_FAILURE() << "no field " << name;
    return {};
}

FieldValue value_text(std::string t) { return {FieldValue::Text{std::move(t)}}; }
FieldValue check(bool on) { return {FieldValue::Check{on}}; }
FieldValue radio(std::optional<std::string> state) { return {FieldValue::Radio{std::move(state)}}; }
FieldValue choice(std::vector<std::string> items) { return {FieldValue::Choice{std::move(items)}}; }

// One row of the table. A refused row gives only the first three members; an accepted row passes
// {} for the refusal and names the object and key to read back.
struct Case {
    std::string field;
    FieldValue value;
    std::optional<std::string> refusal;  // nothing: accepted
    std::uint32_t object = 0;            // where `key` is checked when accepted
    std::string key{};
    std::string expected{};
};

TEST(SetFieldValue, PerKindTable) {
    // An expected "-" stands for an entry that isn't there. Several rows repeat a fill to look at
    // another entry, such as /V on the group 13 and /AS on its button 15, or /V and /I of Co. For
    // L, o7 lies outside the rows shown from 0 and moves the top to 4, while o2 is already in view
    // and leaves it at 0.
    const std::vector<Case> cases = {
        {"T", value_text("h\xc3\xa9llo"), {}, 10, "V", "<FEFF006800E9006C006C006F>"},
        {"T", value_text("sixsix"), "T takes at most 5 characters"},
        {"T", check(true), "T is a Text field and can't take Check(true)"},
        {"T", value_text(""), {}, 10, "RV", "-"},
        {"N", value_text("1,234.00"), {}, 11, "V", "(1234)"},
        {"N", value_text("abc"), "The value entered does not match the format of the field [ N ]"},
        {"C", value_text(" TRUE "), {}, 12, "V", "/Yes"},
        {"C", value_text("Checked"), {}, 12, "AS", "/Yes"},
        {"C", value_text("x"), {}, 12, "V", "/Yes"},
        {"C", value_text("NO"), {}, 12, "V", "/Off"},
        {"C", value_text("unchecked"), {}, 12, "AS", "/Off"},
        {"C", radio(std::nullopt), {}, 12, "V", "/Off"},
        {"C", value_text("maybe"), "C is a check box: use true or false"},
        {"C", choice({"Yes"}), "C is a check box: use true or false"},
        {"R", value_text("Blue"), {}, 13, "V", "/1"},
        {"R", value_text("1"), {}, 15, "AS", "/1"},
        {"R", value_text("Green"), "R has no option Green (options: Red, Blue)"},
        {"R", check(true), "R is a radio group: choose one of its options"},
        {"R", check(false), {}, 13, "V", "/Off"},
        {"Co", value_text("Two"), {}, 16, "I", "[1]"},
        {"Co", value_text("Two"), {}, 16, "V", "(e2)"},
        {"Co", value_text("Three"), "Co has no option Three (options: One, Two)"},
        {"Co", radio("e1"), "Co is a Combo field and can't take Radio(Some(\"e1\"))"},
        {"L", choice({"o7"}), {}, 17, "TI", "4"},
        {"L", choice({"o2"}), {}, 17, "TI", "0"},
        {"L", choice({"o1", "o2"}), "L takes a single value"},
        {"ML", choice({"e2", "e1"}), {}, 19, "V", "[(e2) (e1)]"},
        {"ML", choice({"e2", "e1"}), {}, 19, "I", "[0 1]"},
    };
    for (const Case& c : cases) {
        // A new document for each row keeps one fill from influencing the next, and makes an empty
        // changed_objects a statement about this row alone.
        cos::Document document = kinds_form().open();
        const auto result =
            set_field_value(document, field_of(document, c.field), c.value, pass_through_runner());
        if (c.refusal) {
            ASSERT_FALSE(result) << c.field;
            EXPECT_EQ(result.error().message(), *c.refusal);
            // A refusal must come before any write, so no object may be marked as changed.
            EXPECT_TRUE(document.changed_objects.empty()) << c.field;
        } else {
            ASSERT_TRUE(result) << c.field << ": " << result.error().message();
            EXPECT_EQ(stored_entry(document, c.object, c.key), c.expected)
                << c.field << " " << c.key;
        }
    }
}

// The guard against turning a group off depends on two things, the flag and a current value; the
// test holds the flag and varies the value.
TEST(SetFieldValue, RadioKeepingOneOption) {
    PageForm form = kinds_form();
    // Replaces the group with one that has /V /1, so that the field read from it has a selected
    // option.
    form.objects[3].second =
        "<< /FT /Btn /Ff 49152 /T (R) /V /1 /Opt [(Red) (Blue)] /Kids [14 0 R 15 0 R] >>";
    cos::Document document = form.open();
    FormField group = field_of(document, "R");
    group.flags |= 0x4000;
    const auto refused =
        set_field_value(document, group, radio(std::nullopt), pass_through_runner());
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "R must keep one option selected");
    // Clears the value only in the local copy, while the document still says /1. The call now
    // succeeds because the guard reads the field it is given.
    group.value.clear();
    EXPECT_TRUE(set_field_value(document, group, radio(std::nullopt), pass_through_runner()));
}

// Radio buttons that repeat their group's /T are buttons of that one group:
// listed once, and choosing one of them sets the group.
TEST(SetFieldValue, RadioKidsRepeatingTheGroupNameAreOneField) {
    // The group has no /Opt, so a button is chosen by its on state directly. Each /N also holds an
    // /Off appearance, which must not be taken for the on state.
    PageForm form;
    form.fields = "20 0 R";
    form.annots = "21 0 R 22 0 R";
    form.objects = {
        {20, "<< /FT /Btn /Ff 49152 /T (Choice) /V /Off /Kids [21 0 R 22 0 R] >>"},
        {21,
         "<< /Type /Annot /Subtype /Widget /T (Choice) /Parent 20 0 R /P 3 0 R "
         "/Rect [10 10 30 30] /AS /Off /AP << /N << /Choice1 40 0 R /Off 40 0 R >> >> >>"},
        {22,
         "<< /Type /Annot /Subtype /Widget /T (Choice) /Parent 20 0 R /P 3 0 R "
         "/Rect [40 10 60 30] /AS /Off /AP << /N << /Choice2 40 0 R /Off 40 0 R >> >> >>"},
        {40, "<< /Type /XObject /Subtype /Form /BBox [0 0 20 20] /Length 0 >>"},
    };
    cos::Document document = form.open();
    const FormFields read = read_form_fields(document);
    ASSERT_EQ(read.fields.size(), 1u);
    EXPECT_EQ(read.fields[0].name, "Choice");
    EXPECT_EQ(read.fields[0].widgets.size(), 2u);
    // Choosing one button has to write the group's /V, turn on its own /AS and leave the other
    // button at /Off.
    ASSERT_TRUE(set_field_value(document, read.fields[0], radio("Choice1"), pass_through_runner()));
    EXPECT_EQ(stored_entry(document, 20, "V"), "/Choice1");
    EXPECT_EQ(stored_entry(document, 21, "AS"), "/Choice1");
    EXPECT_EQ(stored_entry(document, 22, "AS"), "/Off");
}

// Here the field (20) and its widgets (21, 22) are separate objects, unlike in kinds_form, and
// only widget 21 has a /TI of its own.
TEST(SetFieldValue, TopIndexReachesWidgetsThatHaveOne) {
    PageForm form;
    form.fields = "20 0 R";
    form.annots = "21 0 R 22 0 R";
    form.objects = {
        {20,
         "<< /FT /Ch /T (L) /DA (/Helv 10 Tf 0 g) /Opt [(o0) (o1) (o2) (o3) (o4) (o5) (o6) "
         "(o7) (o8) (o9)] /Kids [21 0 R 22 0 R] >>"},
        {21,
         "<< /Type /Annot /Subtype /Widget /Parent 20 0 R /P 3 0 R /Rect [10 20 110 70] /TI 0 >>"},
        {22, "<< /Type /Annot /Subtype /Widget /Parent 20 0 R /P 3 0 R /Rect [10 80 110 130] >>"},
    };
    cos::Document document = form.open();
    ASSERT_TRUE(
        set_field_value(document, field_of(document, "L"), choice({"o7"}), pass_through_runner()));
    // The field gets the new top index in any case and widget 21 has its entry updated. Widget 22
    // must not gain one. The first widget is 50 high like L in kinds_form, hence the same 4.
    EXPECT_EQ(stored_entry(document, 20, "TI"), "4");
    EXPECT_EQ(stored_entry(document, 21, "TI"), "4");
    EXPECT_EQ(stored_entry(document, 22, "TI"), "-");
}

// Needs no document, as the lookup reads only the field's widgets and options.
TEST(FindWidgetState, OnStatesThenPairedOptions) {
    FormField field;
    field.kind = FieldKind::CheckBox;
    field.widgets.resize(2);
    field.widgets[0].on_state = "0";
    field.widgets[1].on_state = "1";
    field.options = {{"A", "A"}, {"B", "B"}};
    // "1" is an on state itself; "B" is the export value at position 1 and so leads to the state
    // of widget 1, also "1"; "C" is neither.
    EXPECT_EQ(find_widget_state(field, "1"), "1");
    EXPECT_EQ(find_widget_state(field, "B"), "1");
    EXPECT_EQ(find_widget_state(field, "C"), std::nullopt);
    // One option against two widgets no longer pairs up, so "A" finds nothing although it is still
    // an option.
    field.options.pop_back();
    EXPECT_EQ(find_widget_state(field, "A"), std::nullopt);
}

TEST(FillFieldByName, ReadOnlySameNamesAndMissingFields) {
    PageForm form = kinds_form();
    // A second field that is also called T, with an old rich text value and no value or appearance
    // yet.
    form.fields += " 30 0 R";
    form.annots += " 30 0 R";
    form.objects.push_back({30, merged_widget("T", "120 100 190 120", "/FT /Tx /RV (old)")});
    cos::Document document = form.open();
    const auto read_only =
        fill_field_by_name(document, "RO", value_text("x"), pass_through_runner());
    ASSERT_FALSE(read_only);
    EXPECT_EQ(read_only.error().message(), "RO is read-only");
    // Checked before any successful fill on this document, since the fill of T further down does
    // change objects.
    EXPECT_TRUE(document.changed_objects.empty());
    const auto missing =
        fill_field_by_name(document, "Nope", value_text("x"), pass_through_runner());
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(), "there is no field named Nope");

    // One call fills both fields named T: object 30 ends with the same /V as object 10, loses its
    // rich text and gets an appearance.
    ASSERT_TRUE(fill_field_by_name(document, "T", value_text("abc"), pass_through_runner()));
    EXPECT_EQ(stored_entry(document, 10, "V"), stored_entry(document, 30, "V"));
    EXPECT_EQ(stored_entry(document, 30, "RV"), "-");
    EXPECT_NE(stored_entry(document, 30, "AP"), "-");

    // A form without fields answers with its own message rather than with the one for an unknown
    // name.
    cos::Document empty = testing::PageForm{}.open();
    const auto none = fill_field_by_name(empty, "T", value_text("x"), pass_through_runner());
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().message(), "the document has no form fields");
}

// A batch leaves the document as the same fills one at a time leave it, and
// each entry answers as its own fill would.
TEST(FillFieldsByName, MatchesFillsOneAtATime) {
    PageForm form = kinds_form();
    form.fields += " 30 0 R";
    form.annots += " 30 0 R";
    form.objects.push_back({30, merged_widget("T", "120 100 190 120", "/FT /Tx /RV (old)")});
    // The order matters, because later entries meet the state left by earlier ones. R is empty at
    // first, is set to Blue, and is later asked to turn off; the answer depends on whether that
    // earlier fill is seen. T is filled, refused for seven characters against a limit of 5, and
    // filled again.
    const std::vector<NamedFieldValue> values = {
        {"T", value_text("abc")},     {"C", check(true)},         {"R", radio("Blue")},
        {"R", radio("Green")},        {"Co", choice({"e2"})},     {"L", choice({"o7"})},
        {"T", value_text("toolong")}, {"Nope", value_text("x")},  {"RO", value_text("x")},
        {"ML", choice({"e1", "e2"})}, {"R", radio(std::nullopt)}, {"T", value_text("last")},
    };
    cos::Document one_by_one = form.open();
    // Holds the error message of each single fill, or nothing for success, in the order of the
    // values.
    std::vector<std::optional<std::string>> answers;
    for (const NamedFieldValue& v : values) {
        const auto filled = fill_field_by_name(one_by_one, v.name, v.value, pass_through_runner());
        answers.push_back(filled ? std::nullopt : std::optional(filled.error().message()));
    }
    // Opened from the same form again, so both runs begin with identical documents.
    cos::Document batched = form.open();
    const BatchFill batch =
        fill_fields_by_name(batched, values, pass_through_runner(), ReadOnlyFields::Refuse);
    ASSERT_TRUE(batch.recalculation);
    ASSERT_EQ(batch.entries.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& entry = batch.entries[i];
        // A refused entry must not stop the batch: each answer is compared at its own index,
        // including the successes that follow refusals.
        EXPECT_EQ(entry ? std::nullopt : std::optional(entry.error().message()), answers[i]);
    }
    for (const std::uint32_t number : {10u, 12u, 13u, 14u, 15u, 16u, 17u, 18u, 19u, 30u}) {
        SCOPED_TRACE(number);
        for (const std::string_view key : {"V", "AS", "I", "TI", "RV"}) {
            EXPECT_EQ(stored_entry(batched, number, key), stored_entry(one_by_one, number, key));
        }
        // Only the presence of an appearance is compared here, not the entry itself.
        EXPECT_EQ(stored_entry(batched, number, "AP") == "-",
                  stored_entry(one_by_one, number, "AP") == "-");
    }

    // The same field that Refuse turns away is written under Fill. The result is read back from
    // the document, not from the returned entries alone.
    cos::Document unlocked = form.open();
    const NamedFieldValue read_only[] = {{"RO", value_text("new")}};
    ASSERT_TRUE(
        fill_fields_by_name(unlocked, read_only, pass_through_runner(), ReadOnlyFields::Fill)
            .entries.front());
    EXPECT_EQ(field_of(unlocked, "RO").value, std::vector<std::string>{"new"});
}

// Covers three calls in turn on one document: a list with an unknown name, a single name, and no
// list, which means all fields.
TEST(ResetFields, DefaultsUnknownNamesAndCount) {
    PageForm form = kinds_form();
    // T gets both a typed value and a default. The group R below gets a selected option but no
    // default.
    form.objects[0].second = merged_widget("T", "10 170 110 190", "/FT /Tx /V (typed) /DV (start)");
    form.objects[3].second =
        "<< /FT /Btn /Ff 49152 /T (R) /V /1 /Opt [(Red) (Blue)] /Kids [14 0 R 15 0 R] >>";
    cos::Document document = form.open();
    // T is known and comes first in the list, yet it must stay untouched: one unknown name refuses
    // the whole reset.
    const auto unknown = reset_fields(document, std::vector<std::string>{"T", "Zzz"});
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error().message(), "there is no field named Zzz");
    EXPECT_TRUE(document.changed_objects.empty());

    const auto named = reset_fields(document, std::vector<std::string>{"T"});
    ASSERT_TRUE(named);
    EXPECT_EQ(*named, 1u);
    EXPECT_EQ(stored_entry(document, 10, "V"), "(start)");
    // The radio group is turned off although it may not be toggled off, and a
    // read-only field is cleared like any other.
    const auto all = reset_fields(document, std::nullopt);
    ASSERT_TRUE(all);
    // The count isn't the number of fields in the form. T is back at its default from the call
    // before, so the two are R and RO, which still held values without having a default.
    EXPECT_EQ(*all, 2u);
    EXPECT_EQ(stored_entry(document, 13, "V"), "/Off");
    EXPECT_EQ(stored_entry(document, 18, "V"), "-");
}

// Three widgets of one field test what counts as a mark. The first holds a name instead of a
// string and is passed over, the second holds U+0101 as UTF-16 text and is reported, and the third
// comes too late, as each field gives one entry.
TEST(UndrawnCharacters, FirstMarkedWidgetOfEachField) {
    PageForm form;
    form.fields = "20 0 R";
    form.annots = "21 0 R 22 0 R 23 0 R";
    form.objects = {
        {20, "<< /FT /Tx /T (A) /Kids [21 0 R 22 0 R 23 0 R] >>"},
        {21, "<< /Type /Annot /Subtype /Widget /Parent 20 0 R /Rect [0 0 10 10] /TSUndrawn /x >>"},
        {22,
         "<< /Type /Annot /Subtype /Widget /Parent 20 0 R /Rect [0 0 10 10] /TSUndrawn "
         "<FEFF0101> >>"},
        {23, "<< /Type /Annot /Subtype /Widget /Parent 20 0 R /Rect [0 0 10 10] /TSUndrawn (b) >>"},
    };
    const auto found = undrawn_characters(form.open());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].first, "A");
    EXPECT_EQ(found[0].second, U'\u0101');
}

}  // namespace
}  // namespace ts::forms
