// Document Properties over real frames and a real file: the edit buffers,
// the comparison behind the footer, OK as one undo step, what qpdf reads
// back, and the row texts.
#include "ui/dialogs/properties_dialog.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <thread>

#include "cos/testing/pdf_builder.hpp"
#include "cos/testing/save_oracle.hpp"
#include "engine/edit_history.hpp"
#include "engine/save_session.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "ui/app/dialog_outcome_step.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/testing/logged_text.hpp"
#include "ui/testing/modal_windows.hpp"
#include "ui/testing/one_page_app.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"
#include "ui/testing/worker_gate.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {
namespace {

using organize::OpenView;
using organize::PageLayout;

// A one-page Letter file with a title and an author. The title goes into a PDF literal string
// unescaped, so callers have to pass text without backslashes or unbalanced parentheses.
cos::SharedBytes titled_pdf(std::string_view title) {
    cos::testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
    pdf.object(4, fmt::format("<< /Title ({}) /Author (Ann) >>", title));
    // /Size is one more than the highest object number, here 4 + 1.
    pdf.startxref(pdf.table(pdf.all_objects(), "/Size 5 /Root 1 0 R /Info 4 0 R"));
    return pdf.bytes();
}

// The document is opened straight in the engine and its tab is added by hand, so the dialog has a
// real session without going through the open worker.
class PropertiesDialog : public ::testing::Test {
  protected:
    void SetUp() override {
        frames.start();
        id = engine::testing::open_in(app.documents.engine, titled_pdf("Report"));
        app.documents.tabs.push_back(
            new_tab(id, session_pages(session()), app.documents.default_view));
        app.documents.active_tab = 0;
    }
    // Looked up through `id` on each call, so a test that assigns a new `id` gets the new document
    // from here on.
    engine::Session& session() { return *engine::find_session(app.documents.engine, id); }
    // Sets the request as a command would. The first frame fills the buffers and creates the
    // window, the second one draws it with its layout known.
    void open(std::uint8_t tab = 0) {
        app.requests.dialog = DialogKind{Dialog::Properties, tab};
        frames.frame();
        frames.frame();
    }
    // Index 0 is the title in the order of the description keys. The buffer has to exist, so a
    // frame with the dialog open must have run before this is called.
    std::string& title() { return app.dialogs.property_dialogs.description_edits->values[0]; }
    AppFrames frames;
    App& app = frames.app;
    engine::DocumentId id = 0;
};

TEST_F(PropertiesDialog, BuffersFollowTheActiveDocumentAndTheFooterTheDifferences) {
    // Tab 4 has no title field, so the values written straight into the buffer below are not
    // overwritten by an input field that holds its own copy.
    open(4);
    ASSERT_TRUE(app.dialogs.property_dialogs.description_edits) << "filled even from another tab";
    EXPECT_EQ(title(), "Report");
    EXPECT_EQ(app.dialogs.property_dialogs.description_edits->values[1], "Ann");
    EXPECT_TRUE(pending_properties_edits(app.documents, app.dialogs.property_dialogs).empty())
        << "nothing typed yet";

    struct Case {
        const char* typed;
        // The saved title is "Report": spaces around it make no difference, another word does, and
        // an empty field does as well because it clears the title.
        bool differs;
    } cases[] = {{"Report ", false}, {"  Report", false}, {"Reports", true}, {"", true}};
    for (const Case& c : cases) {
        title() = c.typed;
        const auto edits = pending_properties_edits(app.documents, app.dialogs.property_dialogs);
        ASSERT_EQ(edits.size(), c.differs ? 1u : 0u) << c.typed;
        if (!c.differs) continue;
        // as<> gives null if the edit is of another kind, which the assertion catches before the
        // pointer is used.
        const auto* info = edits.front().as<engine::edits::SetInfo>();
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->key, "Title");
        EXPECT_EQ(info->value, c.typed) << "sent as typed";
    }

    // Switching tabs keeps what was typed.
    title() = "Typed";
    // Coming back to tab 0 draws the title field again. The typed text survives because the buffer
    // still carries this document's id.
    open(3);
    open(0);
    EXPECT_EQ(title(), "Typed");

    // Another document in the active tab refills the buffers.
    const engine::DocumentId other =
        engine::testing::open_in(app.documents.engine, titled_pdf("Other"));
    // The tab gets no pages, since the test looks at nothing but the buffers.
    app.documents.tabs.push_back(new_tab(other, {}, app.documents.default_view));
    app.documents.active_tab = 1;
    // A single frame is enough with the dialog still open, because the buffers are prepared before
    // the window is drawn.
    frames.frame();
    EXPECT_EQ(title(), "Other");
    EXPECT_EQ(app.dialogs.property_dialogs.initial_view_edits->document, other);
}

TEST_F(PropertiesDialog, EveryTabDrawsAndLooksChangeNothing) {
    for (std::uint8_t tab = 0; tab < 5; ++tab) {
        open(tab);
        // The plus turns the 8-bit number into an int, so a failure prints a digit and not a
        // control character.
        ASSERT_NE(testing::modal_window(frames, "dialog"), nullptr) << +tab;
        ASSERT_TRUE(app.requests.dialog);
        EXPECT_EQ(app.requests.dialog->payload, tab);
    }
    EXPECT_TRUE(pending_properties_edits(app.documents, app.dialogs.property_dialogs).empty());
    // An empty undo list shows that drawing the tabs recorded no edit in the session either.
    EXPECT_TRUE(session().undo.empty());
}

// The label column is 140 points at least and grows to its widest label:
// at 140 the Security tab of a restricted file cut "Content copying for
// accessibility" after "accessib".
TEST(PropertiesDialogLabels, TheLabelColumnFitsItsWidestLabel) {
    TestFolder folder;
    // The empty user password lets the file open without a prompt, while the forbidden extraction
    // makes it a restricted file.
    const std::string path =
        testing::write_protected_pdf(folder.path() / "locked.pdf", "", "owner", "--extract=n");
    std::ifstream file(path, std::ios::binary);
    const cos::SharedBytes bytes = std::make_shared<const cos::Bytes>(
        std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    AppFrames frames;
    frames.start();
    App& app = frames.app;
    testing::add_tab_of(app, bytes);
    app.documents.active_tab = 0;
    // Security comes first on purpose: the description has to follow a wide column to show that
    // the width shrinks again and is not kept as a maximum.
    for (const std::uint8_t tab : {std::uint8_t{2}, std::uint8_t{0}}) {
        app.requests.dialog = DialogKind{Dialog::Properties, tab};
        // A width measured in one frame is applied in the next, so the third frame surely shows
        // the settled column.
        for (int i = 0; i < 3; ++i) frames.frame();
        ImGuiContext& g = *ImGui::GetCurrentContext();
        const ImGuiTable* table = nullptr;
        // The table is not reachable from outside the dialog, so it is searched for in ImGui's own
        // pool. Unused slots give null, and the name is matched in part because a child window's
        // name also contains its parent's.
        for (int i = 0; i < g.Tables.GetMapSize(); ++i) {
            const ImGuiTable* found = g.Tables.TryGetMapData(i);
            if (found && found->OuterWindow &&
                std::string_view(found->OuterWindow->Name).find("props-area") !=
                    std::string_view::npos)
                table = found;
        }
        ASSERT_NE(table, nullptr) << +tab;
        const float widest =
            tab == 2
                ? ImGui::CalcTextSize(std::string(tr("Content copying for accessibility")).c_str())
                      .x
                : 0.0f;
        // Half a point of tolerance allows for the rounding of column widths.
        EXPECT_GE(table->Columns[0].WidthGiven + 0.5f, std::max(140.0f, widest)) << +tab;
        if (tab == 0) {
            EXPECT_NEAR(table->Columns[0].WidthGiven, 140.0f, 0.5f)
                << "the description's labels are short: the column shrinks back";
        }
    }
}

// The title and the author are left as they were, so a second edit in the list would mean that an
// untouched field was reported.
TEST_F(PropertiesDialog, OnlyTheInitialViewChangedIsExactlyOneEdit) {
    open(1);
    organize::InitialView& view = app.dialogs.property_dialogs.initial_view_edits->view;
    view.page_layout = PageLayout::TwoColumnLeft;
    const auto edits = pending_properties_edits(app.documents, app.dialogs.property_dialogs);
    ASSERT_EQ(edits.size(), 1u);
    ASSERT_NE(edits.front().as<engine::edits::SetInitialView>(), nullptr);
    // The file has no page layout entry, so Default is the value the document was read with.
    view.page_layout = PageLayout::Default;
    EXPECT_TRUE(pending_properties_edits(app.documents, app.dialogs.property_dialogs).empty())
        << "back to the document's value";
}

// Each case starts from two default views and sets the opening view, the zoom and the language, so
// the other fields are equal and cannot influence the result.
TEST(InitialViewComparison, ZoomOnlyForCustomAndLanguageAbsentOnlyEqualsAbsent) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        OpenView view_a, view_b;
        double zoom_a, zoom_b;
        std::optional<std::string> lang_a, lang_b;
        bool same;
    } cases[] = {
        {"fit page, zooms differ", OpenView::FitPage, OpenView::FitPage, 150, 100, {}, {}, true},
        {"custom, zooms differ", OpenView::Zoom, OpenView::Zoom, 150, 100, {}, {}, false},
        {"custom, same zoom", OpenView::Zoom, OpenView::Zoom, 137.5, 137.5, {}, {}, true},
        {"custom NaN", OpenView::Zoom, OpenView::Zoom, nan, nan, {}, {}, false},
        {"kinds differ", OpenView::FitPage, OpenView::FitWidth, 100, 100, {}, {}, false},
        {"absent and empty", OpenView::Default, OpenView::Default, 100, 100, {}, "", false},
        {"same language", OpenView::Default, OpenView::Default, 100, 100, "en", "en", true},
    };
    for (const Case& c : cases) {
        organize::InitialView a, b;
        a.open_view = c.view_a;
        b.open_view = c.view_b;
        a.zoom_percent = c.zoom_a;
        b.zoom_percent = c.zoom_b;
        a.lang = c.lang_a;
        b.lang = c.lang_b;
        EXPECT_EQ(same_initial_view(a, b), c.same) << c.name;
    }
}

// Follows a change all the way: buffer, OK button, undo step, saved file, and then back again with
// one undo.
TEST_F(PropertiesDialog, OkWritesTitleAndLayoutAsOneUndoStepThatQpdfReadsBack) {
    // The fixture's first document stays open in the engine but loses its tab; `id` and session()
    // mean the new one from here on.
    id = engine::testing::open_in(app.documents.engine, titled_pdf("Draft"));
    app.documents.tabs[0] = new_tab(id, session_pages(session()), app.documents.default_view);
    // As typed before the window shows: the field that has the keyboard
    // keeps its own copy while it is active.
    app.dialogs.property_dialogs.description_edits =
        DescriptionEdits{id, {"Report ", "Ann", "", ""}};
    // The buffer already carries this document's id, so preparing the dialog keeps "Report " and
    // does not refill it from "Draft".
    open(0);
    // Possible only after open(), which filled the initial-view buffer. The frame that follows
    // lets the footer take the change into account.
    app.dialogs.property_dialogs.initial_view_edits->view.page_layout = PageLayout::TwoColumnLeft;
    frames.frame();
    const std::string ok(tr("OK")), cancel(tr("Cancel"));
    // OK and Cancel are expected because something differs; with nothing changed the footer has a
    // single Close button, and this row would give the wrong place.
    const RowButton buttons[] = {{ok, true}, {cancel, false}};
    testing::click_at(frames, testing::row_button_centre(frames, "dialog", buttons, 0));
    EXPECT_FALSE(app.requests.dialog);
    EXPECT_FALSE(app.dialogs.property_dialogs.description_edits) << "dropped with the dialog";
    ASSERT_FALSE(session().edit_error) << *session().edit_error;
    // Title and layout are two edits, yet they have to arrive as one undo step.
    ASSERT_EQ(session().undo.size(), 1u);
    EXPECT_EQ(session().undo.back().label.text, "Change document properties");

    const auto saved = engine::save_rewritten(app.documents.engine, id);
    ASSERT_TRUE(saved) << saved.error().message();
    EXPECT_QPDF_ACCEPTS(**saved);
    cos::testing::TempFile file(**saved);
    // qpdf reads the saved file independently of the engine, so an error shared by the engine's
    // writer and reader would still be noticed.
    const std::string json =
        cos::testing::run_command("qpdf --json --json-key=qpdf " + file.path().string()).output;
    // The engine stores the value trimmed.
    EXPECT_NE(json.find("\"/Title\": \"u:Report\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"/PageLayout\": \"/TwoColumnLeft\""), std::string::npos) << json;

    // A single undo has to bring back the old title and remove the layout entry again, which the
    // second saved file confirms.
    ASSERT_TRUE(engine::undo_edit(app.documents.engine, id));
    const auto reverted = engine::save_rewritten(app.documents.engine, id);
    ASSERT_TRUE(reverted);
    cos::testing::TempFile back(**reverted);
    const std::string before =
        cos::testing::run_command("qpdf --json --json-key=qpdf " + back.path().string()).output;
    EXPECT_NE(before.find("\"/Title\": \"u:Draft\""), std::string::npos) << before;
    EXPECT_EQ(before.find("/PageLayout"), std::string::npos) << before;
}

// With no difference the footer offers Close alone, and a click on it ends the dialog without an
// undo step.
TEST_F(PropertiesDialog, NothingChangedShowsCloseAndAppliesNothing) {
    open(0);
    frames.frame();
    const std::string close(tr("Close"));
    const RowButton buttons[] = {{close, true}};
    testing::click_at(frames, testing::row_button_centre(frames, "dialog", buttons, 0));
    EXPECT_FALSE(app.requests.dialog);
    EXPECT_TRUE(session().undo.empty());
}

TEST_F(PropertiesDialog, WithoutAnActiveDocumentNoBuffersAndNoEdits) {
    app.documents.active_tab.reset();
    open(0);
    EXPECT_FALSE(app.dialogs.property_dialogs.description_edits);
    // Without a session the body stops before the footer, so there is no button to click. The
    // confirmation is therefore set by hand and handed to the step that applies it, which has to
    // cope with missing buffers.
    DialogOutcome outcome = fresh_outcome(*app.requests.dialog);
    app.dialogs.property_dialogs.confirmed = outcome.close_requested = true;
    apply_dialog_outcome(app, outcome, false);
    EXPECT_TRUE(session().undo.empty());
}

// `pages` pages that use a Helvetica and a Gentium.
cos::SharedBytes two_font_pdf(std::uint64_t pages) {
    // Objects 1 to 5 hold the catalog, the page tree, the shared resources and the two fonts; the
    // pages start at 10.
    cos::testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (std::uint64_t i = 0; i < pages; ++i) {
        kids += fmt::format("{} 0 R ", 10 + i);
        pdf.object(static_cast<std::uint32_t>(10 + i),
                   "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources 3 0 R >>");
    }
    pdf.object(2, fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, pages));
    pdf.object(3, "<< /Font << /F1 4 0 R /F2 5 0 R >> >>");
    pdf.object(4, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    pdf.object(5, "<< /Type /Font /Subtype /TrueType /BaseFont /Gentium >>");
    // The last page is object 9 + pages, so /Size is 10 + pages. With one page that is object 10
    // and a size of 11; numbers 6 to 9 stay unused.
    pdf.startxref(pdf.table(pdf.all_objects(), fmt::format("/Size {} /Root 1 0 R", 10 + pages)));
    return pdf.bytes();
}

class PropertiesFonts : public PropertiesDialog {
  protected:
    // Opens the bytes in the active tab.
    void show(const cos::SharedBytes& bytes) {
        // Replaces the document behind tab 0, so the next call of fonts_text() reads the new one.
        id = engine::testing::open_in(app.documents.engine, bytes);
        app.documents.tabs[0] = new_tab(id, session_pages(session()), app.documents.default_view);
    }
    // The Fonts tab's text as one frame draws it (the second frame of the
    // probe window: a new window lays out unseen on its first).
    std::string fonts_text() {
        // Prepares the buffers and draws the body in the same order as the app, but in a plain
        // window, so that the text can be captured. Each pass overwrites `text`, and the result is
        // that of the second frame.
        app.requests.dialog = DialogKind{Dialog::Properties, 3};
        std::string text;
        for (int i = 0; i < 2; ++i)
            frames.shell.frame([&](ShellContext& context) {
                ImGui::Begin("probe");
                text = logged_text([&] {
                    prepare_properties_buffers(app.documents, states(), app.requests);
                    DialogOutcome outcome = fresh_outcome(*app.requests.dialog);
                    document_properties_body(app.documents, states(), app.requests, 0, outcome,
                                             theme_palette(context.imgui()));
                });
                ImGui::End();
            });
        return text;
    }
    PropertyDialogStates& states() { return app.dialogs.property_dialogs; }
};

// One page is few enough to be read within the frame, so no worker may be left. Helvetica is the
// first font in the resources, hence finding Gentium before it shows that the list is sorted by
// name.
TEST_F(PropertiesFonts, TheFontsTabListsTheFontsOfASmallFileAtOnce) {
    show(two_font_pdf(1));
    const std::string text = fonts_text();
    const std::size_t gentium = text.find("Gentium");
    const std::size_t helvetica = text.find("Helvetica");
    ASSERT_NE(gentium, std::string::npos) << text;
    ASSERT_NE(helvetica, std::string::npos) << text;
    EXPECT_LT(gentium, helvetica) << "in name order";
    EXPECT_NE(text.find("Not embedded (substituted)"), std::string::npos) << text;
    EXPECT_FALSE(states().font_read.worker) << "read within the frame";
    EXPECT_TRUE(session().structure.fonts) << "kept in the session";
}

TEST_F(PropertiesFonts, ALargeFilesFontsAreReadOffTheInterfaceThreadWhileFramesGoOn) {
    // One page more than the quick limit is the smallest file that goes to a worker.
    show(two_font_pdf(engine::kQuickFontReadingPages + 1));
    const auto gate = std::make_shared<WorkerGate>();
    // The replaced body stops at the gate before it reads, so the waiting state lasts for as long
    // as the checks need. The gate is captured as a shared pointer, which keeps it alive for as
    // long as the worker holds the function.
    states().font_read.body = [gate](const engine::FontReading& reading) {
        gate->pass();
        return engine::read_fonts(reading);
    };
    // Opens the gate on leaving the test too, including after a failed assertion; otherwise the
    // worker would stay blocked. It is declared after the gate and therefore destroyed before it.
    const ReleaseAtEnd release_at_end{*gate};
    const std::string reading = fonts_text();
    EXPECT_NE(reading.find("Reading the fonts"), std::string::npos) << reading;
    EXPECT_EQ(reading.find("Gentium"), std::string::npos) << reading;
    ASSERT_TRUE(states().font_read.worker);
    // Waits for the worker to arrive at the gate and gets its thread id, which must not be the id
    // of the thread that draws.
    const auto worker = gate->reached_by(std::chrono::seconds(60));
    ASSERT_TRUE(worker);
    EXPECT_NE(*worker, std::this_thread::get_id());
    gate->release();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::string shown;
    while (std::chrono::steady_clock::now() < deadline) {
        // Drawn before the worker is checked: once the worker is gone, `shown` already comes from
        // a frame that had the fonts, because preparing precedes drawing.
        shown = fonts_text();
        if (!states().font_read.worker) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(states().font_read.worker);
    EXPECT_NE(shown.find("Gentium"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Helvetica"), std::string::npos) << shown;
    EXPECT_TRUE(session().structure.fonts) << "kept in the session";
}

TEST(PropertyTexts, FileSizesAndPageSizes) {
    EXPECT_EQ(file_size_text(512), "512 bytes (512 bytes)");
    // A single byte takes the singular in both places.
    EXPECT_EQ(file_size_text(1), "1 byte (1 byte)");
    EXPECT_EQ(file_size_text(1536), "1.5 KB (1536 bytes)");
    EXPECT_EQ(file_size_text(1048576), "1.0 MB (1048576 bytes)");
    const std::pair<std::uint8_t, const char*> letter[] = {{0, "8.50 × 11.00 in"},
                                                           {1, "215.9 × 279.4 mm"},
                                                           {2, "21.59 × 27.94 cm"},
                                                           {3, "612.0 × 792.0 pt"}};
    // Letter size in points, 612 by 792: 612 / 72 = 8.5 inches, and times 25.4 that is 215.9 mm.
    for (const auto& [units, text] : letter) EXPECT_EQ(page_size_text(612, 792, units), text);
}

}  // namespace
}  // namespace ts::ui
