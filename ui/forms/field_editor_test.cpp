/*
 * Drives the application frame by frame through a fake shell, clicking and typing on a one-page
 * PDF form, and checks what becomes of the text field's draft, its value and the undo list. The
 * fixture opens the document, shows it in a tab and runs frames until the page has a place on
 * screen; tests then click into the widget, type, and click outside it, which turns a changed
 * draft into one edit. Derived fixtures swap the field's entries and reuse that setup. One test
 * also saves the document and reads it back with qpdf, which must be installed.
 */
#include "ui/forms/field_editor.hpp"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

#include "cos/testing/save_oracle.hpp"
#include "engine/save_session.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "forms/testing/page_form.hpp"
#include "ui/canvas/page_mapping.hpp"
#include "ui/app/dispatcher.hpp"
#include "ui/testing/modal_windows.hpp"
#include "ui/testing/recorded_widgets.hpp"

namespace ts::ui {
namespace {

// The same rectangle as the "20 150 180 170" given to the widget below, in page units: 160 wide
// and 20 high. Change both together, or the clicks miss the field.
constexpr std::array<float, 4> kWidget{20, 150, 180, 170};

// A one-page form whose text field "name" holds "old" (or has the given
// flags and value), shown in a tab.
struct FormFrames : ::testing::Test {
    AppFrames frames;
    App& app = frames.app;
    engine::DocumentId id = 0;

    // `entries` replaces the default as a whole, so a fixture that passes other entries without a
    // /V starts with no value.
    explicit FormFrames(const std::string& entries = "/V (old)") {
        frames.start();
        forms::testing::PageForm form;
        form.fields = "10 0 R";
        // Object 10 is field and widget annotation in one, so it is listed both in the form's
        // fields and in the page's annotations.
        form.annots = "10 0 R";
        form.objects = {
            {10, forms::testing::merged_widget("name", "20 150 180 170",
                                               "/FT /Tx /DA (/Helv 0 Tf 0 g) " + entries)}};
        id = engine::testing::open_in(app.documents.engine,
                                      engine::testing::shared(form.pdf().finish()));
        // Needs `id` set already, since session() looks the session up by it and dereferences the
        // result unchecked.
        app.documents.tabs.push_back(
            new_tab(id, session_pages(session()), app.documents.default_view));
        app.documents.active_tab = 0;
        // on_screen() reads page geometries that exist once frames have laid the page out, so
        // tests can click right after construction.
        for (int i = 0; i < 4; ++i) frames.frame();
    }
    engine::Session& session() { return *engine::find_session(app.documents.engine, id); }
    DocumentTab& tab() { return app.documents.tabs[0]; }
    ViewRect on_screen(const std::array<float, 4>& rect) {
        const auto& geometries = tab().frame.area.page_geometries;
        // ASSERT macros need a function returning void, so the failure is recorded here and an
        // empty rectangle returned instead of calling front() on nothing.
        EXPECT_FALSE(geometries.empty());
        if (geometries.empty()) return {};
        return to_page_fraction(geometries.front().second, tab().pages[0], rect);
    }
    // An empty value gives "", while "(missing)" tells a failing test that the field itself is
    // gone.
    std::string value() {
        for (const forms::FormField& field : *session().form_fields)
            if (field.name == "name") return field.value.empty() ? "" : field.value.front();
        return "(missing)";
    }
    // Aims at the rectangle's centre, so a rectangle of no width clicks at an exact x. The extra
    // frame lets the effects of the click settle before a test looks at them.
    void click(const ViewRect& r) {
        const ViewPoint c = r.centre();
        testing::click_at(frames, {c.x, c.y});
        frames.frame();
    }
};

TEST_F(FormFrames, TypingAndClickingElsewhereMakesOneFillInEditThatUndoes) {
    click(on_screen(kWidget));
    ASSERT_TRUE(tab().field_draft);
    EXPECT_EQ(tab().field_draft->field_name, "name");
    EXPECT_EQ(tab().field_draft->text, "old");
    testing::type_text(frames, "X");
    frames.frame();
    ASSERT_TRUE(tab().field_draft);
    // A copy, because the click outside ends the draft and the later checks still need its text.
    const std::string typed = tab().field_draft->text;
    EXPECT_NE(typed.find('X'), std::string::npos) << typed;
    EXPECT_TRUE(session().undo.empty()) << "no edit while typing";

    // This spot spans heights 40 to 60, well below the widget's 150 to 170.
    click(on_screen({20, 40, 60, 60}));  // the page outside the field
    EXPECT_FALSE(tab().field_draft);
    ASSERT_EQ(session().undo.size(), 1u);
    EXPECT_EQ(session().undo.back().label.text, "Fill in name");
    EXPECT_EQ(value(), typed);
    EXPECT_FALSE(tab().last_committed_draft) << "the staged draft goes with its applied edit";

    // The saved file holds the typed value as the field's /V.
    const auto saved = engine::save_rewritten(app.documents.engine, id);
    ASSERT_TRUE(saved) << saved.error().message();
    cos::testing::TempFile file(**saved);
    const auto json = cos::testing::run_command("qpdf --json " + file.path().string());
    ASSERT_EQ(json.exit_code, 0) << json.output;
    const nlohmann::json parsed = nlohmann::json::parse(json.output);
    std::string stored = "(no field)";
    // In qpdf's JSON the second element of "qpdf" maps object names to objects. Streams have no
    // "value" member, so the object itself is searched and simply shows no /T. Text strings carry
    // the prefix "u:", hence "u:name".
    for (const auto& [key, object] : parsed["qpdf"][1].items()) {
        const nlohmann::json& value = object.contains("value") ? object["value"] : object;
        if (value.is_object() && value.value("/T", "") == "u:name") stored = value.value("/V", "");
    }
    EXPECT_EQ(stored, "u:" + typed);

    ASSERT_TRUE(run_command(app, "edit.undo"));
    EXPECT_EQ(value(), "old");
}

// A click puts the caret where it fell: before the text at the field's left
// edge, after it past its end.
TEST_F(FormFrames, AClickPlacesTheCaretWhereItFell) {
    const ViewRect field = on_screen(kWidget);
    const struct {
        float across;  // of the field's width
        const char* key;
        const char* stored;
    } cases[] = {{0.0f, "X", "Xold"}, {0.95f, "Y", "XoldY"}};
    // The cases build on each other: the second click lands in the "Xold" that the first one
    // stored, so their order matters.
    for (const auto& c : cases) {
        // The one-pixel margin at both ends keeps the click inside the widget even at 0.0.
        const float x = field.min_x + 1 + c.across * (field.width() - 2);
        click(ViewRect{x, field.min_y, x, field.max_y});
        testing::type_text(frames, c.key);
        click(on_screen({20, 40, 60, 60}));  // the page outside the field
        EXPECT_EQ(value(), c.stored) << c.across;
    }
}

struct LongValueFrames : FormFrames {
    LongValueFrames() : FormFrames("/V (John Smith)") {}
};

TEST_F(LongValueFrames, AClickInsideTheTextPutsTheCaretBetweenItsCharacters) {
    const ViewRect field = on_screen(kWidget);
    // "John Smith" at the field's size spans far more than a tenth of it.
    const float x = field.min_x + field.width() * 0.1f;
    click(ViewRect{x, field.min_y, x, field.max_y});
    testing::type_text(frames, "X");
    ASSERT_TRUE(tab().field_draft);
    const std::string typed = tab().field_draft->text;
    const std::size_t at = typed.find('X');
    ASSERT_NE(at, std::string::npos) << typed;
    // "John Smith" has 10 characters, so an X at index 0 or 10 would mean the caret went to an
    // end; 1 to 9 lies between characters.
    EXPECT_GT(at, 0u) << typed;
    EXPECT_LT(at, std::string("John Smith").size()) << typed;
    EXPECT_EQ(std::string(typed).erase(at, 1), "John Smith") << typed;
}

// "Ada" shares no text with "Bo", so a lost Ctrl+A leaves some of the old value in the draft and
// fails the comparison.
struct AdaFrames : FormFrames {
    AdaFrames() : FormFrames("/V (Ada)") {}
};

// A click into the field, Ctrl+A and "Bo", all reported between two frames
// (a slow frame): the field opens on the click and takes the keyboard frames
// later, yet Ctrl+A still selects its text and the typing replaces it.
TEST_F(AdaFrames, KeysPressedRightAfterAClickReachTheFieldItOpens) {
    const ViewRect field = on_screen(kWidget);
    const ImVec2 at(field.min_x + field.width() * 0.1f, (field.min_y + field.max_y) / 2);
    FakeShell& shell = frames.shell;
    // Queued directly instead of through click(), which would run frames between the click and the
    // keys.
    shell.queue_input(QueuedButton{GLFW_MOUSE_BUTTON_LEFT, true, at});
    shell.queue_input(QueuedButton{GLFW_MOUSE_BUTTON_LEFT, false, at});
    shell.queue_input(QueuedKey{GLFW_KEY_LEFT_CONTROL, GLFW_PRESS, 0});
    shell.queue_input(QueuedKey{GLFW_KEY_A, GLFW_PRESS, GLFW_MOD_CONTROL});
    shell.queue_input(QueuedKey{GLFW_KEY_A, GLFW_RELEASE, GLFW_MOD_CONTROL});
    shell.queue_input(QueuedKey{GLFW_KEY_LEFT_CONTROL, GLFW_RELEASE, GLFW_MOD_CONTROL});
    for (const char c : std::string("Bo")) {
        // The key code ignores case ('B' gives GLFW_KEY_A + 1), while the character event below
        // carries the capital letter.
        const int key = GLFW_KEY_A + (std::tolower(c) - 'a');
        shell.queue_input(QueuedKey{key, GLFW_PRESS, 0});
        shell.queue_input(QueuedCharacter{static_cast<unsigned>(c)});
        shell.queue_input(QueuedKey{key, GLFW_RELEASE, 0});
    }
    // Ends early once the shell asks for no further frame; the cap of 40 keeps the test from
    // running on if it never stops asking.
    for (int i = 0; i < 40 && shell.wait_for_next_frame(std::chrono::milliseconds(50)); ++i)
        frames.frame();
    ASSERT_TRUE(tab().field_draft) << "the click opens the field";
    EXPECT_EQ(tab().field_draft->text, "Bo");
}

struct PasswordFrames : FormFrames {
    // 8192 is bit 14 of /Ff, the password flag of a PDF text field.
    PasswordFrames() : FormFrames("/Ff 8192") {}
};

TEST_F(PasswordFrames, APasswordFieldIsTypedIntoMaskedAndStored) {
    click(on_screen(kWidget));
    ASSERT_TRUE(tab().field_draft) << "the click opens the password field";
    const testing::RecordedWidgets widgets = testing::recorded_widgets(
        frames.shell.context().imgui(), [&] { testing::type_text(frames, "s3cret"); });
    bool masked_input = false;
    // A masked input is recognised by a text-input node that reports no value; the plain text is
    // checked later, in the field itself.
    for (const auto& [node_id, node] : widgets.tree.nodes)
        if (node.role == WidgetRole::TextInput && !node.value) masked_input = true;
    EXPECT_TRUE(masked_input) << "the input shows its text masked";
    click(on_screen({20, 40, 60, 60}));
    EXPECT_FALSE(tab().field_draft);
    EXPECT_EQ(value(), "s3cret");
    ASSERT_EQ(session().undo.size(), 1u);
    EXPECT_EQ(session().undo.back().label.text, "Fill in name");
}

TEST_F(FormFrames, LeavingAnUnchangedFieldMakesNoEdit) {
    click(on_screen(kWidget));
    ASSERT_TRUE(tab().field_draft);
    click(on_screen({20, 40, 60, 60}));
    EXPECT_FALSE(tab().field_draft);
    EXPECT_TRUE(session().undo.empty());
}

}  // namespace
}  // namespace ts::ui
