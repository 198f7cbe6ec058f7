// The Format, Validate, Calculate and Actions tabs over a real form: a
// field's display format, range, calculation and widget actions confirmed
// through the engine and saved, then read back by qpdf and by the dialog
// opened again.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cos/testing/save_oracle.hpp"
#include "engine/save_session.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "forms/testing/page_form.hpp"
#include "ui/dialogs/property_outcome_step.hpp"
#include "ui/dialogs/property_outcomes.hpp"
#include "ui/forms/field_properties_actions_tab.hpp"
#include "ui/forms/field_properties_format_tab.hpp"
#include "ui/forms/field_properties_value_tabs.hpp"
#include "ui/testing/app_frames.hpp"

namespace ts::ui {
namespace {

using forms::FieldAction;
using forms::FieldCalculation;
using forms::FieldFormat;
using forms::WidgetTrigger;

// Three text fields on one page: two to add up and their total.
std::string price_form() {
    // The three fields are objects 10 to 12 and the font is object 30; the reference lists below
    // rely on those numbers.
    forms::testing::PageForm form;
    form.fields = "10 0 R 11 0 R 12 0 R";
    // Each object is a field merged with its widget, so the same three references serve as the
    // form's fields and as the page's annotations.
    form.annots = form.fields;
    // Every /DA below selects /Helv, so the form's default resources have to map that name to the
    // font object 30.
    form.acroform_extra = "/DR << /Font << /Helv 30 0 R >> >>";
    form.objects = {
        {10,
         forms::testing::merged_widget("price", "20 150 120 170", "/FT /Tx /DA (/Helv 12 Tf 0 g)")},
        {11,
         forms::testing::merged_widget("qty", "20 100 120 120", "/FT /Tx /DA (/Helv 12 Tf 0 g)")},
        {12,
         forms::testing::merged_widget("total", "20 50 120 70", "/FT /Tx /DA (/Helv 12 Tf 0 g)")},
        {30, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
    };
    return form.pdf().finish();
}

// qpdf's JSON of the objects, keyed "obj:N G R".
struct QpdfObjects {
    // Stays null when qpdf's output can't be parsed. The lookups below then find nothing, and the
    // tests stop at their is_object checks.
    nlohmann::json objects;

    // The PDF goes through a temporary file because qpdf is run as a command. Parsing is told not
    // to throw and yields a discarded value on bad input. In qpdf's version 2 JSON, "qpdf" is an
    // array whose element 0 describes the file and element 1 maps the objects.
    explicit QpdfObjects(const cos::Bytes& pdf) {
        const cos::testing::TempFile file(pdf);
        const cos::testing::CommandResult read =
            cos::testing::run_command("qpdf --json=2 --json-key=qpdf " + file.path().string());
        EXPECT_EQ(read.exit_code, 0) << read.output;
        const nlohmann::json json = nlohmann::json::parse(read.output, nullptr, false);
        if (!json.is_discarded()) objects = json["qpdf"][1];
    }
    // The value a reference ("12 0 R") names; a direct value as it is.
    nlohmann::json resolve(const nlohmann::json& value) const {
        // Follows one reference only: "12 0 R" is looked up as "obj:12 0 R". Names and text are
        // strings too, but match no key and so come back unchanged.
        if (!value.is_string()) return value;
        const std::string key = "obj:" + value.get<std::string>();
        return objects.contains(key) ? objects[key]["value"] : value;
    }
    // Returns a copy of the first dictionary whose /T matches, or null when there is none. qpdf
    // marks text strings with "u:", so "total" is compared as "u:total". An entry without "value",
    // such as a stream, is searched as it stands and has no /T at that level.
    nlohmann::json field(std::string_view name) const {
        for (const auto& [key, object] : objects.items()) {
            const nlohmann::json& value = object.contains("value") ? object["value"] : object;
            if (value.is_object() && value.contains("/T") &&
                value["/T"] == "u:" + std::string(name))
                return value;
        }
        return {};
    }
    // The /JS text of a JavaScript action, without qpdf's "u:".
    std::string script(const nlohmann::json& action) const {
        // The action may be direct or a reference. Anything but a JavaScript action gives "not a
        // script", so a failed comparison shows what went wrong instead of an empty text.
        const nlohmann::json dict = resolve(action);
        if (!dict.is_object() || dict.value("/S", "") != "/JavaScript") return "not a script";
        const std::string js = dict.value("/JS", "");
        return js.starts_with("u:") ? js.substr(2) : js;
    }
};

// Holds an app with the price form open in its only tab. app refers into frames, so frames must
// stay declared before it. Both tests go through the same path: open the dialog, change its state,
// then apply the outcome.
struct FieldPropertiesScriptsFile : ::testing::Test {
    AppFrames frames;
    App& app = frames.app;
    engine::DocumentId id = 0;

    FieldPropertiesScriptsFile() {
        // The engine opens the document first, since the tab is built from the session's pages and
        // both are tied together by this id.
        id = engine::testing::open_in(app.documents.engine, engine::testing::shared(price_form()));
        app.documents.tabs.push_back(
            new_tab(id, session_pages(*engine::find_session(app.documents.engine, id)),
                    app.documents.default_view));
        app.documents.active_tab = 0;
    }
    engine::Session& session() { return *engine::find_session(app.documents.engine, id); }
    // Opens the dialog on the field's first widget, index 0. The returned reference points into
    // app.dialogs, so edits made through it are what the outcome step later applies. Opening again
    // reads the field afresh from the document.
    FieldPropertiesState& open(const char* name) {
        open_field_properties(app.documents, app.dialogs, app.requests, app.notice, name, 0);
        EXPECT_TRUE(app.dialogs.property_dialogs.field_props) << name;
        return *app.dialogs.property_dialogs.field_props;
    }
};

// Changes all four tabs at once, applies them as one edit, and checks the result twice: in the
// rewritten file through qpdf, and in the dialog opened again on the live session.
TEST_F(FieldPropertiesScriptsFile, FormatRangeSumAndActionsAreSavedAndReadBack) {
    FieldPropertiesState& total = open("total");
    // The field being edited is left out of the names on offer, so of the three fields only the
    // other two appear.
    EXPECT_EQ(total.other_field_names, (std::vector<std::string>{"price", "qty"}));
    // Category 1 has to be chosen first: it makes the format hold a Number, and std::get on the
    // next line throws for any other alternative.
    choose_format_category(total.format, 1);
    auto& number = std::get<FieldFormat::Number>(total.format.value);
    number.currency = "€";
    number.currency_before = false;
    choose_range_validation(total.validation);
    total.calculation.value = FieldCalculation::Simple{forms::CalcOp::Sum, {"price", "qty"}};
    // Kind 0 builds a script action and kind 1, below, a web link. value() throws if the text was
    // turned down, so a bad action ends the test here.
    put_field_action(total.actions, WidgetTrigger::Blur,
                     build_field_action(0, "app.alert(\"bye\");").value());
    // The spaces around the link are deliberate: the saved /URI is expected without them.
    put_field_action(total.actions, WidgetTrigger::MouseUp,
                     build_field_action(1, " https://example.org/help ").value());
    // total refers into the dialog state that the outcome step is about to work on, so the copy to
    // compare with is taken beforehand.
    const FieldPropertiesState edited = clone_field_properties_state(total);
    const std::size_t steps = session().undo.size();
    apply_field_properties_outcome(app.dialogs.property_dialogs, area_scope(app));
    // Format, validation, calculation and both actions must land as a single undo step. Nothing
    // after this makes sense if the edit was refused, hence the assertion, which prints the
    // session's edit error.
    ASSERT_EQ(session().undo.size(), steps + 1) << session().edit_error.value_or("");

    const auto saved = engine::save_rewritten(app.documents.engine, id);
    ASSERT_TRUE(saved);
    const cos::testing::CommandResult check = cos::testing::qpdf_check(**saved);
    EXPECT_EQ(check.exit_code, 0) << check.output;
    const QpdfObjects pdf(**saved);
    const nlohmann::json field = pdf.field("total");
    ASSERT_TRUE(field.is_object()) << pdf.objects.dump();
    // Field and widget share one dictionary, so the field's scripts and the widget's blur action
    // sit in the same /AA.
    const nlohmann::json aa = pdf.resolve(field["/AA"]);
    ASSERT_TRUE(aa.is_object()) << field.dump();
    // The writer spells the euro sign as a JavaScript escape.
    EXPECT_EQ(pdf.script(aa["/F"]), "AFNumber_Format(2, 0, 0, 0, \"\\u20AC\", false);");
    // One number format produces two scripts: /F shows the value and /K checks typing. Both take
    // the same arguments, and the final false is currency_before, which puts the sign after the
    // number.
    EXPECT_EQ(pdf.script(aa["/K"]), "AFNumber_Keystroke(2, 0, 0, 0, \"\\u20AC\", false);");
    // The test sets no bounds itself; 0 and 100 are what choosing the range validation starts
    // with.
    EXPECT_EQ(pdf.script(aa["/V"]), "AFRange_Validate(true, 0, true, 100);");
    EXPECT_EQ(pdf.script(aa["/C"]), "AFSimple_Calculate(\"SUM\", new Array(\"price\", \"qty\"));");
    EXPECT_EQ(pdf.script(aa["/Bl"]), "app.alert(\"bye\");");
    // The mouse-up action is stored as the widget's /A rather than in /AA with the other triggers.
    const nlohmann::json link = pdf.resolve(field["/A"]);
    EXPECT_EQ(link.value("/S", ""), "/URI") << field.dump();
    EXPECT_EQ(link.value("/URI", ""), "u:https://example.org/help");

    // The calculation order names the total.
    nlohmann::json order;
    // The form dictionary's object number isn't known after the rewrite, so it is recognised by
    // holding both /Fields and /CO.
    for (const auto& [key, object] : pdf.objects.items())
        if (object.contains("value") && object["value"].is_object() &&
            object["value"].contains("/Fields") && object["value"].contains("/CO"))
            order = pdf.resolve(object["value"]["/CO"]);
    ASSERT_TRUE(order.is_array()) << "no /CO";
    // price and qty have no calculation, so total must be the only entry.
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(pdf.resolve(order[0]).value("/T", ""), "u:total");

    // Opened again, the dialog shows what was confirmed.
    const FieldPropertiesState& again = open("total");
    // This reads the open session, not the saved bytes, so it checks the way from the edit back to
    // dialog state separately from the qpdf checks.
    EXPECT_EQ(again.format, edited.format);
    EXPECT_EQ(again.validation, edited.validation);
    EXPECT_EQ(again.calculation, edited.calculation);
    EXPECT_EQ(again.actions, edited.actions);
}

// The action is well formed, so building it succeeds; only applying it, where the page count is
// known, refuses it.
TEST_F(FieldPropertiesScriptsFile, AGoToPastTheLastPageIsRefusedAndTheDocumentStays) {
    FieldPropertiesState& price = open("price");
    // Kind 4 is the go-to-page action. The form has a single page, so page 2 is the first one past
    // the end.
    put_field_action(price.actions, WidgetTrigger::MouseDown, build_field_action(4, "2").value());
    apply_field_properties_outcome(app.dialogs.property_dialogs, area_scope(app));
    // The session is fresh from the fixture, so an empty undo list means that no step was
    // recorded.
    EXPECT_TRUE(session().undo.empty());
    ASSERT_TRUE(app.notice.notice) << "the refusal is shown";
    EXPECT_NE(app.notice.notice->find("the document has no page 2"), std::string::npos)
        << *app.notice.notice;
    // Opening again replaces the edited dialog state with what the document holds, so an action
    // left there would have come from the document.
    EXPECT_TRUE(open("price").actions.empty()) << "nothing was written";
}

}  // namespace
}  // namespace ts::ui
