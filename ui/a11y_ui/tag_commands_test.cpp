// The tagging commands and the Set Alternate Text dialog in real frames of
// the program over a tagged file the test writes: the figures as the dialog
// walks them, their pictures, and what qpdf and pdfinfo read in the file
// saved afterwards.
#include "ui/a11y_ui/tag_commands.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "renderpool/render_pool.hpp"
#include "ui/app/app.hpp"
#include "ui/app/dispatcher.hpp"
#include "ui/canvas/side_panels.hpp"
#include "ui/dialogs/alt_text_dialog.hpp"
#include "ui/dialogs/dialog_outcomes.hpp"
#include "ui/document_files/saving.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/shell/shell_uploader.hpp"
#include "ui/tags_ui/testing/tagged_pdf.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/command_output.hpp"
#include "ui/testing/logged_text.hpp"
#include "ui/testing/modal_windows.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

// Opens one PDF from a temporary folder in the real app and drives the alternate text dialog by
// keyboard and mouse. `alt` and `preview` refer to the app's own state, so a test sees what the
// dialog holds right after a frame. `open` must come first: it starts the frames and makes the
// single tab the other helpers use.
struct TaggedFileFrames : AppFrames {
    TestFolder folder;
    AltTextState& alt = app.dialogs.property_dialogs.alt_text;
    AltFigurePreview& preview = app.dialogs.property_dialogs.alt_preview;
    std::string dialog_text;

    void open(const std::string& bytes) {
        start();
        // With this set, the tab is there as soon as `open_paths` returns, which the count below
        // relies on.
        app.synchronous_work = true;
        open_paths(area_scope(app), testing::write_file(folder.path() / "tagged.pdf", bytes));
        ASSERT_EQ(app.documents.tabs.size(), 1u);
        frame();
    }
    engine::Session& session() {
        return *session_of(app.documents, app.documents.tabs[0].document_id);
    }
    // Frames until the condition holds, at most 30 s.
    template <typename Condition>
    bool frames_until(Condition done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    // The dialog's body drawn in a window of its own, with the text it logged.
    void logged_frame() {
        // Draws the body over the app's real `alt` and `preview`, but its outcome is a local and
        // dropped, so a drawing made for its text can't close the dialog.
        shell.frame([this](ShellContext& context) {
            ImGui::Begin("probe");
            dialog_text = logged_text([&] {
                ShellUploader textures(context);
                DialogOutcome outcome = fresh_outcome(DialogKind{Dialog::AltText, 0});
                alt_text_body(app.documents, alt, preview, textures, outcome,
                              theme_palette(context.imgui()));
            });
            ImGui::End();
        });
    }
    // Frames while the dialog window appears.
    void settle() {
        for (int i = 0; i < 10; ++i) frame();
    }
    // Activates an item of the dialog window as the keyboard does.
    void activate(const std::string& label) {
        ImGuiWindow* window = testing::modal_window(*this, "dialog");
        ASSERT_NE(window, nullptr);
        // `GetID` hashes the whole label, `##` suffix included, so callers must give it exactly as
        // the dialog does. ImGui acts on the request in the next frame; the second frame draws
        // what it changed.
        ImGui::ActivateItem(window->GetID(label.c_str()));
        frame();
        frame();
    }
    // A click into the dialog's text box, then the text typed.
    void type_alternate_text(const char* text) {
        const auto at = testing::find_item(*this, testing::modal_window(*this, "dialog"),
                                           "##alternate-text", 40.0f);
        // Returning quietly is what lets a test type at a disabled box and then check that the
        // text stayed as it was.
        if (!at) return;  // a disabled box is never hovered
        testing::click_at(*this, *at);
        testing::type_text(*this, text);
    }
    // 0 "Save & Close", 1 "Cancel".
    void click_footer(std::size_t index) {
        // The click point is worked out from this row, so labels and order must match the dialog's
        // footer.
        const RowButton row[] = {{"Save & Close", true}, {"Cancel"}};
        testing::click_at(*this, testing::row_button_centre(*this, "dialog", row, index));
    }
    std::string save() {
        const std::string saved = (folder.path() / "saved.pdf").string();
        // EXPECT, because gtest's ASSERT macros return without a value and can't be used in a
        // function that returns a string.
        EXPECT_TRUE(save_tab(app.files.saves, area_scope(app), app.documents.tabs[0].document_id,
                             saved, true));
        return saved;
    }
};

// The saved file's objects as qpdf reads them, by "obj:N G R".
nlohmann::json qpdf_objects(const std::string& path) {
    const std::string out = testing::command_output("qpdf --json=2 '" + path + "'");
    // The helper's output ends with a line beginning `exit`, cut off here; without one `rfind`
    // gives `npos` and the whole text is parsed. The last argument makes bad JSON a discarded
    // value instead of an exception.
    const auto json = nlohmann::json::parse(out.substr(0, out.rfind("\nexit")), nullptr, false);
    if (json.is_discarded()) {
        ADD_FAILURE() << out;
        return {};
    }
    // Version 2 of qpdf's JSON holds a pair under `qpdf`: a header first, then the map of objects.
    return json["qpdf"][1];
}

std::vector<nlohmann::json> elements_of_type(const nlohmann::json& objects, const char* type) {
    std::vector<nlohmann::json> found;
    for (const auto& [key, object] : objects.items()) {
        // Streams carry `stream` in place of `value`, so they become null here and the next line
        // passes over them.
        const auto& value = object.contains("value") ? object["value"] : nlohmann::json();
        // `is_object` must come first: `value()` throws on a number, array or string.
        if (value.is_object() && value.value("/S", "") == type) found.push_back(value);
    }
    return found;
}

TEST(AltTextDialog, WalksTheFiguresWithTheirPresentTextsAndDropsUnsavedOnes) {
    TaggedFileFrames f;
    f.open(testing::tagged_pdf(false, "Blue box"));
    ASSERT_TRUE(run_command(f.app, "a11y.alt_text"));
    f.frame();
    ASSERT_TRUE(f.alt.active);
    ASSERT_EQ(f.alt.figures.size(), 2u);
    EXPECT_EQ(f.alt.alt_texts, (std::vector<std::string>{"", "Blue box"}));
    EXPECT_EQ(f.alt.current, 0u);
    f.logged_frame();
    EXPECT_NE(f.dialog_text.find("Figure 1 of 2 on page 1"), std::string::npos) << f.dialog_text;
    f.settle();

    f.activate("chevron-left##icon");
    EXPECT_EQ(f.alt.current, 0u) << "Previous is disabled at the first figure";
    f.activate("chevron-right##icon");
    EXPECT_EQ(f.alt.current, 1u);
    f.activate("chevron-right##icon");
    EXPECT_EQ(f.alt.current, 1u) << "Next is disabled at the last figure";

    // Typing into the text box, then ticking Decorative keeps the text.
    f.type_alternate_text(" and more");
    f.activate("Decorative figure");
    EXPECT_TRUE(f.alt.decorative[1]);
    f.type_alternate_text("lost");
    EXPECT_EQ(f.alt.alt_texts[1], "Blue box and more") << "a decorative figure's box takes no text";

    // Run while the dialog is still open: the state is built anew from the document, where nothing
    // was saved.
    ASSERT_TRUE(run_command(f.app, "a11y.alt_text"));
    f.frame();
    EXPECT_EQ(f.alt.alt_texts[1], "Blue box") << "opening again discards what was not saved";
    EXPECT_FALSE(f.alt.decorative[1]);
}

TEST(AltTextDialog, ShowsTheFiguresPictureFromTheRenderPool) {
    TaggedFileFrames f;
    f.open(testing::tagged_pdf());
    ASSERT_TRUE(run_command(f.app, "a11y.alt_text"));
    f.settle();
    // An idle window draws no frame of its own: the picture's arrival asks for one.
    ASSERT_TRUE(f.preview.pool);
    EXPECT_TRUE(renderpool::has_result_waker(*f.preview.pool));
    ASSERT_TRUE(f.frames_until([&] { return f.preview.texture != nullptr; }))
        << "the picture never arrived";
    // 150 × 100 points fitted in 380 × 220 at the fake screen's scale of 1.
    EXPECT_NEAR(f.preview.width, 330, 1);
    // Height sets the scale: 380 / 150 is 2.53 but 220 / 100 is 2.2, and the smaller one fits both
    // sides, giving 150 × 2.2 = 330 by 100 × 2.2 = 220.
    EXPECT_NEAR(f.preview.height, 220, 1);
    f.activate("chevron-right##icon");
    EXPECT_EQ(f.preview.figure, 1u);
    ASSERT_TRUE(f.frames_until([&] { return f.preview.texture != nullptr; }));
    f.click_footer(1);
    f.frame();
    EXPECT_FALSE(f.app.requests.dialog);
    EXPECT_EQ(f.preview.texture, nullptr) << "the picture goes with the dialog";
    EXPECT_FALSE(f.preview.pool);
}

TEST(AltTextDialog, SaveAndCloseWritesOneTextAndOneDecorativeFigure) {
    TaggedFileFrames f;
    f.open(testing::tagged_pdf());
    ASSERT_TRUE(run_command(f.app, "a11y.alt_text"));
    f.settle();
    f.type_alternate_text("A red box");
    EXPECT_EQ(f.alt.alt_texts[0], "A red box");
    f.activate("chevron-right##icon");
    f.activate("Decorative figure");
    // Noted before the click, since the edit may land some frames after the button is pressed; the
    // wait below ends once the count has risen.
    const std::uint64_t before = f.session().edit_count;
    f.click_footer(0);
    ASSERT_TRUE(f.frames_until([&] { return f.session().edit_count > before; }));
    EXPECT_FALSE(f.app.requests.dialog);
    ASSERT_FALSE(f.session().undo.empty());
    EXPECT_NE(f.session().undo.back().label.text.find("Set alternate text"), std::string::npos)
        << f.session().undo.back().label.text;

    const std::string saved = f.save();
    const nlohmann::json objects = qpdf_objects(saved);
    const auto figures = elements_of_type(objects, "/Figure");
    ASSERT_EQ(figures.size(), 1u) << "the decorative element is no longer in the tree";
    // qpdf writes a text string with `u:` in front, so this is exactly the text typed.
    EXPECT_EQ(figures[0].value("/Alt", ""), "u:A red box");
    const auto documents = elements_of_type(objects, "/Document");
    ASSERT_EQ(documents.size(), 1u);
    // The Document element's kids: the paragraph and the one figure left.
    std::vector<std::string> kid_types;
    for (const auto& kid : documents[0]["/K"]) {
        // A kid is a reference such as `12 0 R`; with `obj:` in front it is the key of its object,
        // here `obj:12 0 R`.
        const std::string ref = kid.get<std::string>();
        kid_types.push_back(objects["obj:" + ref]["value"].value("/S", ""));
    }
    // The kids are followed from the Document element because an object can stay in a file without
    // being linked; this shows the tree itself has only the paragraph and the figure.
    EXPECT_EQ(kid_types, (std::vector<std::string>{"/P", "/Figure"}));
    const std::string kept = documents[0]["/K"][1].get<std::string>();
    EXPECT_EQ(objects["obj:" + kept]["value"].value("/Alt", ""), "u:A red box");

    const std::string structure = testing::command_output("pdfinfo -struct '" + saved + "'");
    std::size_t listed = 0;
    // A second reader walks the saved tree; each search starts one past the last hit, so every
    // mention of Figure is counted once.
    for (auto at = structure.find("Figure"); at != std::string::npos;
         at = structure.find("Figure", at + 1))
        ++listed;
    EXPECT_EQ(listed, 1u) << structure;
}

TEST(TagFormFields, TagsTheWidgetAsOneStepAndShowsTheTagsPanel) {
    TaggedFileFrames f;
    f.open(testing::tagged_pdf(true));
    // Cleared first, so the Tags panel seen at the end was opened by the command.
    f.app.workspace.side_panel = 0;
    const std::uint64_t before = f.session().edit_count;
    ASSERT_TRUE(run_command(f.app, "a11y.autotag_fields"));
    ASSERT_TRUE(f.frames_until([&] { return f.session().edit_count > before; }))
        << f.app.notice.notice.value_or("no notice");
    EXPECT_EQ(f.session().undo.back().label.text, "Tag form fields");
    EXPECT_EQ(f.app.workspace.side_panel, kTagsPanel);
    const std::string structure = testing::command_output("pdfinfo -struct '" + f.save() + "'");
    EXPECT_NE(structure.find("Form"), std::string::npos) << structure;
}

TEST(TagFormFields, ARefusalIsTheNoticeAndTheTagsPanelShowsAnyway) {
    TaggedFileFrames f;
    f.open(testing::tagged_pdf(false));
    f.app.workspace.side_panel = 0;
    ASSERT_TRUE(run_command(f.app, "a11y.autotag_fields"));
    // The file has no form fields, so the edit is refused and the notice is the sign to wait for,
    // in place of a risen edit count.
    ASSERT_TRUE(f.frames_until([&] { return f.app.notice.notice.has_value(); }));
    EXPECT_EQ(f.app.notice.notice, "Tag form fields failed: the PDF has no AcroForm fields");
    EXPECT_EQ(f.app.workspace.side_panel, kTagsPanel);
    EXPECT_TRUE(f.session().undo.empty());
}

}  // namespace
}  // namespace ts::ui
