/*
 * Opens a small scripted form through the engine, applies edits and tells from the values left in
 * other fields and in the XFA data which scripts ran. The same steps are repeated with scripts
 * disabled, where only the edit's own change may appear. The last test leaves the engine out and
 * compares two documents directly.
 */
#include "engine/xfa_script_edits.hpp"

#include <gtest/gtest.h>

#include "engine/edit_history.hpp"
#include "engine/open_session.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "engine/testing/xfa_forms.hpp"
#include "forms/field_tree.hpp"
#include "forms/form_filling.hpp"
#include "xfa/form_access.hpp"

namespace ts::engine {
namespace {

using testing::js_event;
using testing::text_field;

// Init is set on opening; typing into A writes Log; clicking B writes Out.
const std::string kScriptedFields =
    text_field("Init", js_event("initialize", "this.rawValue = 'opened'")) +
    text_field("A", js_event("change",
                             "xfa.form.form1.Log.rawValue = 'change:' + "
                             "xfa.event.newText")) +
    text_field("B", js_event("click", "xfa.form.form1.Out.rawValue = 'clicked'")) +
    text_field("Log") + text_field("Out");

// The data starts as an empty form1, so a value found later comes from an edit or a script.
cos::SharedBytes scripted_form_bytes() {
    return testing::shared(
        xfa::testing::pdf_text(xfa::testing::dynamic_form_objects(kScriptedFields, "<form1/>")));
}

// Returns 0 when opening failed. The failure is recorded with EXPECT, because GoogleTest's ASSERT
// macros work only in functions that return void.
DocumentId open_scripted(Engine& engine, bool scripts) {
    OpenContext context;
    context.scripts_disabled = !scripts;
    std::expected<Session, render::PdfOpenError> session =
        open_session(context, "scripted.pdf", std::nullopt, scripted_form_bytes(), std::nullopt);
    // The error may be read only when there is no session, hence the test inside the message.
    EXPECT_TRUE(session) << (session ? "" : session.error().message());
    return session ? add_session(engine, std::move(*session)) : 0;
}

// The id must belong to an open session, as the pointer is used without a test. An empty list
// means a field without a value, which the marker text keeps apart from a missing field.
std::vector<std::string> session_values(Engine& engine, DocumentId id, std::string_view name) {
    const Session* session = find_session(engine, id);
    for (const forms::FormField& field : forms::read_form_fields(*session->document).fields) {
        if (field.name == name) return field.value;
    }
    return {"(no such field)"};
}

// Looks only at the first node of that name directly under the first form1.
std::string session_data(Engine& engine, DocumentId id, std::string_view name) {
    const std::optional<xfa::XfaDataNode> data =
        xfa::read_xfa_datasets(*find_session(engine, id)->document);
    if (!data) return "(no data)";
    return xfa::data_text_at_path(*data, {{"form1", 0}, {std::string(name), 0}})
        .value_or("(no node)");
}

TEST(FormScriptsInTheEngine, OpeningRunsTheScriptsOnlyWhereAllowed) {
    Engine engine;
    const DocumentId on = open_scripted(engine, true);
    const Session& opened = *find_session(engine, on);
    EXPECT_TRUE(opened.scripts_allowed);
    EXPECT_FALSE(opened.scripts_off);
    // Init has no value in the file, so "opened" in the field and in the data shows that its
    // initialize script ran and was written to both.
    EXPECT_EQ(session_values(engine, on, "Init"), std::vector<std::string>{"opened"});
    EXPECT_EQ(session_data(engine, on, "Init"), "opened");
    // The whole note has to match, including the count: Init is the one value that the opening
    // changed.
    EXPECT_NE(std::ranges::find(opened.xfa_notes,
                                "This form's scripts changed it on opening (1 field value); "
                                "saving keeps those changes"),
              opened.xfa_notes.end());

    const DocumentId off = open_scripted(engine, false);
    EXPECT_FALSE(find_session(engine, off)->scripts_allowed);
    // An empty list, not the marker, so the field is there and its script did not run.
    EXPECT_EQ(session_values(engine, off, "Init"), std::vector<std::string>{});
    // The program's own opening keeps scripts off.
    const DocumentId program = testing::open_in(engine, scripted_form_bytes());
    EXPECT_FALSE(find_session(engine, program)->scripts_allowed);
    EXPECT_EQ(session_values(engine, program, "Init"), std::vector<std::string>{});
}

TEST(FormScriptsInTheEngine, AFieldEditRunsItsChangeScriptsAndWritesTheData) {
    Engine engine;
    const DocumentId id = open_scripted(engine, true);
    ASSERT_TRUE(
        apply_to_document(engine, id, edits::FillField{"A", {forms::FieldValue::Text{"typed"}}}));
    // The change script of A puts the new text behind "change:" and writes it to Log, so typing
    // "typed" gives "change:typed".
    EXPECT_EQ(session_values(engine, id, "Log"), std::vector<std::string>{"change:typed"});
    EXPECT_EQ(session_data(engine, id, "A"), "typed");
    EXPECT_EQ(session_data(engine, id, "Log"), "change:typed");
    // A failed batch does not fail the edit but goes to the errors, so the successful edit above
    // would not reveal it.
    EXPECT_TRUE(take_script_requests(engine, id).errors.empty());

    // Without scripts the same edit changes only the field.
    const DocumentId off = open_scripted(engine, false);
    ASSERT_TRUE(
        apply_to_document(engine, off, edits::FillField{"A", {forms::FieldValue::Text{"typed"}}}));
    EXPECT_EQ(session_values(engine, off, "Log"), std::vector<std::string>{});
    // The data of A follows the edit even without scripts; only Log depends on them.
    EXPECT_EQ(session_data(engine, off, "A"), "typed");
}

TEST(FormScriptsInTheEngine, RunFormScriptRunsTheNodesScriptWhereAllowed) {
    Engine engine;
    const DocumentId id = open_scripted(engine, true);
    ASSERT_TRUE(apply_to_document(engine, id, edits::RunFormScript{"form1[0].B[0]", "click"}));
    EXPECT_EQ(session_values(engine, id, "Out"), std::vector<std::string>{"clicked"});
    EXPECT_EQ(session_data(engine, id, "Out"), "clicked");

    // B has a click script but none for exit, so the edit fails, and the message names the node
    // and the event as they were asked for.
    const auto missing =
        apply_to_document(engine, id, edits::RunFormScript{"form1[0].B[0]", "exit"});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(), "form1[0].B[0] has no exit script");

    const DocumentId off = open_scripted(engine, false);
    // The form and the click are the same as in the successful run, so the refusal comes from the
    // session's setting alone, and Out stays empty.
    const auto refused =
        apply_to_document(engine, off, edits::RunFormScript{"form1[0].B[0]", "click"});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "the form's scripts don't run for this document");
    EXPECT_EQ(session_values(engine, off, "Out"), std::vector<std::string>{});
}

TEST(FormScriptsInTheEngine, ChangedFieldNamesCompareValues) {
    cos::Document before = testing::laid_out_form(kScriptedFields, "<form1><A>a</A></form1>");
    // The copy is made before the fill, so the first document keeps Log empty. A holds "a" in both
    // and must not be reported.
    cos::Document after = cos::copy_document(before);
    ASSERT_TRUE(forms::fill_field_by_name(after, "Log",
                                          forms::FieldValue{forms::FieldValue::Text{"new"}},
                                          forms::pass_through_runner()));
    EXPECT_EQ(changed_field_names(before, after), std::vector<std::string>{"Log"});
    // A document compared with itself shows that fields without a value count as equal too.
    EXPECT_TRUE(changed_field_names(before, before).empty());
}

}  // namespace
}  // namespace ts::engine
