// The outcome step over a real document: one row per step, each a crafted
// record and dialog state in, and out the edit it applied (its history
// label), the notice and whether the dialog closed.
#include "ui/app/dialog_outcome_step.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "edit/testing/edit_fixtures.hpp"
#include "engine/document_edit.hpp"
#include "engine/session_queries.hpp"
#include "render/testing/pdf_builder.hpp"
#include "ui/a11y_ui/accessibility_scope.hpp"
#include "ui/a11y_ui/checker_commands.hpp"
#include "ui/app/app.hpp"
#include "ui/app/frame_logic.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/comments/comment_summary.hpp"
#include "ui/compare_ui/compare_tool.hpp"
#include "ui/dialogs/dialog_outcomes.hpp"
#include "ui/document_files/document_reloads.hpp"
#include "ui/document_files/saving.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/undo_redo.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/files/export_names.hpp"
#include "ui/files/file_picks.hpp"
#include "ui/organize/extract_run.hpp"
#include "ui/organize/split_run.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

// A three-page file; the first `marks` pages carry one redaction mark each.
std::string write_document(const std::filesystem::path& path, std::size_t marks) {
    // The page tree and the catalog get their object numbers before their bodies exist, because
    // each page names the tree as its parent while the tree's list of kids is still being
    // gathered. Both bodies are set after the loop.
    render::fixtures::PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    std::string kids;
    // The count of three is repeated as /Count 3 in the tree below, and the rows further down rely
    // on it, such as the print range "9" that must fail. Change them together.
    for (std::size_t i = 0; i < 3; ++i) {
        // A blue rectangle from (20, 20) to (120, 70), well inside the 200 by 100 page, so that
        // the pages have content to work on.
        const int content = pdf.add_stream("", "0 0 1 rg 20 20 100 50 re f");
        std::string annots;
        // Pages are marked from the first on, so marks = 2 gives pages 1 and 2 a mark and leaves
        // page 3 bare. A count above 3 acts like 3.
        if (i < marks) {
            // The mark spans (10, 10) to (60, 40) and so overlaps the lower left part of the blue
            // rectangle. It is an object of its own, added before the page that refers to it.
            const int mark =
                pdf.add("<< /Type /Annot /Subtype /Redact /Rect [10 10 60 40] /IC [0 0 0] >>");
            annots = " /Annots [" + std::to_string(mark) + " 0 R]";
        }
        // An unmarked page gets no /Annots key at all, since annots is then an empty string.
        const int page = pdf.add("<< /Type /Page /Parent " + std::to_string(tree) +
                                 " 0 R /MediaBox [0 0 200 100] /Contents " +
                                 std::to_string(content) + " 0 R" + annots + " >>");
        kids += std::to_string(page) + " 0 R ";
    }
    pdf.set(tree, "<< /Type /Pages /Kids [" + kids + "] /Count 3 >>");
    pdf.set(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
    const auto bytes = pdf.finish(catalog);
    return testing::write_file(path, std::string(bytes.begin(), bytes.end()));
}

// Both password fields hold the same text, as a user who typed it correctly twice would leave
// them. The protect row and the test of a refused protection share this state, and each adds
// apply_confirmed itself.
ProtectDialogState typed_protection() {
    ProtectDialogState state;
    state.password = state.password_again = "correct horse";
    return state;
}

// One case of the big table. The loop calls setup once the document is open, then shows the
// dialog, and calls fill on a fresh outcome just before the step runs.
struct Row {
    const char* step;
    DialogKind shown;
    // Puts the app into the state the dialog would have left behind. It may apply edits of its
    // own, because the undo steps are counted only after it has run.
    std::function<void(App&)> setup;
    // Changes only what differs from a fresh outcome; a row that leaves it untouched expects its
    // dialog to stay open.
    std::function<void(DialogOutcome&)> fill;
    std::optional<std::string> label;  // the history step added; none: no edit
    // An empty value is a claim too: the row then expects that no notice is shown, not that the
    // notice is ignored.
    std::optional<std::string> notice;
    // True when the request no longer equals the shown kind, so a dialog that gives way to another
    // one also counts as closed.
    bool closes;
};

const DialogKind kAbout{Dialog::About, 0};

TEST(DialogOutcomes, EachStepAppliesItsEditNoticeAndCloseDecision) {
    const auto replacement = testing::pdf_bytes(2);
    // Builds a setup function for the replace rows. The inner lambda copies targets, edited and
    // the replacement bytes, because it runs long after this call has returned and references to
    // the parameters would dangle by then.
    const auto replace_record = [&](std::vector<std::uint64_t> targets, bool edited) {
        return [=](App& app) {
            ReplacePagesState record;
            record.replacement_name = "new.pdf";
            record.replacement_page_count = 2;
            // Selected pages, counted from 0. When there are some they win over the range below:
            // {0} replaces one page, while an empty list falls back to pages 2 to 3, which is why
            // the two rows expect "Replace page" and "Replace pages".
            record.target_pages = targets;
            record.replace_from = 2;
            record.replace_to = 3;
            record.replace_range_edited = edited;
            record.confirmed = true;
            record.replacement =
                cos::share_bytes(cos::Bytes(replacement.begin(), replacement.end()));
            app.dialogs.tool_dialogs.replace_pages = std::move(record);
        };
    };
    // For the dialogs whose answer travels in the outcome itself, through confirmed_kind, and not
    // through a flag in the app's state. It asks for the close as well, so a row that must stay
    // open can't use it.
    const auto confirm = [](DialogKind kind) {
        return [kind](DialogOutcome& o) {
            o.confirmed_kind = kind;
            o.close_requested = true;
        };
    };
    // A ready-made edit for the dialogs that hand over a finished edit. Its label, "Rotate page",
    // has nothing to do with those dialogs, so finding it in the history shows that the stored
    // edit itself was applied.
    const auto rotate = engine::DocumentEdit(engine::edits::RotatePages{{0}, 90});
    const std::function<void(App&)> nothing = [](App&) {};
    // The rows don't build on each other: the loop gives each a new folder, app and document, so
    // rows can be added, moved or dropped freely. The lambdas that capture by reference use locals
    // of this test, which outlive the loop.
    const Row rows[] = {
        {"1 recovery",
         {Dialog::Recovery, 0},
         [](App& app) { app.recovery.choice = RecoveryChoice::Discard; },
         [](DialogOutcome& o) { o.close_requested = true; },
         {},
         {},
         true},
        {"2 replace, selection",
         {Dialog::ReplacePages, 0},
         replace_record({0}, false),
         [](DialogOutcome& o) { o.close_requested = true; },
         "Replace page",
         {},
         true},
        {"2 replace, no selection: the range shown",
         {Dialog::ReplacePages, 0},
         replace_record({}, false),
         [](DialogOutcome& o) { o.close_requested = true; },
         "Replace pages",
         {},
         true},
        {"2 replace, document changed meanwhile",
         {Dialog::ReplacePages, 0},
         [&](App& app) {
             // The helper returns a function, which is called at once to store the same record as
             // in the first replace row; only the binding is added to it.
             replace_record({0}, false)(app);
             // Taken before the edit below, so it describes the document as it was when the
             // replacement was prepared. Bound after the edit, it would match again and the row
             // would no longer test a changed document.
             app.dialogs.tool_dialogs.replace_pages->binding =
                 binding_for_active_document(app.documents);
             // This edit adds an undo step of its own. It isn't mistaken for the dialog's edit,
             // because the loop counts the steps after setup.
             apply_edit(edit_scope(app), engine::edits::SetInfo{"Title", "moved on"});
             // Clears whatever the edit announced, so the notice checked at the end can only come
             // from the outcome step.
             app.notice.notice.reset();
         },
         [](DialogOutcome& o) { o.close_requested = true; },
         {},
         std::string(kDocumentChangedNotice),
         true},
        {"3 print that can't start stays open",
         {Dialog::Print, 0},
         [](App& app) {
             app.print_dialog.pages = PagesToPrint::Range;
             // The document has three pages, so page 9 can't be printed. Although fill asks for
             // the close, the row expects the dialog to remain, so the step has to withdraw that
             // request before the close decision reads it.
             app.print_dialog.range_text = "9";
             app.print_dialog.print_confirmed = true;
         },
         [](DialogOutcome& o) { o.close_requested = true; },
         {},
         "page 9 is out of range (1\u20133)",
         false},
        {"4 revert",
         {Dialog::Revert, 0},
         [](App& app) { app.files.confirmation.revert = true; },
         [](DialogOutcome& o) { o.close_requested = true; },
         {},
         "Reverted to the last saved version",
         true},
        {"5 save anyway without a pending save",
         {Dialog::OverwriteChanged, 0},
         [](App& app) { app.files.confirmation.save_over = true; },
         [](DialogOutcome& o) { o.close_requested = true; },
         {},
         {},
         true},
        {"6 save as without a pending save",
         {Dialog::OverwriteChanged, 0},
         [](App& app) { app.files.confirmation.save_as = true; },
         [](DialogOutcome& o) { o.close_requested = true; },
         {},
         {},
         true},
        {"8 summary",
         {Dialog::SummarizeComments, 0},
         [](App& app) { app.dialogs.tool_dialogs.summary_confirmed = true; },
         [](DialogOutcome& o) { o.close_requested = true; },
         {},
         "Created a comment summary",
         true},
        {"9 optimizer",
         {Dialog::Optimize, 0},
         [](App& app) { app.optimize.dialog_confirmed = true; },
         [](DialogOutcome& o) { o.close_requested = true; },
         {},
         {},
         true},
        {"10 duplicate field edit",
         {Dialog::DuplicateField, 0},
         [&](App& app) { app.dialogs.property_dialogs.duplicate_field.confirmed_edit = rotate; },
         [](DialogOutcome& o) { o.close_requested = true; },
         "Rotate page",
         {},
         true},
        {"11 extract",
         {Dialog::Extract, 0},
         [](App& app) { app.dialogs.dialog_states.extract.confirmed = true; },
         [](DialogOutcome& o) { o.close_requested = true; },
         {},
         "Extracted 1 page",
         true},
        {"12 link edit",
         {Dialog::LinkProps, 0},
         [&](App& app) {
             // The link state is an optional that has to be created first. The close decision
             // resets it, so its edit must be taken out and applied before the dialog closes.
             app.dialogs.property_dialogs.link_props.emplace().confirmed_edit = rotate;
         },
         [](DialogOutcome& o) { o.close_requested = true; },
         "Rotate page",
         {},
         true},
        {"13 rotate pages",
         {Dialog::RotatePages, 0},
         [](App& app) { app.dialogs.dialog_states.rotate_pages.confirmed = true; },
         [](DialogOutcome& o) { o.close_requested = true; },
         "Rotate pages",
         {},
         true},
        // The word list's file dialog opens; nothing is announced.
        {"14 word list",
         {Dialog::RedactSearch, 0},
         [](App& app) { app.redaction.dialogs.word_list_import = true; },
         [](DialogOutcome&) {},
         {},
         {},
         false},
        {"15 mark page range",
         {Dialog::RedactPages, 0},
         nothing,
         confirm({Dialog::RedactPages, 0}),
         "Add redaction mark",
         {},
         true},
        {"15 find and mark all stays open",
         {Dialog::RedactSearch, 0},
         nothing,
         [](DialogOutcome& o) {
             // Confirmed without a close request: the search dialog acts on the answer and remains
             // open for the next search.
             o.confirmed_kind = DialogKind{Dialog::RedactSearch, 0};
         },
         {},
         {},
         false},
        {"15 sanitize",
         {Dialog::Sanitize, 0},
         nothing,
         confirm({Dialog::Sanitize, 0}),
         "Sanitize document",
         "Document sanitized. Save to finish: saving rewrites the whole file.",
         true},
        {"16 shared field properties without a state stay open",
         {Dialog::BulkFieldProps, 0},
         [](App& app) { app.dialogs.property_dialogs.confirmed = true; },
         [](DialogOutcome& o) { o.close_requested = true; },
         {},
         {},
         false},
        {"17 field properties",
         {Dialog::FieldProps, 0},
         [](App& app) { app.dialogs.property_dialogs.confirmed = true; },
         [](DialogOutcome& o) { o.close_requested = true; },
         {},
         {},
         true},
        {"18 comment properties",
         {Dialog::CommentProps, 0},
         [](App& app) { app.dialogs.property_dialogs.confirmed = true; },
         [](DialogOutcome& o) { o.close_requested = true; },
         {},
         {},
         true},
        {"19 export asks for a folder",
         {Dialog::Export, 1},
         // Cancelled: nothing is written, nothing said.
         [](App& app) {
             // Answers the folder question in advance with an empty list, which stands for a
             // cancelled dialog, so the test doesn't wait for a person.
             app.transfers.preset_file_answer = std::vector<std::string>{};
             app.dialogs.dialog_states.export_settings.confirmed = true;
         },
         [](DialogOutcome& o) { o.close_requested = true; },
         {},
         {},
         true},
        {"19 watermark",
         {Dialog::Marks, 1},
         [](App& app) {
             // The second number of a Marks dialog selects what is made: in these rows 0 gives
             // header and footer, 1 a watermark and 2 a background. The shared confirmed flag
             // alone doesn't tell them apart.
             app.dialogs.tool_dialogs.marks.watermark.text = "DRAFT";
             app.dialogs.tool_dialogs.marks.confirmed = true;
         },
         [](DialogOutcome& o) { o.close_requested = true; },
         "Add watermark",
         {},
         true},
        {"19 header and footer over pages 2 to 3",
         {Dialog::Marks, 0},
         [](App& app) {
             app.dialogs.tool_dialogs.marks.header_footer.texts[1] = "Minutes";
             // Limits the header and footer to pages 2 to 3. The row checks only that one edit
             // with the right label arises, not which pages it touched.
             app.dialogs.tool_dialogs.marks.pages =
                 PageRangeChoice{false, 2, 3, PageSubset::AllInRange};
             app.dialogs.tool_dialogs.marks.confirmed = true;
         },
         [](DialogOutcome& o) { o.close_requested = true; },
         "Add header & footer",
         {},
         true},
        {"19 background",
         {Dialog::Marks, 2},
         [](App& app) { app.dialogs.tool_dialogs.marks.confirmed = true; },
         [](DialogOutcome& o) { o.close_requested = true; },
         "Add background",
         {},
         true},
        {"20 crop box without margins is removed",
         {Dialog::PageBoxes, 0},
         [](App& app) { app.dialogs.dialog_states.page_boxes.confirmed = true; },
         [](DialogOutcome& o) { o.close_requested = true; },
         "Crop pages",
         {},
         true},
        {"20 media box of the current page",
         {Dialog::PageBoxes, 0},
         [](App& app) {
             // Kind 0 leads to the label "Set page boxes", whereas the row above leaves the kind
             // at its default and gets "Crop pages".
             app.dialogs.dialog_states.page_boxes.boxes_kind = 0;
             // Choice 1 means the current page; the test of the page boxes below goes through all
             // three choices.
             app.dialogs.dialog_states.page_boxes.boxes_pages = 1;
             app.dialogs.dialog_states.page_boxes.confirmed = true;
         },
         [](DialogOutcome& o) { o.close_requested = true; },
         "Set page boxes",
         {},
         true},
        {"21 protect",
         {Dialog::Protect, 0},
         [](App& app) {
             // Needs both parts: the matching passwords and the confirmation. The notice speaks of
             // saving because the edit only records the protection, which takes effect when the
             // file is written.
             app.dialogs.tool_dialogs.protect = typed_protection();
             app.dialogs.tool_dialogs.protect.apply_confirmed = true;
         },
         [](DialogOutcome& o) { o.close_requested = true; },
         "Protect with password",
         "Password protection will be applied when you save",
         true},
        {"22 number pages",
         {Dialog::NumberPages, 0},
         [&](App& app) {
             // The edit is prepared while the dialog is open and applied only together with the
             // confirmed flag. The next row leaves that flag out and expects the same edit to
             // vanish without an undo step.
             app.dialogs.dialog_states.number_pages.edit = rotate;
             app.dialogs.dialog_states.number_pages.confirmed = true;
         },
         [](DialogOutcome& o) { o.close_requested = true; },
         "Rotate page",
         {},
         true},
        {"22, 34 number pages cancelled drops its edit",
         {Dialog::NumberPages, 0},
         [&](App& app) { app.dialogs.dialog_states.number_pages.edit = rotate; },
         [](DialogOutcome& o) { o.close_requested = true; },
         {},
         {},
         true},
        // The folder dialog is cancelled: nothing is written or said.
        {"23 split",
         {Dialog::Split, 0},
         [](App& app) {
             app.transfers.preset_file_answer = std::vector<std::string>{};
             app.dialogs.dialog_states.split.request = SplitRequest{};
         },
         [](DialogOutcome& o) { o.close_requested = true; },
         {},
         {},
         true},
        {"24 document properties",
         {Dialog::Properties, 0},
         [](App& app) {
             // The texts carry the id of the document they were typed for, so setup has to run
             // after the file is opened, when tabs[0] exists.
             app.dialogs.property_dialogs.description_edits =
                 DescriptionEdits{app.documents.tabs[0].document_id, {"New title", "", "", ""}};
             app.dialogs.property_dialogs.confirmed = true;
         },
         [](DialogOutcome& o) { o.close_requested = true; },
         "Change document properties",
         {},
         true},
        {"25 the kind asked for replaces the shown one",
         {Dialog::Optimize, 0},
         nothing,
         [](DialogOutcome& o) {
             // No close is asked for, so the close decision takes its other branch and stores this
             // kind. The row still says it closes, since AuditSpace differs from the Optimize
             // dialog that was shown.
             o.kind_after = DialogKind{Dialog::AuditSpace, 0};
         },
         {},
         {},
         true},
        {"28 alternate text",
         {Dialog::AltText, 0},
         [](App& app) { app.dialogs.property_dialogs.confirmed = true; },
         [](DialogOutcome& o) { o.close_requested = true; },
         {},
         {},
         true},
        {"30 images",
         {Dialog::CreateImages, 0},
         // An empty list of images makes nothing and says nothing.
         [](App& app) {
             // Creates the list but leaves it empty, which is not the same as having no list at
             // all.
             app.dialogs.tool_dialogs.images_to_pdf.image_files.emplace();
             app.dialogs.tool_dialogs.images_to_pdf.confirmed = true;
         },
         [](DialogOutcome& o) { o.close_requested = true; },
         {},
         {},
         true},
        {"31 recognize text while a run goes on",
         {Dialog::RecognizeText, 0},
         [](App& app) {
             // Puts a run in the place where the step looks for one in progress. Its work returns
             // an empty outcome at once, but the wait loop below doesn't take in recognition
             // results, so a run that finishes early isn't cleared away there.
             app.recognition.runs.page_run = OcrPageRun{
                 start_tool_run<OcrCount, OcrPagesOutcome>(
                     "test-ocr", [](const auto&) { return OcrPagesOutcome{}; },
                     [](std::string e) { return OcrPagesOutcome(std::unexpected(e)); }, {}),
                 app.documents.tabs[0].document_id};
             app.recognition.text_confirmed = true;
         },
         [](DialogOutcome& o) { o.close_requested = true; },
         {},
         "Text recognition is already running",
         true},
        {"32 compare",
         {Dialog::CompareFiles, 0},
         // The document with itself: the same text, no edit.
         [](App& app) {
             // Chooses the open document as its own older version. The notice is set only when
             // poll_comparison takes in the finished job, so this row depends on the wait loop.
             app.compare.old_choice = app.documents.tabs[0].document_id;
             app.compare.files_confirmed = true;
         },
         [](DialogOutcome& o) { o.close_requested = true; },
         {},
         "The text is the same",
         true},
        {"33 accessibility",
         {Dialog::AccessibilityOptions, 0},
         [](App& app) { app.panels.accessibility.start_confirmed = true; },
         [](DialogOutcome& o) { o.close_requested = true; },
         {},
         // An untagged page without a title or language.
         "The checker found 4 problems which may prevent the document from being fully "
         "accessible.",
         true},
    };
    for (const Row& row : rows) {
        // Adds the step's name to a failure message; without it a failed check wouldn't tell which
        // row it belongs to.
        SCOPED_TRACE(row.step);
        // Declared before the app and therefore destroyed after it, so the folder is still there
        // while the app and its open document are torn down.
        TestFolder folder;
        App app = default_app();
        open_paths(area_scope(app), write_document(folder.path() / "doc.pdf", 0));
        ASSERT_EQ(app.documents.tabs.size(), 1u);
        // Runs after the file is opened, because several rows read tabs[0], and before the undo
        // steps are counted, because one row applies an edit of its own.
        row.setup(app);
        const engine::Session* session = tab_session(app.documents, 0);
        // The starting point for the check below. In the row whose document changed meanwhile it
        // already includes the SetInfo step, so "no edit" means no further one.
        const std::size_t steps = session ? session->undo.size() : 0;
        app.requests.dialog = row.shown;
        // Made for the dialog shown, so that a row which changes nothing keeps that dialog as
        // kind_after and it stays open.
        DialogOutcome outcome = fresh_outcome(row.shown);
        row.fill(outcome);
        // The window's own close request is always false here, so a row closes only through its
        // outcome or through what the step makes of it.
        apply_dialog_outcome(app, outcome, false);
        // A comparison reads its pages, a split cuts its parts, an extract
        // copies its pages, a summary is made, the accessibility checker
        // reads the document and a revert reads the saved version on a
        // worker; their notice or folder dialog comes when the frames take
        // in the result.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // Each condition stands for one kind of work still running, and a poll in the body takes
        // in its result; a new kind of background work needs both. The deadline turns a stuck
        // worker into failed checks instead of a test that hangs. Rows without such work skip the
        // loop.
        while ((app.compare.job || app.organize.split_runs.current ||
                app.organize.extract_runs.current || app.comment_summary_runs.current ||
                app.panels.accessibility.check || !app.files.reloads.running.empty()) &&
               std::chrono::steady_clock::now() < give_up) {
            poll_comparison(app.compare, app.panels.compare, area_scope(app));
            poll_split(app.organize.split_runs, area_scope(app));
            poll_extract(app.organize.extract_runs, area_scope(app), extract_hand_over(app));
            poll_comment_summary(app.comment_summary_runs, area_scope(app));
            take_accessibility_check(accessibility_scope(app));
            poll_document_reloads(app.files.reloads, area_scope(app));
        }
        // Looked up again, not reused from before the step: a revert brings in the saved version
        // of the document, and the earlier pointer must not be relied on after that.
        session = tab_session(app.documents, 0);
        ASSERT_NE(session, nullptr);
        if (row.label) {
            // Exactly one new step: an edit applied twice, or split into two steps, fails here
            // even when its label is right.
            EXPECT_EQ(session->undo.size(), steps + 1);
            // EXPECT_EQ doesn't stop the test, so the history may still be empty here, and back()
            // on an empty container is undefined.
            if (!session->undo.empty()) {
                EXPECT_EQ(session->undo.back().label.text, *row.label);
            }
        } else {
            EXPECT_EQ(session->undo.size(), steps) << "no edit";
        }
        // Compares two optionals, so a row without a notice fails as soon as the step says
        // something.
        EXPECT_EQ(app.notice.notice, row.notice);
        EXPECT_EQ(app.requests.dialog != row.shown, row.closes);
        // Checked after each row, though only the two rows for number pages set this edit: one
        // applies it, the other cancels, and in both it has to be gone.
        EXPECT_FALSE(app.dialogs.dialog_states.number_pages.edit)
            << "an unapplied edit goes with the record";
    }
}

// Nothing in the background settings is touched, so the colour found in the page is the default
// one.
TEST(DialogOutcomes, ABackgroundFromColourStartsPaleYellow) {
    TestFolder folder;
    App app = default_app();
    open_paths(area_scope(app), write_document(folder.path() / "doc.pdf", 0));
    ASSERT_EQ(app.documents.tabs.size(), 1u);
    const DialogKind background{Dialog::Marks, 2};
    app.requests.dialog = background;
    DialogOutcome outcome = fresh_outcome(background);
    // The answer needs both flags: confirmed makes the background and close_requested ends the
    // dialog.
    app.dialogs.tool_dialogs.marks.confirmed = outcome.close_requested = true;
    apply_dialog_outcome(app, outcome, false);
    const engine::Session* session = tab_session(app.documents, 0);
    // Stops here if there is no document, because the loop below dereferences it.
    ASSERT_TRUE(session && session->document);
    // A page's content may be spread over several streams, and the background may be in one other
    // than the original. They are decoded and joined so the search doesn't depend on which one
    // holds it.
    std::string written;
    for (const cos::Object& element : edit::testing::contents_of(*session->document, 0))
        written += edit::testing::decoded(*session->document, element);
    // The operator rg sets the fill colour as red, green and blue from 0 to 1. Full red and green
    // with blue lowered to 0.85 give a pale yellow.
    EXPECT_NE(written.find("1 1 0.85 rg"), std::string::npos) << written;
}

TEST(DialogOutcomes, PageBoxesNameThePagesChosenAndAskToReload) {
    TestFolder folder;
    App app = default_app();
    open_paths(area_scope(app), write_document(folder.path() / "doc.pdf", 0));
    ASSERT_EQ(app.documents.tabs.size(), 1u);
    // Counted from 0, so this is the second page. It differs from the first page on purpose:
    // otherwise the current page and a default of 0 would look the same.
    app.documents.tabs[0].view.current_page = 1;
    PageBoxesDialogState& boxes = app.dialogs.dialog_states.page_boxes;
    // Choice 0 takes all pages and 1 the current one, both ignoring the range. Choice 2 takes the
    // range, typed from 1 and turned into pages from 0: 2 to 9 is cut to the three pages and gives
    // {1, 2}, 0 to 1 is raised to start at 1 and gives {0}, and 3 to 2 runs backwards and gives
    // none.
    const struct {
        std::uint8_t choice;
        std::uint64_t from, to;
        std::vector<std::uint64_t> pages;
    } cases[] = {
        {0, 1, 1, {0, 1, 2}}, {1, 1, 1, {1}}, {2, 2, 9, {1, 2}}, {2, 0, 1, {0}}, {2, 3, 2, {}}};
    // All cases share one document, unlike the rows of the table above, so each has to leave its
    // history empty for the next.
    for (const auto& c : cases) {
        // The plus sign turns the std::uint8_t into an int; otherwise it would be printed as a
        // character instead of a number.
        SCOPED_TRACE(+c.choice);
        boxes.boxes_pages = c.choice;
        boxes.boxes_from = c.from;
        boxes.boxes_to = c.to;
        boxes.boxes_kind = 3;  // TrimBox
        // Four different margins, so that two of them swapped would show up in the resulting box.
        boxes.boxes_margins = {1, 2, 3, 4};
        // Starts out equal to boxes_kind, as if the margins shown had been loaded for this box.
        // Only then does the later value of 5 prove that the step changed it.
        boxes.boxes_loaded_kind = 3;
        app.requests.dialog = DialogKind{Dialog::PageBoxes, 0};
        DialogOutcome outcome = fresh_outcome(*app.requests.dialog);
        // Set anew in each pass, so a case doesn't depend on whether the step before it cleared
        // the flag.
        boxes.confirmed = outcome.close_requested = true;
        apply_dialog_outcome(app, outcome, false);
        const engine::Session* session = tab_session(app.documents, 0);
        // The backwards range must not add even an edit without effect to the history. With no
        // step added there is nothing to undo either, so the rest of the pass is skipped.
        if (c.pages.empty()) {
            EXPECT_TRUE(session->undo.empty()) << "an empty range changes no page";
            continue;
        }
        // Stops the test on any other count, since back() follows. It also shows that the undo at
        // the end of the previous pass worked.
        ASSERT_EQ(session->undo.size(), 1u);
        EXPECT_EQ(session->undo.back().label.text, "Set page boxes");
        EXPECT_EQ(boxes.boxes_loaded_kind, 5) << "the dialog reloads the margins next time";
        const auto read = engine::page_boxes(*session);
        ASSERT_EQ(read.size(), 3u);
        for (std::uint64_t page = 0; page < 3; ++page) {
            // Compared in both directions below: a chosen page must have the new box and a page
            // not chosen must not have it.
            const bool chosen = std::ranges::find(c.pages, page) != c.pages.end();
            // The margins come off the 200 by 100 page in the order left, bottom, right, top: left
            // 1, bottom 2, right 200 - 3 = 197, top 100 - 4 = 96.
            const cos::Rect trimmed{1, 2, 197, 96};
            EXPECT_EQ(read[page].trim == trimmed, chosen) << "page " << page;
        }
        // Takes the edit back, so the next case starts from untouched boxes and again expects
        // exactly one step.
        undo(edit_scope(app), app.combine);
    }
}

TEST(DialogOutcomes, SaveAsSuggestsAPdfName) {
    // An ending counts in upper, lower or mixed case and is kept as written. Only the very end of
    // the name matters: "x.pdf.txt" gets a second ".pdf", and so does the bare name "pdf", which
    // has no dot.
    const std::pair<const char*, const char*> cases[] = {{"Scan.PDF", "Scan.PDF"},
                                                         {"Notes", "Notes.pdf"},
                                                         {"a.Pdf", "a.Pdf"},
                                                         {"pdf", "pdf.pdf"},
                                                         {"x.pdf.txt", "x.pdf.txt.pdf"}};
    for (const auto& [name, suggested] : cases)
        EXPECT_EQ(suggested_pdf_name(name), suggested) << name;
}

TEST(DialogOutcomes, ImagesTakeTheResolutionOfTheChoice) {
    ImagesToPdfDialog dialog;
    // Set before the modes are tried, so the first two checks show that a typed value has no
    // effect until the custom mode is chosen.
    dialog.custom_dpi = 144.0;
    // A new dialog starts in the mode without a fixed resolution, for which the function returns
    // an empty optional and not a number such as 0.
    EXPECT_FALSE(images_fixed_dpi(dialog)) << "the images' own";
    dialog.resolution_mode = 1;
    EXPECT_EQ(images_fixed_dpi(dialog), 72.0) << "whatever was typed as custom";
    // Only this mode reads custom_dpi.
    dialog.resolution_mode = 2;
    EXPECT_EQ(images_fixed_dpi(dialog), 144.0);
}

TEST(DialogOutcomes, ExportNamesFilesAfterTheDocument) {
    // Repeated ".pdf" endings all go, so "report.pdf.pdf" becomes "report". An ending ".PDF" goes
    // too, but the ".pdf" it uncovers in "x.pdf.PDF" remains. The mixed "Report.Pdf" is left
    // whole, unlike in the test of suggested names above, and ".pdf" alone leaves an empty base.
    const std::pair<const char*, const char*> cases[] = {
        {"report.pdf.pdf", "report"}, {"Report.Pdf", "Report.Pdf"}, {"scan.PDF", "scan"},
        {"x.pdf.PDF", "x.pdf"},       {"notes", "notes"},           {".pdf", ""}};
    for (const auto& [name, base] : cases) EXPECT_EQ(export_base_name(name), base) << name;
}

TEST(DialogOutcomes, RedactionNoticesCountTheMarksAndNoMarkAppliesNothing) {
    // The counts 0, 1 and 2 cover the refusal, the singular and the plural of the notice. An empty
    // label stands for no edit.
    const struct {
        std::size_t marks;
        std::optional<std::string> label;
        std::string notice;
    } cases[] = {
        {0, {}, "There are no redaction marks to apply"},
        {1, "Apply redactions",
         "Applied 1 redaction mark. Save to remove the content from the file."},
        {2, "Apply redactions",
         "Applied 2 redaction marks. Save to remove the content from the file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.marks);
        TestFolder folder;
        App app = default_app();
        // Here the number of marks matters: they sit one to a page from the first page on, so two
        // marks also means two pages.
        open_paths(area_scope(app), write_document(folder.path() / "doc.pdf", c.marks));
        ASSERT_EQ(app.documents.tabs.size(), 1u);
        app.requests.dialog = DialogKind{Dialog::RedactApply, 0};
        DialogOutcome outcome = fresh_outcome(*app.requests.dialog);
        // This dialog's answer is the confirmed kind; without it the step would only close the
        // dialog.
        outcome.confirmed_kind = DialogKind{Dialog::RedactApply, 0};
        outcome.close_requested = true;
        apply_dialog_outcome(app, outcome, false);
        const engine::Session* session = tab_session(app.documents, 0);
        ASSERT_NE(session, nullptr);
        // With no marks the history must stay empty, so that undo doesn't offer a redaction that
        // did nothing.
        EXPECT_EQ(session->undo.size(), c.label ? 1u : 0u);
        if (c.label && !session->undo.empty()) {
            EXPECT_EQ(session->undo.back().label.text, *c.label);
        }
        EXPECT_EQ(app.notice.notice, c.notice);
        // The dialog closes in all three cases, also when there was nothing to apply.
        EXPECT_FALSE(app.requests.dialog);
    }
}

// A page whose mark covers a corner of a form that cannot be decoded: the
// form goes whole, and the notice says so.
TEST(DialogOutcomes, RedactionNoticeNamesAFormRemovedBeyondTheMark) {
    // The order of the calls on the builder matters: the form is the fourth object made, and the
    // notice expected below names it as "object 4 0". An object added before it changes that text.
    render::fixtures::PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    // The matrix stretches the form's unit square to 100 by 50 and moves it to (50, 50), so on the
    // page it covers (50, 50) to (150, 100).
    const int content = pdf.add_stream("", "q 100 0 0 50 50 50 cm /Fm1 Do Q");
    // DCTDecode is the JPEG filter and "xx" is no JPEG, so the form's content can't be read and
    // can't be cut down to the part outside the mark.
    const int form = pdf.add_stream("/Subtype /Form /BBox [0 0 1 1] /Filter /DCTDecode", "xx");
    // Overlaps the form only from (50, 50) to (100, 70), its lower left corner. The rest of the
    // form lies outside the mark, which is what makes its removal worth mentioning.
    const int mark = pdf.add("<< /Type /Annot /Subtype /Redact /Rect [10 30 100 70] >>");
    const int page = pdf.add("<< /Type /Page /Parent " + std::to_string(tree) +
                             " 0 R /MediaBox [0 0 200 100] /Resources << /XObject << /Fm1 " +
                             std::to_string(form) + " 0 R >> >> /Contents " +
                             std::to_string(content) + " 0 R /Annots [" + std::to_string(mark) +
                             " 0 R] >>");
    pdf.set(tree, "<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>");
    pdf.set(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
    const auto bytes = pdf.finish(catalog);
    TestFolder folder;
    App app = default_app();
    open_paths(area_scope(app), testing::write_file(folder.path() / "doc.pdf",
                                                    std::string(bytes.begin(), bytes.end())));
    ASSERT_EQ(app.documents.tabs.size(), 1u);
    app.requests.dialog = DialogKind{Dialog::RedactApply, 0};
    DialogOutcome outcome = fresh_outcome(*app.requests.dialog);
    outcome.confirmed_kind = DialogKind{Dialog::RedactApply, 0};
    outcome.close_requested = true;
    apply_dialog_outcome(app, outcome, false);
    // Compares the whole text, since the name, the object, the page and the reason are what tell
    // the user that more went than was marked.
    EXPECT_EQ(app.notice.notice,
              "Applied 1 redaction mark, which took more than it covers: form Fm1 (object 4 0) on "
              "page 1, removed whole: its content could not be read. Save to remove the content "
              "from the file.");
}

TEST(DialogOutcomes, HiddenInformationRemovesTheTickedKindsFoundAndCountsTheTicked) {
    using Kind = redact::HiddenInfoKind;
    // Each item holds how many were found, their kind and whether it is ticked. The four cover the
    // cases that matter: found and ticked twice, ticked but not found, and found but not ticked.
    const std::vector<HiddenItem> items = {{2, Kind::Metadata, true},
                                           {0, Kind::Bookmarks, true},
                                           {5, Kind::CommentsAndMarkups, false},
                                           {1, Kind::LinksActionsJavaScripts, true}};
    const HiddenRemoval removal = hidden_information_removal(items);
    // Bookmarks drop out because none were found, and comments because they aren't ticked. The
    // kinds keep the order of the list.
    EXPECT_EQ(removal.edit.kinds,
              (std::vector<Kind>{Kind::Metadata, Kind::LinksActionsJavaScripts}));
    // Adds up the ticked items: 2 + 0 + 1 = 3. The 5 comments don't count.
    EXPECT_EQ(removal.total, 3u);

    TestFolder folder;
    App app = default_app();
    open_paths(area_scope(app), write_document(folder.path() / "doc.pdf", 0));
    // The same list now goes through the whole step. The file written above contains no links, so
    // the 3 in the notice comes from this list and not from a new count of the document.
    app.dialogs.tool_dialogs.hidden_items = items;
    app.requests.dialog = DialogKind{Dialog::RemoveHidden, 0};
    DialogOutcome outcome = fresh_outcome(*app.requests.dialog);
    outcome.confirmed_kind = *app.requests.dialog;
    outcome.close_requested = true;
    apply_dialog_outcome(app, outcome, false);
    ASSERT_EQ(tab_session(app.documents, 0)->undo.size(), 1u);
    EXPECT_EQ(tab_session(app.documents, 0)->undo.back().label.text, "Remove hidden information");
    EXPECT_EQ(app.notice.notice, "Removed 3 hidden items. Save to remove them from the file.");
}

TEST(DialogOutcomes, ARefusedProtectionKeepsWhatWasTyped) {
    // With no tab open there is nothing to apply the edit to, which is the simplest way to have it
    // refused.
    App app = default_app();  // no document: the edit can't apply
    app.dialogs.tool_dialogs.protect = typed_protection();
    app.dialogs.tool_dialogs.protect.apply_confirmed = true;
    app.requests.dialog = DialogKind{Dialog::Protect, 0};
    DialogOutcome outcome = fresh_outcome(*app.requests.dialog);
    outcome.close_requested = true;
    apply_dialog_outcome(app, outcome, false);
    // Typed text is given up only once the protection has been applied. The dialog itself still
    // closes, as the last check shows, because a refusal doesn't withdraw the close request here.
    EXPECT_EQ(app.dialogs.tool_dialogs.protect.password, "correct horse");
    EXPECT_EQ(app.dialogs.tool_dialogs.protect.password_again, "correct horse");
    EXPECT_FALSE(app.requests.dialog);
}

// The engine refuses script edits on a JavaScript name tree with kids: a
// refused "Delete" has emptied the two buffers all the same, a refused
// "Save" keeps them.
TEST(DialogOutcomes, ARefusedScriptDeleteEmptiesTheBuffersARefusedSaveKeepsThem) {
    // Both passes use the same document and differ only in the edit, so a difference in the
    // buffers comes from deleting or saving.
    for (const bool deletes : {true, false}) {
        SCOPED_TRACE(deletes ? "delete" : "save");
        TestFolder folder;
        render::fixtures::PdfBuilder pdf;
        // The script sits in a node of its own that the catalog reaches through /Kids. Listed
        // directly under /Names in the catalog's tree it would not be the shape the engine
        // refuses.
        const int leaf = pdf.add("<< /Names [(init) << /S /JavaScript /JS (go();) >>] >>");
        // Reserved first because the page and the tree refer to each other.
        const int page = pdf.reserve();
        const int tree =
            pdf.add("<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>");
        pdf.set(page, "<< /Type /Page /Parent " + std::to_string(tree) +
                          " 0 R /MediaBox [0 0 200 100] >>");
        const int catalog = pdf.add("<< /Type /Catalog /Pages " + std::to_string(tree) +
                                    " 0 R /Names << /JavaScript << /Kids [" + std::to_string(leaf) +
                                    " 0 R] >> >> >>");
        const auto bytes = pdf.finish(catalog);
        App app = default_app();
        open_paths(area_scope(app), testing::write_file(folder.path() / "kids.pdf",
                                                        std::string(bytes.begin(), bytes.end())));
        ASSERT_EQ(app.documents.tabs.size(), 1u);
        // A reference into the app, so the checks at the end read what the step left behind.
        DocumentJsState& state = app.dialogs.tool_dialogs.document_js;
        state.name = "init";
        state.source = "go();";
        app.requests.dialog = DialogKind{Dialog::DocumentJs, 0};
        DialogOutcome outcome = fresh_outcome(*app.requests.dialog);
        // A missing source means the script of that name is to be deleted; a text means it is to
        // be saved. The edit is what the step acts on, while name and source are only the two
        // fields on screen.
        state.edit = engine::edits::SetDocumentJavaScript{
            "init", deletes ? std::nullopt : std::optional<std::string>("go();")};
        apply_dialog_outcome(app, outcome, false);
        // Stops here when there is no notice, because the next check dereferences it.
        ASSERT_TRUE(app.notice.notice);
        // Looks only for the reason, so the wording around it may change. It also proves the edit
        // was really refused; without that the buffers would say nothing about a refusal.
        EXPECT_NE(app.notice.notice->find("has kids"), std::string::npos) << *app.notice.notice;
        EXPECT_EQ(state.name, deletes ? "" : "init");
        EXPECT_EQ(state.source, deletes ? "" : "go();");
    }
}

TEST(DialogOutcomes, CommandsAndRevisionsRunAfterTheDialogClosed) {
    TestFolder folder;
    App app = default_app();
    open_paths(area_scope(app), write_document(folder.path() / "doc.pdf", 0));
    // The first half tests the command: no close is requested, so it is the id's "protect." prefix
    // alone that makes the close decision end this dialog.
    app.requests.dialog = DialogKind{Dialog::Properties, 2};
    DialogOutcome outcome = fresh_outcome(*app.requests.dialog);
    outcome.command_id = "protect.password";
    // Left in place to show that opening the protect dialog by command starts with an empty
    // password.
    app.dialogs.tool_dialogs.protect.password = "left over";
    apply_dialog_outcome(app, outcome, false);
    // If the command ran before the close decision, the reset would remove the dialog it had just
    // opened and this check would fail.
    ASSERT_TRUE(app.requests.dialog) << "the command opened its own dialog after the close";
    EXPECT_EQ(app.requests.dialog->kind, Dialog::Protect);
    EXPECT_TRUE(app.dialogs.tool_dialogs.protect.password.empty());

    // The second half shows another properties dialog in place of the protect dialog that is still
    // open.
    app.requests.dialog = DialogKind{Dialog::Properties, 4};
    // Replaces the old outcome as a whole; otherwise its command would run a second time.
    outcome = fresh_outcome(*app.requests.dialog);
    // Neither a close nor a command is asked for this time, so the wish to open a revision has to
    // end the dialog by itself.
    app.dialogs.property_dialogs.revision_to_open = 1;
    apply_dialog_outcome(app, outcome, false);
    EXPECT_FALSE(app.requests.dialog);
    // The revision opens next to the document in a tab of its own and becomes the active one; the
    // document isn't replaced.
    ASSERT_EQ(app.documents.tabs.size(), 2u);
    EXPECT_EQ(app.documents.active_tab, 1u);
    EXPECT_EQ(tab_session(app.documents, 1)->file_name, "doc (revision 1).pdf");
}

TEST(DialogOutcomes, ACustomStampJoinsTheListAndBecomesTheTool) {
    App app = default_app();
    // A stamp already in the list gives the new one index 1. With an empty list the index would be
    // 0 and couldn't be told from a default.
    app.user_settings.custom_stamps.push_back(CustomStamp{"My stamps", "old", "old.png", 0, {}});
    // The spaces and the tab around the category and the name are there on purpose: the stored
    // stamp must have them trimmed, "  Office " to "Office" and " Seal\t" to "Seal".
    app.dialogs.tool_dialogs.pending_stamp =
        PendingStamp{"seal.png", "  Office ", " Seal\t", cos::share_bytes(cos::Bytes{1, 2, 3}),
                     true};
    app.requests.dialog = DialogKind{Dialog::CreateStamp, 0};
    DialogOutcome outcome = fresh_outcome(*app.requests.dialog);
    outcome.close_requested = true;
    apply_dialog_outcome(app, outcome, false);
    ASSERT_EQ(app.user_settings.custom_stamps.size(), 2u);
    // The picture's bytes are stored in the settings along with the file name, so they are
    // compared too.
    EXPECT_EQ(app.user_settings.custom_stamps[1],
              (CustomStamp{"Office", "Seal", "seal.png", 0, std::vector<std::uint8_t>{1, 2, 3}}));
    // The last number is the stamp's index in the list, so it has to be worked out from the list
    // after the new stamp was appended.
    EXPECT_EQ(app.workspace.page_tool, (PageTool{PageToolKind::CustomStamp, 0, 1}));
    EXPECT_TRUE(app.dialogs.tool_dialogs.pending_stamp.name.empty());
    // The data pointer is dereferenced here, so clearing the pending stamp has to leave an empty
    // buffer behind and not a null pointer.
    EXPECT_TRUE(app.dialogs.tool_dialogs.pending_stamp.data->empty());
}

TEST(DialogOutcomes, ImagesAreForgottenOnlyWhenTheirDialogCloses) {
    App app = default_app();
    // One blank entry is enough, as the test only asks whether the list still exists.
    app.dialogs.tool_dialogs.images_to_pdf.image_files.emplace(1);
    app.requests.dialog = DialogKind{Dialog::CreateImages, 0};
    DialogOutcome outcome = fresh_outcome(*app.requests.dialog);
    // Neither the outcome nor the window asks for a close, so the step runs in full and the dialog
    // stays, as it does while the user is still choosing images.
    apply_dialog_outcome(app, outcome, false);
    EXPECT_TRUE(app.dialogs.tool_dialogs.images_to_pdf.image_files) << "still open";
    // The same outcome again, with only the window's own close request added. Cancelling this way
    // has to drop the images too, although nothing in the outcome says so.
    apply_dialog_outcome(app, outcome, true);
    EXPECT_FALSE(app.dialogs.tool_dialogs.images_to_pdf.image_files);
}

}  // namespace
}  // namespace ts::ui
