/*
 * Exercises apply_field_properties through its results: each test opens a small form, hands over
 * one or more change sets and compares the returned name, the error message or the raw entries
 * left in the document. The documents come from properties_form, so the object numbers 10 to 16
 * and the place of X in the object list are shared knowledge. stored_entry shows an entry as PDF
 * text, with "-" for an absent key. Where a test applies several change sets to one document,
 * later expectations build on the earlier writes.
 */
#include "forms/field_properties.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "forms/field_tree.hpp"
#include "forms/testing/page_form.hpp"

namespace ts::forms {
namespace {

using testing::merged_widget;
using testing::PageForm;
using testing::stored_entry;

// a.b and a.c under a, a top-level text field X (/MaxLen 5 when asked), a
// list box Li, a push button P and a locked field Lk.
PageForm properties_form(std::string_view x_extra = "") {
    PageForm form;
    form.fields = "10 0 R 13 0 R 14 0 R 15 0 R 16 0 R";
    form.annots = "11 0 R 12 0 R 13 0 R 14 0 R 15 0 R 16 0 R";
    // The order counts: RotationTurnsTheRectangle replaces X through index 3 of this list. Objects
    // 11 and 12 have no /FT and inherit /Tx from object 10. X starts with /Ff 12288, which is 4096
    // + 8192, so that CombClearsConflictingFlags has two bits to lose.
    form.objects = {
        {10, "<< /T (a) /FT /Tx /Kids [11 0 R 12 0 R] >>"},
        {11, "<< /Type /Annot /Subtype /Widget /T (b) /Parent 10 0 R /Rect [0 0 50 20] >>"},
        {12, "<< /Type /Annot /Subtype /Widget /T (c) /Parent 10 0 R /Rect [0 30 50 50] >>"},
        {13, merged_widget("X", "0 0 100 20", fmt::format("/FT /Tx /Ff 12288 {}", x_extra))},
        {14, merged_widget("Li", "0 60 100 100", "/FT /Ch /Opt [(b) (A) (c)]")},
        {15, merged_widget("P", "110 0 190 20", "/FT /Btn /Ff 65536")},
        {16, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (Lk) /Rect [110 30 190 50] /F 132 >>"},
    };
    return form;
}

// Full names in the order of the form reader. The parent a does not show up by itself, only
// through its kids a.b and a.c.
std::vector<std::string> field_names(const cos::Document& document) {
    std::vector<std::string> found;
    for (const FormField& field : read_form_fields(document).fields) found.push_back(field.name);
    return found;
}

// One refused change: the field addressed, the change set and the exact message expected.
struct Refusal {
    std::string field;
    FieldPropertyChanges changes;
    std::string message;
};

TEST(ApplyFieldProperties, Refusals) {
    // Builds a change set by running a lambda on an empty one, so a row names only the members it
    // needs and the rest stay absent.
    auto with = [](auto set) {
        FieldPropertyChanges changes;
        set(changes);
        return changes;
    };
    const std::vector<Refusal> cases = {
        {"X", with([](auto& c) { c.font_size = std::nan(""); }),
         "font size must be a finite, non-negative number"},
        {"X", with([](auto& c) { c.font_size = -1; }),
         "font size must be a finite, non-negative number"},
        {"X", with([](auto& c) {
             c.look = FieldAppearance{};
             c.appearance_patch = AppearancePatch{};
         }),
         "give an appearance patch or a complete look, not both"},
        {"X", with([](auto& c) {
             c.appearance_patch = AppearancePatch{};
             // Just above 1, to show that a patch colour out of range is refused here and not
             // rounded or clamped into place.
             c.appearance_patch->text_colour = Rgb{1.0000001, 0, 0};
         }),
         "appearance colours must be finite RGB values between 0 and 1"},
        {"Nope", {}, "there is no field named Nope"},
        {"X", with([](auto& c) {
             c.caption = WidgetCaption{0, "Go"};
         }),
         "only push buttons have a caption"},
        {"P", with([](auto& c) {
             // Widget indexes count from 0 but the message counts from 1: index 1 on the
             // single-widget P is reported as widget 2.
             c.caption = WidgetCaption{1, "Go"};
         }),
         "P has no widget 2"},
        {"X", with([](auto& c) {
             c.rotation = WidgetRotation{0, 45};
         }),
         "rotation must be 0, 90, 180 or 270 degrees"},
        {"X", with([](auto& c) {
             // 3 wide and 50 high: one short side is enough for a refusal.
             c.rect = WidgetRect{0, {0, 0, 3, 50}};
         }),
         "the field is too small"},
        {"X", with([](auto& c) {
             // A NaN coordinate gets the same message as a small rectangle, so it must not slip
             // through the size comparison.
             c.rect = WidgetRect{0, {0, 0, std::nan(""), 50}};
         }),
         "the field is too small"},
        {"Lk", with([](auto& c) { c.tooltip = "t"; }), "Lk is locked: unlock it first"},
        {"X", with([](auto& c) {
             // This X is built without /MaxLen and the change set brings none, so the comb has no
             // character count to divide the field by.
             c.flag_changes = {{kFlagComb, true}};
         }),
         "a comb of characters needs a character limit"},
        {"X", with([](auto& c) { c.alignment = 3; }),
         "alignment is 0 (left), 1 (centre) or 2 (right)"},
        {"Li", with([](auto& c) { c.options = std::vector<std::string>{}; }),
         "a list needs at least one option"},
        {"X", with([](auto& c) { c.check_style = CheckStyle::Star; }),
         "only check boxes and radio buttons have a check style"},
        {"P", with([](auto& c) { c.calculation = FieldCalculation{}; }),
         "only text fields and drop-down lists have format, validate and calculate scripts"},
        {"X", with([](auto& c) { c.name = "c.d"; }),
         "field names can't be empty or contain a period"},
        {"X", with([](auto& c) { c.name = "Li"; }), "a field named Li already exists"},
        // Renaming a.b to c would give a second a.c.
        {"a.b", with([](auto& c) { c.name = "c"; }), "a field named a.c already exists"},
        // X renamed a would take the name of a's ancestor.
        {"X", with([](auto& c) { c.name = "a"; }), "a field named a already exists"},
    };
    // Each row gets a freshly opened document, because a refused call may already have written
    // something that would disturb the next row.
    for (const Refusal& c : cases) {
        cos::Document document = properties_form().open();
        const auto result = apply_field_properties(document, c.field, c.changes);
        // Has to stop the test before the next statement: error() may not be read from a result
        // that holds a value.
        ASSERT_FALSE(result) << c.message;
        EXPECT_EQ(result.error().message(), c.message);
    }
}

TEST(ApplyFieldProperties, RenameBuildsOnTheParentsFullName) {
    cos::Document document = properties_form().open();
    FieldPropertyChanges changes;
    // The spaces around the new name are trimmed before it is stored and joined to the parent's
    // name, giving (d) and a.d.
    changes.name = "  d  ";
    EXPECT_EQ(apply_field_properties(document, "a.b", changes), "a.d");
    EXPECT_EQ(stored_entry(document, 11, "T"), "(d)");
    EXPECT_EQ(field_names(document),
              (std::vector<std::string>{"a.d", "a.c", "X", "Li", "P", "Lk"}));
    // Giving a field the name it already has is no clash with itself.
    changes.name = "d";
    EXPECT_EQ(apply_field_properties(document, "a.d", changes), "a.d");
}

TEST(ApplyFieldProperties, CombClearsConflictingFlags) {
    cos::Document document = properties_form("/MaxLen 5").open();
    FieldPropertyChanges changes;
    // With /MaxLen 5 in the document the same flag change that Refusals sees rejected goes
    // through.
    changes.flag_changes = {{kFlagComb, true}};
    ASSERT_TRUE(apply_field_properties(document, "X", changes));
    // The whole value is compared: both bits of the initial 12288 must be gone and the comb bit
    // alone must remain.
    EXPECT_EQ(stored_entry(document, 13, "Ff"), std::to_string(kFlagComb));
}

TEST(ApplyFieldProperties, RotationTurnsTheRectangle) {
    PageForm form = properties_form();
    // Index 3 is object 13, here rebuilt without the /Ff entry.
    form.objects[3].second = merged_widget("X", "0 0 100 20", "/FT /Tx");
    cos::Document document = form.open();
    FieldPropertyChanges changes;
    changes.rotation = WidgetRotation{0, 90};
    ASSERT_TRUE(apply_field_properties(document, "X", changes));
    // The sides swap around a fixed centre. 100 by 20 at the origin has its centre at (50, 10), so
    // the turned box is 20 by 100 and runs from 40 to 60 across and from -40 to 60 upwards.
    EXPECT_EQ(stored_entry(document, 13, "Rect"), "[40 -40 60 60]");
    EXPECT_EQ(stored_entry(document, 13, "MK"), "<</R 90>>");
    // Rotation and rectangle in one change set: the rectangle ends up exactly as given, without
    // another swap of its sides.
    changes.rotation = WidgetRotation{0, 0};
    changes.rect = WidgetRect{0, {0, 0, 100, 20}};
    ASSERT_TRUE(apply_field_properties(document, "X", changes));
    // A rotation of 0 is stored by dropping /R, and an /MK left empty by that goes too.
    EXPECT_EQ(stored_entry(document, 13, "MK"), "-");
    EXPECT_EQ(stored_entry(document, 13, "Rect"), "[0 0 100 20]");
}

TEST(ApplyFieldProperties, LockAloneAndLockLifted) {
    cos::Document document = properties_form().open();
    FieldPropertyChanges lock;
    // Lk is locked already. A set that only asks for the lock is still accepted, unlike the
    // tooltip change in Refusals, and leaves /F at 132.
    lock.locked = true;
    ASSERT_EQ(apply_field_properties(document, "Lk", lock), "Lk");
    EXPECT_EQ(stored_entry(document, 16, "F"), "132");
    EXPECT_EQ(stored_entry(document, 16, "AP"), "-");  // no redraw
    FieldPropertyChanges unlock;
    // Lifting the lock in the same set lets the tooltip through. 132 loses the lock bit 128 and
    // keeps 4, and this time the widget is redrawn.
    unlock.locked = false;
    unlock.tooltip = "tip";
    ASSERT_TRUE(apply_field_properties(document, "Lk", unlock));
    EXPECT_EQ(stored_entry(document, 16, "F"), "4");
    EXPECT_EQ(stored_entry(document, 16, "TU"), "(tip)");
    EXPECT_NE(stored_entry(document, 16, "AP"), "-");
}

TEST(ApplyFieldProperties, SortedOptionsSizeAndCalculationOrder) {
    cos::Document document = properties_form().open();
    FieldPropertyChanges sort;
    // No new options come with the flag, so the existing (b) (A) (c) are sorted by their
    // lower-cased labels b, a, c.
    sort.flag_changes = {{0x80000, true}};
    ASSERT_TRUE(apply_field_properties(document, "Li", sort));
    EXPECT_EQ(stored_entry(document, 14, "Opt"), "[(A) (b) (c)]");

    FieldPropertyChanges size;
    // Minus zero counts as non-negative and must reach /DA as plain 0, without a sign.
    size.font_size = -0.0;
    ASSERT_TRUE(apply_field_properties(document, "X", size));
    EXPECT_EQ(stored_entry(document, 13, "DA"), "(/Helv 0 Tf 0 g)");

    FieldPropertyChanges calculated;
    // The sum names a, which is only the parent of a.b and a.c and not a field in the reader's
    // list.
    calculated.calculation = FieldCalculation{FieldCalculation::Simple{CalcOp::Sum, {"a"}}};
    ASSERT_TRUE(apply_field_properties(document, "X", calculated));
    EXPECT_NE(stored_entry(document, 13, "AA"), "-");
    // A default FieldCalculation means no calculation, which differs from an absent member: it
    // removes the script, and with it the whole /AA.
    calculated.calculation = FieldCalculation{};
    ASSERT_TRUE(apply_field_properties(document, "X", calculated));
    EXPECT_EQ(stored_entry(document, 13, "AA"), "-");
}

}  // namespace
}  // namespace ts::forms
