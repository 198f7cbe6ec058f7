// The Field Properties dialog over a real form: opened the ways the program
// opens it, edited, confirmed through the engine and saved, then read back
// by qpdf, which must find the changed entries and nothing else changed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cos/testing/save_oracle.hpp"
#include "engine/save_session.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "forms/testing/page_form.hpp"
#include "ui/app/dispatcher.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/dialogs/property_outcome_step.hpp"
#include "ui/dialogs/property_outcomes.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/prepare/prepare_state.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/held_edits.hpp"

namespace ts::ui {
namespace {

using forms::testing::merged_widget;

// A text field, a check box and a dropdown on one page.
std::string three_field_form() {
    // Each field is merged with its only widget into one object, so the same three references
    // serve as the form's fields and the page's annotations.
    forms::testing::PageForm form;
    form.fields = "10 0 R 11 0 R 12 0 R";
    form.annots = form.fields;
    form.acroform_extra = "/DR << /Font << /Helv 30 0 R >> >>";
    // Each field takes a different route through the dialog. The text field has a border colour,
    // the check box has named on and off states with glyph 4, and the choice field has flag
    // 131072, the combo bit that makes it a dropdown.
    form.objects = {
        {10, merged_widget("name", "20 150 120 170",
                           "/FT /Tx /DA (/Helv 12 Tf 0 g) /MK << /BC [0 0 1] >>")},
        {11, merged_widget("agree", "20 100 34 114",
                           "/FT /Btn /V /Off /AS /Off /DA (/ZaDb 0 Tf 0 g) /MK << /CA (4) >> "
                           "/AP << /N << /Yes 20 0 R /Off 21 0 R >> >>")},
        {12, merged_widget("colour", "20 50 120 70",
                           "/FT /Ch /Ff 131072 /Opt [(Red) (Blue)] /DA (/Helv 10 Tf 0 g)")},
        {30, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
    };
    forms::testing::FormPdf pdf = form.pdf();
    // Objects 20 and 21 are the check box's /Yes and /Off looks, referred to by number above; the
    // off look draws nothing.
    pdf.stream(20, "/Type /XObject /Subtype /Form /BBox [0 0 14 14]", "0 g 2 2 10 10 re f");
    pdf.stream(21, "/Type /XObject /Subtype /Form /BBox [0 0 14 14]", "");
    return pdf.finish();
}

// The dictionaries of qpdf's JSON by their /T, entries as qpdf writes them.
std::map<std::string, nlohmann::json> fields_by_name(const cos::Bytes& pdf) {
    // qpdf reads the file by its path, so the temporary file has to outlive the command.
    const cos::testing::TempFile file(pdf);
    const cos::testing::CommandResult read =
        cos::testing::run_command("qpdf --json=2 --json-key=qpdf " + file.path().string());
    EXPECT_EQ(read.exit_code, 0) << read.output;
    std::map<std::string, nlohmann::json> fields;
    // Parsing without exceptions turns bad output into a discarded value. The map then stays
    // empty, and a caller's check for its names fails with a readable message.
    const nlohmann::json json = nlohmann::json::parse(read.output, nullptr, false);
    if (json.is_discarded()) return fields;
    // The second element of qpdf's array holds the objects. Streams have no "value" entry and are
    // passed over as null. Names keep qpdf's "u:" prefix for text, so the field "name" is found
    // under "u:name".
    for (const auto& [key, object] : json["qpdf"][1].items()) {
        const nlohmann::json& value = object.contains("value") ? object["value"] : nlohmann::json();
        if (value.is_object() && value.contains("/T"))
            fields[value["/T"].get<std::string>()] = value;
    }
    return fields;
}

// References are renumbered by the rewriting save, and a missing /Ff means
// 0, which the writer spells out.
nlohmann::json comparable(nlohmann::json value) {
    // Works on its own copy, so the caller's value stays as read.
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        // "12 0 R" and "7 0 R" both become "reference", so only the presence of a reference is
        // compared, not its target. Text strings carry the "u:" prefix and fail the character
        // test, so a text that ends in " R" is kept.
        if (text.ends_with(" R") && text.find_first_not_of("0123456789 R") == std::string::npos)
            return "reference";
    }
    // Restricted to dictionaries with a /T, so that nested dictionaries such as /MK gain no flag
    // entry.
    if (value.is_object() && value.contains("/T") && !value.contains("/Ff")) value["/Ff"] = 0;
    if (value.is_structured())
        for (auto& [key, inner] : value.items()) inner = comparable(inner);
    return value;
}

// The keys whose values differ, or that only one side has.
std::set<std::string> changed_keys(const nlohmann::json& before, const nlohmann::json& after) {
    // Both directions are needed: the first loop finds changed and removed keys, the second finds
    // added ones. The contains test comes before after[key], because reading a missing key from a
    // const object is undefined in this library.
    std::set<std::string> keys;
    for (const auto& [key, value] : before.items())
        if (!after.contains(key) || after[key] != value) keys.insert(key);
    for (const auto& [key, value] : after.items())
        if (!before.contains(key)) keys.insert(key);
    return keys;
}

// The form is opened in tab 0 for each test, with its original bytes kept for comparison. The
// frames are not started here, so tests that draw call frames.start() themselves.
struct FieldPropertiesFile : ::testing::Test {
    AppFrames frames;
    App& app = frames.app;
    std::string original = three_field_form();
    engine::DocumentId id = 0;

    FieldPropertiesFile() {
        id = engine::testing::open_in(app.documents.engine, engine::testing::shared(original));
        app.documents.tabs.push_back(
            new_tab(id, session_pages(*engine::find_session(app.documents.engine, id)),
                    app.documents.default_view));
        app.documents.active_tab = 0;
    }
    engine::Session& session() { return *engine::find_session(app.documents.engine, id); }
    // The reference points into the dialog's slot, which the next open fills anew and confirm
    // empties, so it must not be used after either.
    FieldPropertiesState& open(const char* name) {
        open_field_properties(app.documents, app.dialogs, app.requests, app.notice, name, 0);
        EXPECT_TRUE(app.dialogs.property_dialogs.field_props) << name;
        EXPECT_EQ(app.requests.dialog, (DialogKind{Dialog::FieldProps, 0}));
        return *app.dialogs.property_dialogs.field_props;
    }
    void confirm() {
        // Counted before applying, so the check below demands exactly one new undo step however
        // many fields changed; the engine's error, if there is one, is printed on failure.
        const std::size_t steps = session().undo.size();
        apply_field_properties_outcome(app.dialogs.property_dialogs, area_scope(app));
        EXPECT_FALSE(app.dialogs.property_dialogs.field_props) << "the slot is emptied";
        EXPECT_EQ(session().undo.size(), steps + 1) << session().edit_error.value_or("");
    }
};

TEST_F(FieldPropertiesFile, OpenedWithWhatTheDocumentHolds) {
    // The expected values come from the form: size 12 from /DA, blue from /BC. The list of other
    // names leaves out the field's own. All are checked before the next open replaces the slot.
    const FieldPropertiesState& text = open("name");
    EXPECT_EQ(text.kind, forms::FieldKind::Text);
    EXPECT_EQ(text.font_size, 12);
    ASSERT_TRUE(text.appearance);
    EXPECT_EQ(text.appearance->border_colour, (forms::Rgb{0, 0, 1}));
    EXPECT_EQ(text.other_field_names, (std::vector<std::string>{"agree", "colour"}));
    EXPECT_FALSE(text.check_style);
    ASSERT_TRUE(text.as_opened);
    EXPECT_EQ(text.as_opened->appearance, text.appearance) << "the copy equals the state shown";

    const FieldPropertiesState& box = open("agree");
    EXPECT_EQ(box.check_style, forms::CheckStyle::Check);
    EXPECT_EQ(box.on_state_name, "Yes");
    EXPECT_EQ(open("colour").options, (std::vector<std::string>{"Red", "Blue"}));

    // The earlier openings left a request behind; it is cleared so that the check below tells
    // whether the unknown name set one.
    app.requests.dialog.reset();
    open_field_properties(app.documents, app.dialogs, app.requests, app.notice, "missing", 0);
    EXPECT_FALSE(app.requests.dialog) << "an unknown field opens nothing";
}

TEST_F(FieldPropertiesFile, OkWithoutChangesAddsNoStep) {
    open("name");
    // Called directly because confirm() expects a new undo step, and here there must be none.
    apply_field_properties_outcome(app.dialogs.property_dialogs, area_scope(app));
    EXPECT_TRUE(session().undo.empty());
    EXPECT_FALSE(app.dialogs.property_dialogs.field_props);
}

TEST_F(FieldPropertiesFile, TheDoubleClickAndTheCommandOpenTheDialog) {
    frames.start();
    DocumentTab& tab = app.documents.tabs[0];
    // The first way in: a request left in the tab's PrepareState is taken up by the next frame.
    tool_record<PrepareState>(tab).properties_request = SelectedWidget{"colour", 0};
    frames.frame();
    ASSERT_TRUE(app.dialogs.property_dialogs.field_props);
    EXPECT_EQ(app.dialogs.property_dialogs.field_props->full_name, "colour");
    // Both the slot and the request are cleared, so the command has to open the dialog by itself.
    app.dialogs.property_dialogs.field_props.reset();
    app.requests.dialog.reset();

    // The command names no field; it takes the selected widget, here the check box.
    tool_record<PrepareState>(tab).selected = SelectedWidget{"agree", 0};
    run_command(app, "form.field.properties");
    ASSERT_TRUE(app.dialogs.property_dialogs.field_props);
    EXPECT_EQ(app.dialogs.property_dialogs.field_props->full_name, "agree");
}

TEST_F(FieldPropertiesFile, EditsReachTheSavedFileAndNothingElseChanges) {
    FieldPropertiesState& text = open("name");
    // The surrounding spaces must not reach the file: the field is looked for as "road" below.
    text.name = " road ";
    text.tooltip = "Street";
    text.read_only = true;
    text.has_max_length = true;
    text.max_length = 12;
    text.alignment = 1;
    // Moves the field without resizing it, so both horizontal edges shift: 20 to 120 becomes 30 to
    // 130 in /Rect.
    text.x += 10;
    text.appearance->border_colour = forms::Rgb{1, 0, 0};
    confirm();
    ASSERT_TRUE(tool_record<PrepareState>(app.documents.tabs[0]).selected);
    EXPECT_EQ(*tool_record<PrepareState>(app.documents.tabs[0]).selected,
              (SelectedWidget{"road", 0}))
        << "the selection follows the new name";

    FieldPropertiesState& box = open("agree");
    box.name = "consent";
    box.check_style = forms::CheckStyle::Cross;
    // Ticked by default means a default value equal to the on state's name, "Yes", which is saved
    // as /DV /Yes.
    box.default_value = box.on_state_name;
    confirm();

    FieldPropertiesState& list = open("colour");
    list.options.push_back("Green");
    list.default_value = "Blue";
    // "Green" was added last, after "Blue"; the sort flag asks for alphabetical order, so the
    // saved list differs from the order entered here.
    list.flags |= forms::kFlagSort;
    confirm();

    const auto saved = engine::save_rewritten(app.documents.engine, id);
    ASSERT_TRUE(saved);
    const cos::testing::CommandResult check = cos::testing::qpdf_check(**saved);
    EXPECT_EQ(check.exit_code, 0) << check.output;

    auto before = fields_by_name(cos::testing::bytes_of(original));
    auto after = fields_by_name(**saved);
    // Asserted first, because looking up a missing name in these maps would insert an empty value
    // and compare that.
    ASSERT_TRUE(before.contains("u:name") && after.contains("u:road")) << after.size();
    ASSERT_TRUE(after.contains("u:consent") && after.contains("u:colour"));

    // Appearance streams are redrawn with every change.
    const std::set<std::string> redrawn{"/AP"};
    // The key sets must be equal, so the test fails on an edit that did not arrive and also on an
    // entry changed without being asked. /AP is taken out before the comparison.
    const auto expect_changed = [&](const char* was, const char* now, std::set<std::string> keys) {
        std::set<std::string> changed =
            changed_keys(comparable(before[was]), comparable(after[now]));
        for (const std::string& key : redrawn) changed.erase(key);
        EXPECT_EQ(changed, keys) << now << ": " << after[now].dump();
    };
    // The new look also writes the border (/BS) and the text colour (/DA).
    expect_changed("u:name", "u:road",
                   {"/T", "/TU", "/Ff", "/MaxLen", "/Q", "/Rect", "/MK", "/BS", "/DA"});
    const nlohmann::json& road = after["u:road"];
    EXPECT_EQ(road["/TU"], "u:Street");
    // Bit 1 of /Ff is the read-only flag; the field had no /Ff before.
    EXPECT_EQ(road["/Ff"], 1);
    EXPECT_EQ(road["/MaxLen"], 12);
    EXPECT_EQ(road["/Q"], 1);
    EXPECT_EQ(road["/Rect"], nlohmann::json::parse("[30, 150, 130, 170]"));
    EXPECT_EQ(road["/MK"]["/BC"], nlohmann::json::parse("[1, 0, 0]"));

    // /V and /AS are not in the set: changing the default and the style leaves the box itself
    // unticked.
    expect_changed("u:agree", "u:consent", {"/T", "/DV", "/MK"});
    EXPECT_EQ(after["u:consent"]["/DV"], "/Yes");
    EXPECT_EQ(after["u:consent"]["/MK"]["/CA"], "u:8") << "the cross glyph";

    expect_changed("u:colour", "u:colour", {"/Opt", "/DV", "/Ff"});
    EXPECT_EQ(after["u:colour"]["/Opt"],
              nlohmann::json::parse(R"(["u:Blue", "u:Green", "u:Red"])"))
        << "sorted, as Sort items asks";
    // The default is kept as text and not as a position, so it still names "Blue" after sorting
    // has moved that option to the front.
    EXPECT_EQ(after["u:colour"]["/DV"], "u:Blue");
    // The sort bit is added to the combo bit already there, 131072 + 524288 = 655360, so the field
    // remains a dropdown.
    EXPECT_EQ(after["u:colour"]["/Ff"], 131072 | 0x80000);
}

// The selection follows a renamed field once the engine has renamed it,
// also when the rename outlives the frame's wait: the frames meanwhile keep
// the field selected by its old name. A refused rename leaves the selection.
TEST_F(FieldPropertiesFile, TheSelectionFollowsTheRenameOnceItHasLanded) {
    app.workspace.tools_panel_open = true;
    app.workspace.tools_pane = "form";
    frames.start();
    PrepareState& prepare = tool_record<PrepareState>(app.documents.tabs[0]);
    prepare.selected = SelectedWidget{"name", 0};
    // The cases build on each other, each renaming the field the last one left selected: "name" to
    // "road", then "road" to "street". "agree" is refused both times because the check box has
    // that name.
    const struct {
        const char* what;
        const char* name;
        bool long_edit;
        const char* selected;
    } cases[] = {
        {"a rename ending at once", "road", false, "road"},
        {"a refused rename ending at once", "agree", false, "road"},
        {"a rename outliving the wait", "street", true, "street"},
        {"a refused rename outliving the wait", "agree", true, "street"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(prepare.selected);
        // A copy, since the selection itself may change while the case runs.
        const SelectedWidget before = *prepare.selected;
        open(before.field.c_str()).name = c.name;
        std::optional<testing::HeldEdits> held;
        // The hold begins after the dialog is open but before the outcome is applied, so the
        // rename is the edit that has to wait.
        if (c.long_edit) held.emplace(app);
        apply_field_properties_outcome(app.dialogs.property_dialogs, area_scope(app));
        if (held) {
            ASSERT_TRUE(held->running());
            // More than one frame, to show that the old selection also survives repeated drawing
            // while the rename is pending.
            frames.frame();
            frames.frame();
            EXPECT_EQ(prepare.selected, before) << "kept while the rename runs";
            held->finish();
        }
        // One more frame in both kinds of case; after a held rename it is the one that moves the
        // selection.
        frames.frame();
        EXPECT_EQ(prepare.selected, (SelectedWidget{c.selected, 0}));
        // The selected name must also exist in the form, so a selection that moved on without the
        // rename, or stayed behind after it, is caught.
        EXPECT_TRUE(find_field_by_name(c.selected, *session().form_fields));
    }
}

}  // namespace
}  // namespace ts::ui
