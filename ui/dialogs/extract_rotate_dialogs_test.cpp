// The Extract pages and Rotate Pages dialogs: their texts, what opening
// them primes, the page choices' column, the range kept in order, and what
// OK turns in a real file.
#include <gtest/gtest.h>
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include "engine/save_session.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "render/testing/pdf_builder.hpp"
#include "ui/dialogs/extract_dialog.hpp"
#include "ui/dialogs/rotate_dialog.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/testing/modal_windows.hpp"
#include "ui/testing/recorded_widgets.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/theme/palette.hpp"
#include "ui/theme/testing/widget_frame.hpp"

namespace ts::ui {
namespace {

// The /Rotate of each page as MuPDF reads it (inherited values included).
std::vector<int> mupdf_rotations(const cos::Bytes& bytes) {
    // An independent reader checks the saved bytes, so an error shared by the program's own writer
    // and reader would still show.
    std::vector<int> rotations;
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    pdf_document* doc = nullptr;
    // MuPDF's fz_try is built on setjmp; without fz_var the value assigned to doc inside the block
    // could be lost when an error jumps out, and the cleanup would see a stale pointer.
    fz_var(doc);
    fz_try(ctx) {
        fz_stream* stream = fz_open_memory(ctx, bytes.data(), bytes.size());
        fz_try(ctx) { doc = pdf_open_document_with_stream(ctx, stream); }
        // The document keeps its own reference to the stream, so this one is dropped whether or
        // not opening succeeded.
        fz_always(ctx) { fz_drop_stream(ctx, stream); }
        fz_catch(ctx) { fz_rethrow(ctx); }
        for (int i = 0; i < pdf_count_pages(ctx, doc); ++i) {
            pdf_obj* page = pdf_lookup_page_obj(ctx, doc, i);
            rotations.push_back(
                pdf_to_int(ctx, pdf_dict_get_inheritable(ctx, page, PDF_NAME(Rotate))));
        }
    }
    // Runs on success and failure alike; dropping a null document does nothing, which covers a
    // failed open.
    fz_always(ctx) { pdf_drop_document(ctx, doc); }
    // Any failure gives an empty list, which cannot equal the six rotations expected by the
    // caller, so the test fails instead of passing on a partial read.
    fz_catch(ctx) { rotations.clear(); }
    fz_drop_context(ctx);
    return rotations;
}

// A running app with one document in its active tab. The engine has to open the file first,
// because the tab is built from the pages of the resulting session.
struct DocumentFrames {
    AppFrames frames;
    engine::DocumentId id = 0;

    explicit DocumentFrames(const std::vector<std::uint8_t>& pdf, std::string name = "a.pdf") {
        frames.start();
        App& app = frames.app;
        id = engine::testing::open_in(app.documents.engine, engine::testing::shared(pdf),
                                      std::move(name));
        app.documents.tabs.push_back(
            new_tab(id, session_pages(*engine::find_session(app.documents.engine, id)),
                    app.documents.default_view));
        app.documents.active_tab = 0;
    }
    // A frame first, so that the window has settled at its size.
    void click(std::string_view primary, std::size_t index) {
        frames.frame();
        const std::string cancel(tr("Cancel"));
        // Mirrors the footer of the dialogs: index 0 is the confirming button named by the caller,
        // 1 is Cancel.
        const RowButton buttons[] = {{primary, true}, {cancel, false}};
        testing::click_at(frames, testing::row_button_centre(frames, "dialog", buttons, index));
    }
};

// The mixed-case ".Pdf" stays, only one ending is cut from "a.pdf.pdf", and a bare ".pdf" leaves
// an empty name.
TEST(ExtractDialog, TheBaseNameLosesOnlyAFinalPdfInOneOfTwoCases) {
    const struct {
        const char *file, *base;
    } cases[] = {{"Report.PDF", "Report"}, {"Report.Pdf", "Report.Pdf"}, {"Report.pdf", "Report"},
                 {"a.pdf.pdf", "a.pdf"},   {"notes", "notes"},           {".pdf", ""}};
    for (const auto& c : cases) EXPECT_EQ(extract_base_name(c.file), c.base) << c.file;
    EXPECT_EQ(pages_selected_text(1), "1 page selected.");
    EXPECT_EQ(pages_selected_text(3), "3 pages selected.");
    EXPECT_EQ(pages_selected_text(0), "0 pages selected.");
}

TEST(ExtractDialog, OpeningNamesItAfterTheDocumentAndExtractHandsOverTheChoice) {
    DocumentFrames doc(engine::testing::text_pages(3), "Report.PDF");
    App& app = doc.frames.app;
    // Both settings are filled beforehand to tell them apart: opening must replace the name and
    // leave the option.
    app.dialogs.dialog_states.extract.extract_base_name = "typed before";
    app.dialogs.dialog_states.extract.extract_separate = true;
    open_extract_pages_dialog(app.documents, app.dialogs, app.requests);
    ASSERT_EQ(app.requests.dialog, (DialogKind{Dialog::Extract, 0}));
    EXPECT_EQ(app.dialogs.dialog_states.extract.extract_base_name, "Report");
    EXPECT_TRUE(app.dialogs.dialog_states.extract.extract_separate) << "the options are kept";
    doc.frames.frame();
    // Turned off so that the pages go into one new document, the second tab awaited below.
    app.dialogs.dialog_states.extract.extract_separate = false;
    doc.frames.frame();
    doc.click(tr("Extract"), 0);
    EXPECT_FALSE(app.requests.dialog);
    // The pages are copied, then the copy opens, off the frame.
    ASSERT_TRUE(doc.frames.frames_until(std::chrono::seconds(60),
                                        [&] { return app.documents.tabs.size() == 2; }));
    ASSERT_TRUE(app.notice.notice);
    // Nothing is selected, so the three-page document yields just its current page.
    EXPECT_EQ(*app.notice.notice, "Extracted 1 page");
    ASSERT_EQ(app.documents.tabs.size(), 2u);
    EXPECT_EQ(app.documents.active_tab, 1u);
    EXPECT_EQ(testing::active_file_name(app), "Report (extract).pdf");

    // An app without a document: the name left from an earlier extract is cleared rather than
    // offered again.
    App empty = default_app();
    empty.dialogs.dialog_states.extract.extract_base_name = "left over";
    open_extract_pages_dialog(empty.documents, empty.dialogs, empty.requests);
    EXPECT_EQ(empty.dialogs.dialog_states.extract.extract_base_name, "");
}

// Values other than 180 and 270 read as clockwise, so 45 and -90 both give "Clockwise 90 degrees",
// although -90 might be expected to read like 270.
TEST(RotateDialog, DirectionTextsAndTheRangeKeptInOrder) {
    const struct {
        std::int64_t degrees;
        const char* text;
    } cases[] = {{90, "Clockwise 90 degrees"},
                 {270, "Counterclockwise 90 degrees"},
                 {180, "180 degrees"},
                 {45, "Clockwise 90 degrees"},
                 {-90, "Clockwise 90 degrees"}};
    for (const auto& c : cases) EXPECT_EQ(rotate_direction_text(c.degrees), c.text) << c.degrees;

    DocumentFrames doc(engine::testing::text_pages(12));
    App& app = doc.frames.app;
    RotatePagesState& state = app.dialogs.dialog_states.rotate_pages;
    // In order: degrees, page choice, from, to, parity and page shape. The end 3 lies below the
    // start 4, so opening has something to put right.
    state = {90, 0, 4, 3, 1, 2};  // as left after a 3-page document
    open_rotate_pages_dialog(app.documents, app.dialogs, app.requests);
    // The end moves to the last of the 12 pages, which also brings 4 to 12 back in order.
    EXPECT_EQ(state.rotate_to, 12u);
    EXPECT_EQ(state.rotate_from, 4u) << "the start is kept";
    EXPECT_EQ(state.rotate_page_choice, 0);
    EXPECT_EQ(state.rotate_parity, 1) << "the filters are kept";
    // With a page selected, opening picks the selection, choice 1, in place of choice 0.
    app.documents.tabs[0].selected_pages = {1};
    open_rotate_pages_dialog(app.documents, app.dialogs, app.requests);
    EXPECT_EQ(state.rotate_page_choice, 1);

    // Set after opening, as if typed into the fields; it is drawing that raises the end from 2 to
    // 7, not the opening step.
    state.rotate_from = 7;
    state.rotate_to = 2;
    doc.frames.frame();
    EXPECT_EQ(state.rotate_to, 7u) << "raised in the same frame";
}

TEST(RotateDialog, ThePageChoicesStandOneUnderTheOtherInTheSecondColumn) {
    testing::WidgetFrame ui;
    RotatePagesState state;
    DialogFrame outcome;
    const auto draw = [&] { ui.frame([&] { rotate_body(state, 5, outcome, light_palette()); }); };
    // The first pass lets the layout settle; the second is the one recorded.
    draw();
    const testing::RecordedWidgets shown = testing::recorded_widgets(ui.context(), draw);
    const WidgetNode* all = shown.only(WidgetRole::RadioButton, "All");
    const WidgetNode* selection = shown.only(WidgetRole::RadioButton, "Selection");
    const WidgetNode* from = shown.only(WidgetRole::RadioButton, "From");
    ASSERT_TRUE(all && selection && from && all->bounds && selection->bounds && from->bounds);
    // Each top edge is at or below the bottom edge of the choice before it, so the rows do not
    // overlap; the equal left edges below show one shared column.
    EXPECT_GE(selection->bounds->y0, all->bounds->y1);
    EXPECT_GE(from->bounds->y0, selection->bounds->y1);
    EXPECT_EQ(selection->bounds->x0, all->bounds->x0);
    EXPECT_EQ(from->bounds->x0, all->bounds->x0);
}

TEST(RotateDialog, OddLandscapePagesTurnInTheSavedFile) {
    // Pages 1-6: landscape, portrait, landscape, landscape, portrait, square.
    const char* boxes[] = {"[0 0 792 612]", "[0 0 612 792]", "[0 0 792 612]",
                           "[0 0 792 612]", "[0 0 612 792]", "[0 0 500 500]"};
    std::vector<render::fixtures::TestPage> pages;
    // The pages carry no /Rotate of their own, so every rotation read back later comes from the
    // dialog.
    for (const char* box : boxes) pages.push_back({std::string("/MediaBox ") + box, "<< >>", ""});
    DocumentFrames doc(render::fixtures::make_pdf(pages));
    App& app = doc.frames.app;
    // Parity 2 leaves pages 1, 3 and 5, and shape 1 then drops the portrait page 5, so only pages
    // 1 and 3 turn.
    app.dialogs.dialog_states.rotate_pages = {90, 0, 1, 6, 2, 1};  // odd pages, landscape pages
    app.requests.dialog = DialogKind{Dialog::RotatePages, 0};
    doc.frames.frame();
    doc.click(tr("OK"), 0);
    EXPECT_FALSE(app.requests.dialog);
    const engine::Session& session = *engine::find_session(app.documents.engine, doc.id);
    // Two pages were turned, yet they share a single step, so one undo takes back the whole
    // command.
    ASSERT_EQ(session.undo.size(), 1u) << "one undo step";
    EXPECT_EQ(session.undo.back().label.text, "Rotate pages");
    const auto saved = engine::save_rewritten(app.documents.engine, doc.id);
    ASSERT_TRUE(saved);
    // Page 4 is landscape but even and page 5 is odd but portrait: each fails one of the two
    // filters and stays at 0.
    EXPECT_EQ(mupdf_rotations(**saved), (std::vector<int>{90, 0, 90, 0, 0, 0}));

    // Portrait on even pages: page 2 and the square page 6; 270 turns back.
    app.dialogs.dialog_states.rotate_pages = {270, 0, 1, 6, 1, 2};
    app.requests.dialog = DialogKind{Dialog::RotatePages, 0};
    doc.frames.frame();
    doc.click(tr("OK"), 0);
    const auto again = engine::save_rewritten(app.documents.engine, doc.id);
    ASSERT_TRUE(again);
    // The second turn adds to the first in the same session: pages 1 and 3 keep their 90, while 2
    // and 6 get 270. Page 4 passes the parity filter but is landscape, so it remains at 0.
    EXPECT_EQ(mupdf_rotations(**again), (std::vector<int>{90, 270, 90, 0, 0, 270}));
}

}  // namespace
}  // namespace ts::ui
