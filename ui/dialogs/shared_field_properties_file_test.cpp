// Tab order and Shared Field Properties over a real file, through the
// program: the arrow's edit reorders the page's widgets, one Shared OK
// changes both text fields as one undo step, and qpdf reads the saved
// file back.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cos/testing/save_oracle.hpp"
#include "engine/save_session.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "forms/testing/page_form.hpp"
#include "ui/app/dialog_outcome_step.hpp"
#include "ui/app/dispatcher.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/dialogs/property_outcome_step.hpp"
#include "ui/dialogs/property_outcomes.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/forms/shared_field_properties.hpp"
#include "ui/prepare/prepare_state.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/held_edits.hpp"

namespace ts::ui {
namespace {

using forms::testing::merged_widget;

// Two text fields with tooltips and a check box on one page.
std::string two_texts_and_a_box() {
    // The page lists the widgets in the order of the fields, so the tab order starts as first,
    // second, box. "second" also has /Ff 2, the Required flag, which a shared change to other
    // flags must keep.
    forms::testing::PageForm form;
    form.fields = "10 0 R 11 0 R 12 0 R";
    form.annots = form.fields;
    form.acroform_extra = "/DR << /Font << /Helv 30 0 R >> >>";
    form.objects = {
        {10, merged_widget("first", "20 150 120 170", "/FT /Tx /TU (First) /DA (/Helv 12 Tf 0 g)")},
        {11, merged_widget("second", "20 120 120 140",
                           "/FT /Tx /TU (Second) /Ff 2 /DA (/Helv 12 Tf 0 g)")},
        {12, merged_widget("box", "20 90 34 104",
                           "/FT /Btn /V /Off /AS /Off /DA (/ZaDb 0 Tf 0 g) "
                           "/AP << /N << /Yes 20 0 R /Off 21 0 R >> >>")},
        {30, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
    };
    forms::testing::FormPdf pdf = form.pdf();
    // The check box's two appearances, named as 20 and 21 in its /AP. They are streams, so they
    // are added apart from the plain objects above.
    pdf.stream(20, "/Type /XObject /Subtype /Form /BBox [0 0 14 14]", "0 g 2 2 10 10 re f");
    pdf.stream(21, "/Type /XObject /Subtype /Form /BBox [0 0 14 14]", "");
    return pdf.finish();
}

// qpdf's JSON of the file: objects by "obj:N 0 R" key.
nlohmann::json qpdf_objects(const cos::Bytes& pdf) {
    const cos::testing::TempFile file(pdf);
    const cos::testing::CommandResult read =
        cos::testing::run_command("qpdf --json=2 --json-key=qpdf " + file.path().string());
    EXPECT_EQ(read.exit_code, 0) << read.output;
    // Parsed without exceptions: bad output gives a discarded value, turned into an empty object
    // so that lookups find nothing. In qpdf's version 2 JSON, "qpdf" is an array whose second
    // element holds the objects.
    const nlohmann::json json = nlohmann::json::parse(read.output, nullptr, false);
    return json.is_discarded() ? nlohmann::json::object() : json["qpdf"][1];
}

// Resolves a reference such as "10 0 R" through the key "obj:10 0 R". An unknown object, or a
// stream, which has no "value" entry, gives null.
nlohmann::json value_of(const nlohmann::json& objects, const std::string& reference) {
    const std::string key = "obj:" + reference;
    if (!objects.contains(key)) return {};
    const nlohmann::json& object = objects[key];
    return object.contains("value") ? object["value"] : nlohmann::json();
}

// The /T of each widget in the page's /Annots, in order.
std::vector<std::string> page_annots(const nlohmann::json& objects) {
    std::vector<std::string> names;
    for (const auto& [key, object] : objects.items()) {
        const nlohmann::json& value = object.contains("value") ? object["value"] : nlohmann::json();
        // Objects are told apart by /Type, since a rewritten file may number them differently.
        // With a single page, the names are that page's widgets alone.
        if (!value.is_object() || value.value("/Type", "") != "/Page") continue;
        for (const auto& reference : value["/Annots"])
            names.push_back(value_of(objects, reference.get<std::string>()).value("/T", "?"));
    }
    return names;
}

// The field dictionaries by /T.
std::map<std::string, nlohmann::json> fields_of(const nlohmann::json& objects) {
    std::map<std::string, nlohmann::json> fields;
    for (const auto& [key, object] : objects.items()) {
        const nlohmann::json& value = object.contains("value") ? object["value"] : nlohmann::json();
        // A merged widget is field and annotation in one dictionary, so its /T, /Ff and /TU are
        // all found here. Two dictionaries with the same /T would leave the later one.
        if (value.is_object() && value.contains("/T"))
            fields[value["/T"].get<std::string>()] = value;
    }
    return fields;
}

// The sample document opened straight in the engine, with a tab built for it by hand. `app` refers
// into `frames`, so `frames` must be declared first.
struct SharedPropertiesFile : ::testing::Test {
    AppFrames frames;
    App& app = frames.app;
    engine::DocumentId id = 0;

    SharedPropertiesFile() {
        id = engine::testing::open_in(app.documents.engine,
                                      engine::testing::shared(two_texts_and_a_box()));
        app.documents.tabs.push_back(
            new_tab(id, session_pages(*engine::find_session(app.documents.engine, id)),
                    app.documents.default_view));
        app.documents.active_tab = 0;
    }
    // Looked up on each call and not kept, so it reflects the engine's present state.
    engine::Session& session() { return *engine::find_session(app.documents.engine, id); }
    PrepareState& prepare() { return tool_record<PrepareState>(app.documents.tabs[0]); }
    nlohmann::json saved() {
        // Saves the document as a complete rewrite in memory, has qpdf check it, and returns its
        // objects. Each call saves again, so a test can compare the file before and after an edit.
        const auto bytes = engine::save_rewritten(app.documents.engine, id);
        EXPECT_TRUE(bytes);
        // EXPECT_TRUE does not end the function, so a failed save must return before the bytes are
        // used.
        if (!bytes) return nlohmann::json::object();
        const cos::testing::CommandResult check = cos::testing::qpdf_check(**bytes);
        EXPECT_EQ(check.exit_code, 0) << check.output;
        return qpdf_objects(**bytes);
    }
};

// Goes through the choices of open_field_properties: a clicked field within a selection of two, a
// field outside it, a selection of one, and a selection that can't be edited.
TEST_F(SharedPropertiesFile, PropertiesOpensTheSharedDialogForSeveralAndTheSingleForOne) {
    prepare().selected = SelectedWidget{"first", 0};
    prepare().also_selected = {SelectedWidget{"second", 0}};
    open_field_properties(app.documents, app.dialogs, app.requests, app.notice, "first", 0);
    EXPECT_EQ(app.requests.dialog, (DialogKind{Dialog::BulkFieldProps, 0}));
    ASSERT_TRUE(app.dialogs.property_dialogs.bulk_field_props);
    // The selected field comes first, then the others.
    EXPECT_EQ(app.dialogs.property_dialogs.bulk_field_props->names,
              (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(app.dialogs.property_dialogs.field_props);

    // A field outside the selection opens alone.
    open_field_properties(app.documents, app.dialogs, app.requests, app.notice, "box", 0);
    EXPECT_EQ(app.requests.dialog, (DialogKind{Dialog::FieldProps, 0}));
    // Opening the single dialog also drops the shared state, so two property dialogs are never
    // held at once here.
    EXPECT_FALSE(app.dialogs.property_dialogs.bulk_field_props);

    prepare().also_selected.clear();
    open_field_properties(app.documents, app.dialogs, app.requests, app.notice, "first", 0);
    EXPECT_EQ(app.requests.dialog, (DialogKind{Dialog::FieldProps, 0}));
    ASSERT_TRUE(app.dialogs.property_dialogs.field_props);
    EXPECT_EQ(app.dialogs.property_dialogs.field_props->full_name, "first");

    // A selection that can't be edited together says why and opens nothing.
    app.requests.dialog.reset();
    // Without its editable document the session has no fields to change, so the same selection of
    // two is now refused.
    session().document.reset();
    prepare().also_selected = {SelectedWidget{"second", 0}};
    open_field_properties(app.documents, app.dialogs, app.requests, app.notice, "first", 0);
    EXPECT_FALSE(app.requests.dialog);
    ASSERT_TRUE(app.notice.notice);
    EXPECT_EQ(*app.notice.notice, kSharedFieldWithoutWidget);
}

// Each result is read from a saved file and not from the dialog's state, so the edits have to
// reach the written PDF.
TEST_F(SharedPropertiesFile, TheDownArrowReordersThePageAndOneOkChangesBothTextFields) {
    // The starting order. qpdf puts "u:" before text strings and "/" before names, hence "u:first"
    // but "/Page".
    ASSERT_EQ(page_annots(saved()), (std::vector<std::string>{"u:first", "u:second", "u:box"}));
    // What the first row's down arrow queues.
    ASSERT_TRUE(apply_edit(edit_scope(app), engine::edits::MoveFieldInTabOrder{"first", 0}));
    EXPECT_EQ(page_annots(saved()), (std::vector<std::string>{"u:second", "u:first", "u:box"}));

    prepare().selected = SelectedWidget{"first", 0};
    prepare().also_selected = {SelectedWidget{"second", 0}};
    open_field_properties(app.documents, app.dialogs, app.requests, app.notice, "first", 0);
    ASSERT_TRUE(app.dialogs.property_dialogs.bulk_field_props);
    BulkFieldProperties& state = *app.dialogs.property_dialogs.bulk_field_props;
    // `checked` says that the property is to be changed in all the fields, `value` what it
    // becomes. Properties left unchecked keep what each field had.
    state.read_only.checked = true;
    state.read_only.value = true;
    state.tooltip.checked = true;
    // A checked but empty tooltip removes /TU; the saved fields are expected to lack the key, not
    // to hold an empty string.
    state.tooltip.value.clear();
    // Counted after the move above, which has added an undo step of its own.
    const std::size_t steps = session().undo.size();
    DialogOutcome outcome = fresh_outcome(DialogKind{Dialog::BulkFieldProps, 0});
    apply_shared_field_properties_outcome(app.dialogs.property_dialogs, area_scope(app), outcome);
    EXPECT_TRUE(outcome.close_requested) << state.error.value_or("");
    EXPECT_EQ(session().undo.size(), steps + 1) << "one step for both fields";

    std::map<std::string, nlohmann::json> fields = fields_of(saved());
    for (const char* name : {"u:first", "u:second"}) {
        // Bit 1 of /Ff is ReadOnly. "first" goes from 0 to 1 and "second" from 2 to 3, so its
        // Required bit is still set.
        EXPECT_EQ(fields[name].value("/Ff", 0) & 1, 1) << name;
        EXPECT_FALSE(fields[name].contains("/TU")) << name;
    }
    EXPECT_EQ(fields["u:second"].value("/Ff", 0) & 2, 2) << "Required stays";

    // A single undo restores both fields, flags and tooltips, which proves that the change was one
    // step.
    ASSERT_TRUE(run_command(app, "edit.undo"));
    fields = fields_of(saved());
    EXPECT_EQ(fields["u:first"].value("/Ff", 0) & 1, 0);
    EXPECT_EQ(fields["u:second"].value("/Ff", 0), 2);
    EXPECT_EQ(fields["u:first"]["/TU"], "u:First");
    EXPECT_EQ(fields["u:second"]["/TU"], "u:Second");
}

// An OK whose edit outlives the frame's wait leaves the dialog open, frames
// going on, until the edit ends: applied, the dialog closes; refused, it
// stays open with the reason inside. An OK pressed meanwhile starts no
// other edit.
TEST_F(SharedPropertiesFile, AnOkOutlivingTheFramesWaitWaitsForItsResult) {
    frames.start();
    const DialogKind shared{Dialog::BulkFieldProps, 0};
    // Does what a click on OK leads to: the dialog is marked confirmed and its outcome is applied
    // at once, without drawing a frame.
    const auto press_ok = [&] {
        DialogOutcome outcome = fresh_outcome(shared);
        app.dialogs.property_dialogs.confirmed = true;
        apply_dialog_outcome(app, outcome, false);
    };
    // The refused round leaves its dialog open; the applied round then opens the properties anew
    // and starts from fresh state.
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "a comb without a limit is refused" : "read-only is applied");
        prepare().selected = SelectedWidget{"first", 0};
        prepare().also_selected = {SelectedWidget{"second", 0}};
        open_field_properties(app.documents, app.dialogs, app.requests, app.notice, "first", 0);
        // A reference to the optional itself, so that the test sees it become empty when the
        // dialog closes.
        std::optional<BulkFieldProperties>& state = app.dialogs.property_dialogs.bulk_field_props;
        ASSERT_TRUE(state);
        if (refused) {
            // Finds the comb flag by its mask. Neither text field has a /MaxLen, which a comb
            // needs to divide the field into cells, so the edit is refused.
            const auto comb = std::ranges::find(state->flags, forms::kFlagComb, &SharedFlag::mask);
            ASSERT_NE(comb, state->flags.end());
            comb->checked = comb->value = true;
        } else {
            state->read_only.checked = state->read_only.value = true;
        }
        const std::size_t steps = session().undo.size();
        // Keeps the edit from ending until finish(), so the frames below are drawn while it runs.
        testing::HeldEdits held(app);
        press_ok();
        ASSERT_TRUE(held.running());
        // Marks which edit is running: a second one would carry another start time.
        const auto started = app.editing.running_edit->started;
        frames.frame();
        // The second OK, pressed while the first edit is still held.
        press_ok();
        frames.frame();
        EXPECT_EQ(app.requests.dialog, shared) << "open while the edit runs";
        ASSERT_TRUE(state);
        EXPECT_FALSE(state->error);
        ASSERT_TRUE(held.running());
        EXPECT_EQ(app.editing.running_edit->started, started) << "no second edit";

        held.finish();
        // The result is taken up in a frame after the edit has ended, not by finish() itself.
        frames.frame();
        // A refused edit leaves no undo step; an applied one adds exactly one for both fields.
        EXPECT_EQ(session().undo.size(), steps + (refused ? 0 : 1));
        if (refused) {
            EXPECT_EQ(app.requests.dialog, shared);
            ASSERT_TRUE(state);
            EXPECT_EQ(state->error,
                      "Change field properties failed: a comb of characters needs a character "
                      "limit");
        } else {
            EXPECT_FALSE(app.requests.dialog);
            EXPECT_FALSE(state);
        }
    }
}

}  // namespace
}  // namespace ts::ui
