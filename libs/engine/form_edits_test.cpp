// The form edits through the engine: each applied, undone and redone as one
// history step with its label, and a refused one leaving the document as it
// was.
#include <gtest/gtest.h>

#include <functional>

#include "engine/edit_executor.hpp"
#include "engine/edit_history.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "forms/field_tree.hpp"
#include "forms/testing/page_form.hpp"

namespace ts::engine {
namespace {

using forms::testing::merged_widget;
using forms::testing::stored_entry;

// One page with three text fields: Name holds Ada, while Qty and Total start empty.
std::string form_file() {
    forms::testing::PageForm form;
    form.fields = "10 0 R 11 0 R 12 0 R";
    // Each field is one object with its widget, so the same references serve as field list and as
    // page annotations, in the order 10, 11, 12.
    form.annots = form.fields;
    form.page_extra = "/Tabs /R";
    form.objects = {
        {10, merged_widget("Name", "10 160 190 190", "/FT /Tx /V (Ada) /DA (/Helv 12 Tf 0 g)")},
        {11, merged_widget("Qty", "10 120 90 150", "/FT /Tx /DA (/Helv 12 Tf 0 g)")},
        {12, merged_widget("Total", "10 80 190 110", "/FT /Tx /DA (/Helv 12 Tf 0 g)")},
    };
    return form.pdf().finish();
}

// What the edits change, in one text.
std::string form_state(const cos::Document& document) {
    // Starts with the fields in reading order, "Name=Ada;Qty=;Total=;" for the untouched file,
    // followed by the stored entries. Only the first value of a field is taken, and a field
    // without one adds an empty text.
    std::string state;
    for (const forms::FormField& field : forms::read_form_fields(document).fields) {
        state += field.name + "=" + (field.value.empty() ? "" : field.value.front()) + ";";
    }
    // Object 3 is the page: Annots shows added, deleted and moved widgets, Tabs the tab order
    // setting.
    for (const std::string_view key : {"Annots", "Tabs"}) state += stored_entry(document, 3, key);
    // Object 12 is Total, the field whose tooltip (TU) and script (AA) the cases change. The same
    // changes on another field would not show up in this text.
    for (const std::string_view key : {"TU", "AA"}) state += stored_entry(document, 12, key);
    return state;
}

forms::FieldPropertyChanges tooltip(std::string text) {
    forms::FieldPropertyChanges changes;
    changes.tooltip = std::move(text);
    return changes;
}

TEST(FormEdits, AppliedUndoneAndRedone) {
    // An edit listed here has to change something form_state reads, or the comparison of before
    // and after fails. RunJavaScript carries the field values to set, not the source of a script.
    const std::vector<std::pair<DocumentEdit, std::string>> cases = {
        {edits::FillField{"Qty", {forms::FieldValue::Text{"7"}}}, "Fill in Qty"},
        {edits::ClearForm{}, "Clear form"},
        {edits::RunJavaScript{{{"Qty", {forms::FieldValue::Text{"2"}}}}}, "Run JavaScript"},
        {edits::SetPagesTabOrder{{0}, 1}, "Set tab order"},
        {edits::MoveFieldInTabOrder{"Qty", 1}, "Set tab order"},
        {edits::DeleteField{"Qty"}, "Delete field"},
        {edits::AddField{"Extra", {forms::NewFieldKind::CheckBox{}}, 0, {10, 10, 30, 30}},
         "Add field"},
        {edits::SetFieldProperties{"Total", tooltip("sum")}, "Change field properties"},
        {edits::SetFieldScript{"Total", "calculate", "AFSimple_Calculate(\"SUM\", \"Qty\");"},
         "Edit script of Total"},
    };
    for (const auto& [edit, label] : cases) {
        // Each case gets its own engine, so its edit is the only undo step.
        Engine engine;
        const DocumentId id = testing::open_in(engine, testing::shared(form_file()));
        const std::string before = form_state(*find_session(engine, id)->document);
        const auto applied = apply_to_document(engine, id, edit);
        ASSERT_TRUE(applied) << label << ": " << applied.error().text();
        Session& session = *find_session(engine, id);
        // Stops the test before back() is called on an empty history.
        ASSERT_EQ(session.undo.size(), 1u);
        EXPECT_EQ(session.undo.back().label.text, label);
        const std::string after = form_state(*session.document);
        EXPECT_NE(after, before) << label;
        const auto undone = undo_edit(engine, id);
        ASSERT_TRUE(undone);
        // Undo hands back the label of the step it took back.
        EXPECT_EQ(undone->text, label);
        EXPECT_EQ(form_state(*find_session(engine, id)->document), before) << label;
        // Redo has to give the same state as the first application, not merely one that differs
        // from the start.
        ASSERT_TRUE(redo_edit(engine, id));
        EXPECT_EQ(form_state(*find_session(engine, id)->document), after) << label;
    }
}

TEST(FormEdits, ScriptValuesAndMovesReachTheForm) {
    Engine engine;
    const DocumentId id = testing::open_in(engine, testing::shared(form_file()));
    // The script must be in place before Qty changes, since it is that change which makes Total
    // recalculate.
    ASSERT_TRUE(apply_to_document(
        engine, id,
        edits::SetFieldScript{"Total", "calculate", "AFSimple_Calculate(\"SUM\", \"Qty\");"}));
    ASSERT_TRUE(apply_to_document(engine, id,
                                  edits::RunJavaScript{{{"Qty", {forms::FieldValue::Text{"2"}}}}}));
    const std::string state = form_state(*find_session(engine, id)->document);
    // The sum over Qty alone is 2. Only the start is compared because the page and script entries
    // follow the field values.
    EXPECT_TRUE(state.starts_with("Name=Ada;Qty=2;Total=2;")) << state;
    // Positions count from 0: Total moves to 1, behind Name, and pushes Qty to the end, so 10, 11,
    // 12 becomes 10, 12, 11.
    ASSERT_TRUE(apply_to_document(engine, id, edits::MoveFieldInTabOrder{"Total", 1}));
    EXPECT_EQ(stored_entry(*find_session(engine, id)->document, 3, "Annots"),
              "[10 0 R 12 0 R 11 0 R]");
}

TEST(FormEdits, RefusalKeepsTheDocument) {
    Engine engine;
    const DocumentId id = testing::open_in(engine, testing::shared(form_file()));
    const std::string before = form_state(*find_session(engine, id)->document);
    forms::FieldPropertyChanges comb = tooltip("written before the refusal");
    // Name has no character limit, so the comb flag gets the whole change refused, tooltip
    // included.
    comb.flag_changes = {{forms::kFlagComb, true}};
    // Page indexes count from 0 but messages count from 1, so index 1 is reported as page 2. The
    // leading space in " Name" does not make it a new name: it still collides with Name.
    const std::vector<std::pair<DocumentEdit, std::string>> cases = {
        {edits::SetFieldProperties{"Name", comb}, "a comb of characters needs a character limit"},
        {edits::FillField{"Nope", {forms::FieldValue::Text{"x"}}}, "there is no field named Nope"},
        {edits::FillField{"Qty", {forms::FieldValue::Check{true}}},
         "Qty is a Text field and can't take Check(true)"},
        {edits::MoveFieldInTabOrder{"Nope", 0}, "there is no field named Nope"},
        {edits::DuplicateField{"Name", {0}}, "Name is already on those pages"},
        {edits::DuplicateField{"Name", {1}}, "page 2 does not exist"},
        {edits::AddField{" Name", {forms::NewFieldKind::Text{}}, 0, {10, 10, 90, 30}},
         "a field named Name already exists"},
    };
    // All refusals run against the same document, so the checks after the loop cover their
    // combined effect.
    for (const auto& [edit, message] : cases) {
        const auto refused = apply_to_document(engine, id, edit);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().kind(), EngineError::Kind::Form);
        EXPECT_EQ(refused.error().text(), message);
    }
    Session& session = *find_session(engine, id);
    // A refused edit must not leave an undo step either.
    EXPECT_TRUE(session.undo.empty());
    EXPECT_EQ(form_state(*session.document), before);
}

}  // namespace
}  // namespace ts::engine
