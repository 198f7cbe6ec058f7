/*
 * Checks that the kept reading of a form cannot be told from a fresh one, and that filling one
 * field of many loads few objects. described turns a reading into lines of text, and read_afresh
 * produces the reference lines from a copy with nothing kept. The first test runs a chain of edits
 * on one document and compares the two after each, also going back to the state before the edit.
 * The second counts the objects loaded by a fill once the form has already been read.
 */
#include "forms/form_snapshot.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cos/read_log.hpp"
#include "forms/field_creation.hpp"
#include "forms/field_deletion.hpp"
#include "forms/field_properties.hpp"
#include "forms/field_tree.hpp"
#include "forms/form_filling.hpp"
#include "forms/testing/page_form.hpp"

namespace ts::forms {
namespace {

using testing::merged_widget;
using testing::PageForm;

// Everything a reading gives, one line a field.
std::vector<std::string> described(const FormFields& form) {
    // Only what is printed here is compared. Absent values print as a fixed mark, so a widget
    // without a page shows page 99 and one without a tab position shows tab 999.
    std::vector<std::string> lines{fmt::format("unlisted {}", form.unlisted_count)};
    for (const FormField& field : form.fields) {
        std::string line =
            fmt::format("{} {} kind {} flags {} value [{}] default [{}] options {} calc {}",
                        field.object.number, field.name, static_cast<int>(field.kind), field.flags,
                        fmt::join(field.value, "|"), fmt::join(field.default_value, "|"),
                        field.options.size(), !field.actions.calculation.is_none());
        for (const FieldWidget& w : field.widgets) {
            line += fmt::format(" / widget {} page {} rect {} as {} on {} tab {} hidden {}",
                                w.object.number, w.page.value_or(99), fmt::join(w.rect, ","),
                                w.appearance_state.value_or("-"), w.on_state.value_or("-"),
                                w.tab_index.value_or(999), w.hidden);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// The form as a reading with nothing kept reads it.
std::vector<std::string> read_afresh(const cos::Document& document) {
    // Copies share the kept reading, so the copy gets memos of its own; otherwise the reference
    // could come from the very memo under test. The document's own memo stays in place.
    cos::Document copy = cos::copy_document(document);
    copy.memos = std::make_shared<cos::DocumentMemos>();
    return described(read_form_fields(copy));
}

// One form with the shapes that matter to a patched reading: 10 has two named kids, Text1.0 and
// Text1.1; 30 is a single field with two widgets, as its kids have no /T; 40 and 41 are separate
// fields of one name; 60 is listed neither in the fields nor on the page until a step adds it
// there.
PageForm mixed_form() {
    PageForm form;
    form.fields = "10 0 R 13 0 R 30 0 R 40 0 R 41 0 R 50 0 R";
    form.annots = "11 0 R 12 0 R 13 0 R 31 0 R 32 0 R 40 0 R 41 0 R 50 0 R";
    form.objects = {
        {10, "<< /FT /Tx /T (Text1) /Kids [11 0 R 12 0 R] >>"},
        {11, "<< /Type /Annot /Subtype /Widget /T (0) /Parent 10 0 R /Rect [0 0 50 20] >>"},
        {12, "<< /Type /Annot /Subtype /Widget /T (1) /Parent 10 0 R /Rect [0 30 50 50] >>"},
        {13, merged_widget("Solo", "60 0 110 20", "/FT /Tx")},
        {30, "<< /FT /Tx /T (Pair) /V (both) /Kids [31 0 R 32 0 R] >>"},
        {31, "<< /Type /Annot /Subtype /Widget /Parent 30 0 R /Rect [0 60 50 80] >>"},
        {32, "<< /Type /Annot /Subtype /Widget /Parent 30 0 R /Rect [60 60 110 80] >>"},
        {40, merged_widget("Twin", "0 90 50 110", "/FT /Tx")},
        {41, merged_widget("Twin", "60 90 110 110", "/FT /Tx")},
        {50, merged_widget("Box", "0 120 20 140",
                           "/FT /Btn /AS /Off /AP << /N << /Yes 51 0 R /Off 51 0 R >> >>")},
        {51,
         "<< /Type /XObject /Subtype /Form /BBox [0 0 20 20] /Length 0 >>\nstream\n\nendstream"},
        {60, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (Loose) /Rect [0 150 50 170] >>"},
    };
    return form;
}

FieldValue text(std::string value) { return {FieldValue::Text{std::move(value)}}; }

// A failed ASSERT leaves only this helper, not the test that called it; the test still counts as
// failed.
void expect_fill(cos::Document& document, std::string_view name, const FieldValue& value) {
    const auto filled = fill_field_by_name(document, name, value, pass_through_runner());
    ASSERT_TRUE(filled) << filled.error().message();
}

void expect_properties(cos::Document& document, std::string_view name,
                       const FieldPropertyChanges& changes) {
    const auto applied = apply_field_properties(document, name, changes);
    ASSERT_TRUE(applied) << applied.error().message();
}

struct Step {
    const char* what;
    std::function<void(cos::Document&)> edit;
};

// Each step is read as a reading with nothing kept would read it; so is the
// document as it was before the step (an undo) and again after it (a redo).
TEST(FormSnapshot, EveryEditReadsAsAFreshReading) {
    // The steps build on one another: each edits the document as the previous one left it, so
    // their order matters. The rename, for instance, comes after the fill that still needs Text1.1
    // beside its sibling Text1.0.
    const std::vector<Step> steps = {
        {"fill a field", [](cos::Document& d) { expect_fill(d, "Solo", text("one")); }},
        {"fill a field that has a twin",
         [](cos::Document& d) { expect_fill(d, "Twin", text("2")); }},
        {"check a box", [](cos::Document& d) { expect_fill(d, "Box", {FieldValue::Check{true}}); }},
        {"fill a kid", [](cos::Document& d) { expect_fill(d, "Text1.1", text("kid")); }},
        {"rename a kid",
         [](cos::Document& d) {
             // A new name makes stands_as_before fail, so this step takes the path through a whole
             // reading.
             FieldPropertyChanges changes;
             changes.name = "Renamed";
             expect_properties(d, "Text1.0", changes);
         }},
        {"move a widget",
         [](cos::Document& d) {
             // A moved rectangle also fails stands_as_before, though the field's object and name
             // stay the same.
             FieldPropertyChanges changes;
             changes.rect = WidgetRect{0, {60, 5, 120, 25}};
             expect_properties(d, "Solo", changes);
         }},
        {"change an inherited value",
         [](cos::Document& d) {
             // Changes the parent's dictionary directly, without the form functions. The kids 31
             // and 32 have no /V of their own and are not touched.
             cos::Dictionary parent = *cos::resolve_dict(d, cos::Reference{30, 0});
             cos::dict_set(parent, "V", cos::Object(cos::PdfString{"changed"}));
             cos::set_object(d, 30, 0, std::move(parent));
         }},
        {"add a field",
         [](cos::Document& d) {
             const auto made =
                 create_field(d, 0, {120, 150, 190, 170}, {NewFieldKind::Text{}}, "Added");
             ASSERT_TRUE(made) << made.error().message();
         }},
        {"delete a field", [](cos::Document& d) { ASSERT_TRUE(delete_field(d, "Pair")); }},
        {"list a widget only the page reaches",
         [](cos::Document& d) {
             // Object 3 is the page. Only its /Annots array changes, so the reading has to notice
             // a change that lies outside every /Fields entry.
             cos::Dictionary page = *cos::resolve_dict(d, cos::Reference{3, 0});
             cos::Object annots = cos::clone_object(*cos::dict_get(page, "Annots"));
             annots.as_array()->push_back(cos::Object(cos::Reference{60, 0}));
             cos::dict_set(page, "Annots", std::move(annots));
             cos::set_object(d, 3, 0, std::move(page));
         }},
    };
    cos::Document document = mixed_form().open();
    // Besides comparing, this first reading fills the memo, so the first step already starts from
    // a kept one.
    ASSERT_EQ(described(read_form_fields(document)), read_afresh(document));
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Taken before the edit, this copy keeps the earlier state and plays the part of the
        // undone document.
        const cos::Document before = cos::copy_document(document);
        const std::vector<std::string> read_before = described(read_form_fields(before));
        step.edit(document);
        const std::vector<std::string> after = read_afresh(document);
        // Guards the test itself: a step that altered nothing in the description would make the
        // comparisons below pass without proving anything.
        ASSERT_NE(after, read_before);
        // The three readings go forward, back and forward again through the same kept memo, so
        // each has to cope with a memo left by the other state.
        EXPECT_EQ(described(read_form_fields(document)), after);
        EXPECT_EQ(described(read_form_fields(before)), read_before);
        EXPECT_EQ(described(read_form_fields(document)), after);
    }
}

// A field of many, filled: only its own objects and what drawing it needs
// are loaded, not the whole form.
TEST(FormSnapshot, AFillAmongManyFieldsLoadsOnlyItsOwnField) {
    constexpr int kFields = 2000;
    PageForm form;
    for (int i = 0; i < kFields; ++i) {
        const std::uint32_t number = 10 + i;
        form.fields += fmt::format("{} 0 R ", number);
        form.annots += fmt::format("{} 0 R ", number);
        // Twenty fields to a row, each 9 wide in steps of 10: field 1500 gets x 0 and y 150, hence
        // the rectangle 0 150 9 152.
        const int x = i % 20 * 10;
        const int y = i / 20 * 2;
        form.objects.emplace_back(
            number, merged_widget(fmt::format("F{}", i),
                                  fmt::format("{} {} {} {}", x, y, x + 9, y + 2), "/FT /Tx"));
    }
    cos::Document document = form.open();
    // This fill pays for the whole reading before the log exists, so the count below covers the
    // second fill alone.
    expect_fill(document, "F0", text("first"));
    std::size_t loaded = 0;
    {
        // The inner scope ends the log before the form is read again for the last check.
        cos::ObjectReadLog log;
        expect_fill(document, "F1500", text("second"));
        loaded = log.numbers().size();
    }
    // Fewer than 200 objects; reading the whole form again would load all 2000 field objects.
    EXPECT_LT(loaded, kFields / 10);
    // Copied out, because the form returned here is a temporary that is gone after this statement.
    // Position 1500 is F1500, as the fields come in /Fields order.
    const FormField f1500 = read_form_fields(document).fields[1500];
    EXPECT_EQ(f1500.value, std::vector<std::string>{"second"});
}

}  // namespace
}  // namespace ts::forms
