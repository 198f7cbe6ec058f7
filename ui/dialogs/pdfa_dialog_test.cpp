// The PDF/A dialog: the declared conformance as shown, and in real frames
// verifying a plain file, converting it, saving, and what qpdf and a new
// verification say of the saved file; the check on its worker and the
// verdict after a conversion that outlives its frame.
#include "ui/dialogs/pdfa_dialog.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cos/testing/pdf_builder.hpp"
#include "engine/session_queries.hpp"
#include "ui/app/app.hpp"
#include "ui/app/dispatcher.hpp"
#include "ui/document_files/saving.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/command_output.hpp"
#include "ui/testing/held_edits.hpp"
#include "ui/testing/modal_windows.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"
#include "ui/testing/worker_gate.hpp"

namespace ts::ui {
namespace {

// Each row pairs a declaration with the text shown for it. The last one carries an output
// condition too, which the text leaves out: the dialog shows those on a line of their own.
TEST(PdfaDialog, TheDeclaredConformanceNamesPartAndLowerCaseLetters) {
    using preflight::DeclaredConformance;
    const struct {
        DeclaredConformance declared;
        const char* shown;
    } cases[] = {
        {{}, ""},
        {{std::pair<std::uint8_t, std::string>{2, "B"}, std::nullopt, {}}, "PDF/A-2b"},
        {{std::pair<std::uint8_t, std::string>{3, "U"}, 1, {}}, "PDF/A-3u, PDF/UA-1"},
        {{std::nullopt, 2, {"sRGB"}}, "PDF/UA-2"},
    };
    for (const auto& c : cases) EXPECT_EQ(declared_conformance_text(c.declared), c.shown);
}

// `state` refers into the app of the AppFrames base, which is constructed before it, so tests read
// and change the very state the frames draw.
struct PdfaFrames : AppFrames {
    PdfaDialogState& state = app.dialogs.tool_dialogs.pdfa;

    // Loads the file with synchronous work on, so a test can assert a click's outcome right after
    // the click. hold_checks switches that off again.
    void open(const std::string& path) {
        start();
        app.synchronous_work = true;
        open_paths(area_scope(app), path);
        ASSERT_EQ(app.documents.tabs.size(), 1u);
        ASSERT_TRUE(run_command(app, "standards.pdfa"));
        frame();
        frame();
    }
    // 0 "Save as PDF/A", 1 "Verify", 2 "Close".
    void click(std::size_t index) {
        const std::string labels[] = {std::string(tr("Save as PDF/A")), std::string(tr("Verify")),
                                      std::string(tr("Close"))};
        const RowButton row[] = {{labels[0], true}, {labels[1]}, {labels[2]}};
        testing::click_at(*this, testing::row_button_centre(*this, "dialog", row, index));
    }
    // From here on the checks run on their worker, each held at `gate`.
    void hold_checks(const std::shared_ptr<WorkerGate>& gate) {
        // Synchronous work has to be off: the frame would otherwise wait for a check held at the
        // gate, and the test could not go on to release it.
        app.synchronous_work = false;
        // The lambda shares ownership of the gate, since a dropped check can reach it after the
        // test has let go of its own pointer.
        state.check_body = [gate](const cos::Document& document, preflight::PdfaLevel level) {
            gate->pass();
            return preflight::check_pdfa(document, level);
        };
    }
    // Frames until `done` (at most 60 s).
    bool frames_until(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // `done` is asked first, so a condition that already holds passes without a frame. The
        // frames are needed because take_pdfa_check runs while one is drawn.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};

// Follows one file through the whole trip: findings before, none after the conversion, the
// identification in the saved bytes, and a second app that reopens and verifies it.
TEST(PdfaDialog, APlainFileIsConvertedSavedAndThenVerifiesClean) {
    TestFolder folder;
    const std::string saved = (folder.path() / "pdfa.pdf").string();
    {
        // The block ends the first app before the file is reopened, so the later verdict owes
        // nothing to its state.
        PdfaFrames frames;
        frames.open(testing::write_pdf(folder.path() / "plain.pdf", 2));
        EXPECT_FALSE(frames.state.findings) << "nothing verified yet";
        EXPECT_FALSE(frames.state.declared.pdfa);
        frames.click(1);
        ASSERT_TRUE(frames.state.findings);
        EXPECT_FALSE(frames.state.findings->empty()) << "a plain file does not conform";

        frames.click(0);
        EXPECT_EQ(frames.app.notice.notice,
                  "The document now conforms to PDF/A-2b; save it to keep the changes");
        ASSERT_TRUE(frames.state.findings);
        EXPECT_TRUE(frames.state.findings->empty());
        const engine::Session* session = engine::find_session(
            frames.app.documents.engine, frames.app.documents.tabs[0].document_id);
        ASSERT_EQ(session->undo.size(), 1u);
        EXPECT_EQ(session->undo.back().label.text, "Save as PDF/A-2b");
        // The declaration is cached by edit count and read while the body is drawn, so it takes
        // another frame to catch up.
        frames.frame();
        ASSERT_TRUE(frames.state.declared.pdfa) << "the declaration is read again after the edit";
        EXPECT_EQ(declared_conformance_text(frames.state.declared), "PDF/A-2b");

        ASSERT_TRUE(save_tab(frames.app.files.saves, area_scope(frames.app),
                             frames.app.documents.tabs[0].document_id, saved, true));
        const std::string checked = testing::command_output("qpdf --check '" + saved + "'");
        EXPECT_NE(checked.find("No syntax or stream encoding errors"), std::string::npos)
            << checked;
        EXPECT_NE(checked.find("exit 0"), std::string::npos) << checked;
        // qpdf's --qdf form writes the streams uncompressed, which lets the XMP metadata be
        // searched as text.
        const std::string plain = testing::command_output("qpdf --qdf --object-streams=disable '" + saved + "' -");
        EXPECT_NE(plain.find("<pdfaid:part>2</pdfaid:part>"), std::string::npos);
        EXPECT_NE(plain.find("<pdfaid:conformance>B</pdfaid:conformance>"), std::string::npos);
    }

    PdfaFrames reopened;
    reopened.open(saved);
    EXPECT_EQ(declared_conformance_text(reopened.state.declared), "PDF/A-2b");
    reopened.click(1);
    ASSERT_TRUE(reopened.state.findings);
    EXPECT_TRUE(reopened.state.findings->empty());
}

// Builds a one-page file whose font has no embedded program. The conversion does not mend that, so
// it must also leave the identification out, both in the dialog and in the saved file.
TEST(PdfaDialog, AFileWithAnUnembeddedFontIsNotDeclaredAndTheNoticeSaysWhy) {
    TestFolder folder;
    const std::string saved = (folder.path() / "not-pdfa.pdf").string();
    cos::testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3,
               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R "
               "/Resources << /Font << /F1 5 0 R >> >> >>");
    pdf.stream(4, "", "BT /F1 12 Tf 10 50 Td (Words) Tj ET");
    pdf.object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    // /Size is one more than the highest object number: objects 1 to 5 give 6.
    pdf.startxref(pdf.table(pdf.all_objects(), "/Size 6 /Root 1 0 R"));
    PdfaFrames frames;
    frames.open(testing::write_file(folder.path() / "font.pdf", pdf.str()));
    frames.click(0);
    EXPECT_EQ(frames.app.notice.notice,
              "Fixed what could be fixed; 1 problem remains, so the file does not claim PDF/A-2b");
    ASSERT_TRUE(frames.state.findings);
    // Two findings but "1 problem" in the notice: the missing identification is listed, yet
    // show_converted_notice does not count it.
    ASSERT_EQ(frames.state.findings->size(), 2u);
    EXPECT_EQ(frames.state.findings->at(1).message, "The font Helvetica isn't embedded");
    frames.frame();
    EXPECT_FALSE(frames.state.declared.pdfa);

    ASSERT_TRUE(save_tab(frames.app.files.saves, area_scope(frames.app),
                         frames.app.documents.tabs[0].document_id, saved, true));
    EXPECT_NE(testing::command_output("qpdf --check '" + saved + "'").find("exit 0"), std::string::npos);
    EXPECT_EQ(testing::command_output("qpdf --qdf --object-streams=disable '" + saved + "' -").find("pdfaid"),
              std::string::npos);
}

TEST(PdfaDialog, PickingAnotherLevelInTheComboForgetsTheFindings) {
    TestFolder folder;
    PdfaFrames frames;
    frames.open(testing::write_pdf(folder.path() / "plain.pdf", 1));
    frames.click(1);
    ASSERT_TRUE(frames.state.findings);
    ASSERT_FALSE(frames.state.findings->empty());

    // The combo follows its label on the same line, so the search column is the label's width, one
    // item spacing and 20 pixels into the box.
    const float x = ImGui::CalcTextSize(std::string(tr("Conformance level:")).c_str()).x +
                    ImGui::GetStyle().ItemSpacing.x + 20.0f;
    const auto combo =
        testing::find_item(frames, testing::modal_window(frames, "dialog"), "##pdfa-level", x);
    ASSERT_TRUE(combo) << "no level combo in the body";
    testing::click_at(frames, *combo);
    frames.frame();  // the pop-up's first frame only measured it
    // ImGui's own internal name for a combo's pop-up window; the dialog does not set it.
    ImGuiWindow* popup = ImGui::FindWindowByName("##Combo_00");
    ASSERT_TRUE(popup != nullptr && popup->Active) << "the level combo did not open";
    ASSERT_TRUE(frames.state.findings) << "opening the combo keeps the findings";
    const float row = ImGui::GetTextLineHeightWithSpacing();
    // Aims at the middle of the second choice: 1.5 rows down lies inside the span from 1 to 2,
    // which is level 1.
    testing::click_at(frames, ImVec2(popup->DC.CursorStartPos.x + 10.0f,
                                     popup->DC.CursorStartPos.y + 1.5f * row));
    EXPECT_EQ(frames.state.level, 1);
    EXPECT_FALSE(frames.state.findings) << "back to \"Verify to see what the document needs.\"";

    frames.click(1);
    ASSERT_TRUE(frames.state.findings) << "a new verification at the new level";
    EXPECT_FALSE(frames.state.findings->empty());
}

// A document without an editable record cannot be converted. Its edit does not land, so no
// verification may follow from it.
TEST(PdfaDialog, ARefusedConversionKeepsTheFindingsAndSetsNoNotice) {
    PdfaFrames frames;
    frames.start();
    frames.add_document("view-only.pdf");
    frames.app.documents.active_tab = 0;
    frames.app.requests.dialog = DialogKind{Dialog::PdfA, 0};
    frames.frame();
    frames.frame();
    frames.frame();
    frames.click(1);
    ASSERT_TRUE(frames.state.findings);
    EXPECT_TRUE(frames.state.findings->empty()) << "no editable record, nothing listed";
    // A marker: a verification would replace the list with an empty one, so a size of 1 afterwards
    // proves that none ran.
    frames.state.findings->push_back({"6.1", "kept", std::nullopt, "kept", std::nullopt, false});
    // Cleared so that what follows the click is that click's doing; a refusal may set a notice of
    // its own, hence the test only excludes the success text.
    frames.app.notice.notice.reset();
    frames.click(0);
    ASSERT_TRUE(frames.state.findings);
    EXPECT_EQ(frames.state.findings->size(), 1u);
    EXPECT_NE(frames.app.notice.notice.value_or(""),
              "The document now conforms to PDF/A-2b; "
              "save it to keep the changes");
}

TEST(PdfaDialog, VerifyShowsThatItIsCheckingWhileTheWorkerChecks) {
    TestFolder folder;
    PdfaFrames frames;
    frames.open(testing::write_pdf(folder.path() / "plain.pdf", 2));
    const auto gate = std::make_shared<WorkerGate>();
    // Declared after `frames` and therefore destroyed before it, while the app and its held check
    // still exist, also when an ASSERT leaves the test early.
    const ReleaseAtEnd release{*gate};
    frames.hold_checks(gate);
    frames.click(1);
    const auto worker = gate->reached_by(std::chrono::seconds(60));
    ASSERT_TRUE(worker);
    EXPECT_NE(*worker, std::this_thread::get_id()) << "the check ran in the frame";
    for (int i = 0; i < 3; ++i) frames.frame();
    EXPECT_TRUE(frames.state.check) << "the dialog shows that it is checking";
    EXPECT_FALSE(frames.state.findings);

    gate->release();
    ASSERT_TRUE(frames.frames_until([&] { return !frames.state.check; }));
    ASSERT_TRUE(frames.state.findings);
    EXPECT_FALSE(frames.state.findings->empty()) << "a plain file does not conform";
}

TEST(PdfaDialog, FindingsOfADocumentChangedDuringTheCheckAreNotShown) {
    TestFolder folder;
    PdfaFrames frames;
    frames.open(testing::write_pdf(folder.path() / "plain.pdf", 2));
    const auto gate = std::make_shared<WorkerGate>();
    const ReleaseAtEnd release{*gate};
    frames.hold_checks(gate);
    frames.click(1);
    ASSERT_TRUE(gate->reached_by(std::chrono::seconds(60)));
    // Applied directly, without the dialog's button, so no verification follows the landing;
    // findings could only come from the held check, whose edit count is now out of date.
    ASSERT_TRUE(apply_edit(edit_scope(frames.app), engine::edits::SaveAsPdfA{false}));

    gate->release();
    ASSERT_TRUE(frames.frames_until([&] { return !frames.state.check; }));
    EXPECT_FALSE(frames.state.findings) << "the findings were those of the unconverted file";
}

TEST(PdfaDialog, TheVerdictAfterSaveAsPdfAWaitsForTheConversionToLand) {
    TestFolder folder;
    PdfaFrames frames;
    frames.open(testing::write_pdf(folder.path() / "plain.pdf", 2));
    const auto gate = std::make_shared<WorkerGate>();
    const ReleaseAtEnd release{*gate};
    frames.hold_checks(gate);
    // The gate is opened before the first check: here hold_checks serves only to move the checks
    // off the frame.
    gate->release();
    testing::HeldEdits held(frames.app);
    frames.click(0);
    ASSERT_TRUE(held.running());
    for (int i = 0; i < 3; ++i) frames.frame();
    // verify_pdfa is called from the edit's landing, so neither findings nor a running check may
    // exist yet.
    EXPECT_FALSE(frames.state.findings) << "no verdict before the conversion has landed";
    EXPECT_FALSE(frames.state.check);

    held.finish();
    ASSERT_TRUE(frames.frames_until([&] { return !frames.state.check; }));
    ASSERT_TRUE(frames.state.findings);
    EXPECT_TRUE(frames.state.findings->empty()) << "the converted document's verdict";
    EXPECT_EQ(frames.app.notice.notice,
              "The document now conforms to PDF/A-2b; save it to keep the changes");
}

TEST(PdfaDialog, ACancelledConversionShowsNoVerdict) {
    TestFolder folder;
    PdfaFrames frames;
    frames.open(testing::write_pdf(folder.path() / "plain.pdf", 2));
    testing::HeldEdits held(frames.app);
    frames.click(0);
    ASSERT_TRUE(held.running());
    {
        OptimizationCancel& cancel = frames.app.editing.running_edit->work->cancel_button;
        // The block frees the lock before the next frame, which acts on the request.
        const std::lock_guard lock(cancel.mutex);
        cancel.cancel_requested = true;
    }
    // One frame is enough to give the edit up although its work is still held; finish then lets
    // that work end, and the cancelled list empties.
    frames.frame();
    EXPECT_FALSE(held.running());
    held.finish();
    ASSERT_TRUE(frames.frames_until([&] { return frames.app.editing.cancelled_edits.empty(); }));
    EXPECT_FALSE(frames.state.findings);
    EXPECT_FALSE(frames.state.check);
    EXPECT_EQ(frames.app.notice.notice,
              "Save as PDF/A-2b was cancelled; the document is unchanged");
}

}  // namespace
}  // namespace ts::ui
