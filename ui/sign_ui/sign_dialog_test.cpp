// The sign page and the signing behind it: the suggested names, signed
// copies checked by pdfsig, qpdf and mutool, the refusals that keep the
// dialog, the document that takes no change while its signed copy is made,
// and the dialog's pages drawn in real frames with their buttons translated.
#include "ui/sign_ui/sign_dialog.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/signature_image.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "sign/test_pdf.hpp"
#include "sign/verify_signatures.hpp"
#include "ui/app/app.hpp"
#include "ui/file_routes/file_pick_runs.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/undo_redo.hpp"
#include "ui/i18n/languages.hpp"
#include "ui/settings/testing/signature_pictures.hpp"
#include "ui/sign_ui/digital_id_list.hpp"
#include "ui/sign_ui/id_setup_dialog.hpp"
#include "ui/sign_ui/new_digital_id.hpp"
#include "ui/sign_ui/sign_area.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/gray_page.hpp"
#include "ui/testing/modal_windows.hpp"
#include "ui/testing/recorded_widgets.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

using sign::testing::run_command;

// Both the ID's creation and a default sign_into use this, so a test that wants a refusal has to
// pass another password.
constexpr const char* kPassword = "correct horse";

// The certificate of a new self-signed ID named "Ada", its file thrown away.
sign::Certificate ada_certificate() {
    DigitalIdSetupForm form;
    form.name = "Ada";
    form.password = form.confirm_password = kPassword;
    form.key_algorithm = 3;
    TestFolder folder;
    return make_new_digital_id(form, 1772366400, folder.path())->certificate;
}

// An App on a qpdf-made one-page file (with an unsigned field "form.sig"),
// and a new self-signed ID in its own folder.
struct SigningApp {
    // Members are destroyed in reverse order, so the folder goes last, after the App that holds
    // paths into it.
    TestFolder folder;
    App app = default_app();
    std::string id_path;

    SigningApp() {
        // The tests poll once right after starting an action and expect the answer to be there;
        // nothing in them waits for a thread.
        app.synchronous_work = true;
        // Generated object streams pack objects into compressed streams, so signing is tried on a
        // file whose objects do not all stand in plain view.
        const sign::ByteBuffer bytes =
            sign::testing::qpdf_made(sign::testing::simple_pdf(true), "--object-streams=generate");
        const engine::DocumentId id = engine::testing::open_in(
            app.documents.engine, cos::share_bytes(cos::Bytes(bytes.begin(), bytes.end())));
        engine::Session* session = engine::find_session(app.documents.engine, id);
        // Only the name is set here. A test that later finds "Report.pdf" knows the tab was not
        // reloaded, and one that finds a file_path knows it came from the signed copy.
        session->file_name = "Report.pdf";
        app.documents.tabs.push_back(
            new_tab(id, session_pages(*session), app.documents.default_view));
        app.documents.active_tab = 0;
        DigitalIdSetupForm form;
        form.name = "Ada Signer";
        form.country = "US";
        form.password = kPassword;
        form.confirm_password = kPassword;
        form.key_algorithm = 3;
        auto made = make_new_digital_id(form, 1772366400, folder.path() / "ids");
        // A constructor cannot use ASSERT, which returns from the function, and no test here means
        // anything without the ID, so a failure ends the run.
        if (!made) std::abort();
        id_path = made->path;
        // sign_into picks no ID of its own, so signing there rests on this one being remembered.
        SignScope scope = sign_scope(app.sign, area_scope(app));
        remember_digital_id(scope, made->path, made->certificate);
    }

    // Starts, types the password and presses "Sign"; the save picker
    // answers with `out`.
    void sign_into(const std::string& out, SignaturePlacement placement,
                   std::optional<std::string> field, bool certify, std::uint8_t permission,
                   std::string password = kPassword,
                   const std::function<void(PendingSignature&)>& adjust = {}) {
        // Each call starts a new pending signature, so one test may call this repeatedly and an
        // error read afterwards belongs to the latest try.
        start_signing(app.sign, area_scope(app), 0, placement, std::move(field), certify);
        // Goes straight to the sign page; the ID list and configure pages are passed over.
        app.sign.pending->dialog_page = kSignPage;
        // Runs before the assignments below, so a caller can set the graphic or the shown labels
        // but not the permission, password, reason or location, which are overwritten next.
        if (adjust) adjust(*app.sign.pending);
        app.sign.pending->permission = permission;
        app.sign.pending->password = std::move(password);
        // The padding is deliberate input: the signed copy must carry "Approved", and the location
        // of spaces alone must come back as no location at all.
        app.sign.pending->reason = "  Approved  ";
        app.sign.pending->location = "   ";
        SignScope scope = sign_scope(app.sign, area_scope(app));
        // Starts the key read, whose answer the next call applies: either an error in the pending
        // signature or a request that is ready to save.
        run_sign_action(scope);
        poll_sign_work(scope);
        // The answer has to be in place before the picks run, because they take it instead of
        // showing a picker. With a refused key there is no request to save and nothing is written
        // to `out`.
        app.transfers.preset_file_answer = std::vector<std::string>{out};
        poll_signing(app.sign, area_scope(app));
        run_file_picks(file_pick_targets(app), area_scope(app));
    }
};

TEST(SignDialog, SuggestedNamesOfTheSignedCopy) {
    // Each ending gets one pass. "a.pdf.PDF" has no trailing ".pdf" in the first pass, loses
    // ".PDF" in the second and keeps the ".pdf" that this uncovers. "Report.Pdf" matches neither
    // spelling and is kept whole.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Report.pdf.pdf", "Report_signed.pdf"}, {"scan.PDF", "scan_signed.pdf"},
        {"Report.Pdf", "Report.Pdf_signed.pdf"}, {"", "_signed.pdf"},
        {"a.pdf.PDF", "a.pdf_signed.pdf"},  // the lower-case endings go first
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(signed_copy_name(name), expected);
}

TEST(SignDialog, SignedCopiesPassTheIndependentReaders) {
    struct Case {
        const char* what;
        SignaturePlacement placement;
        std::optional<std::string> field;
        bool certify;
        // Passed in every case but read back only for a certification; the 2 of the plain
        // signatures is not checked.
        std::uint8_t permission;
    };
    const std::vector<Case> cases = {
        {"invisible", {}, std::nullopt, false, 2},
        {"rectangle", {SignaturePlacement::Rectangle{{20, 20, 160, 70}}}, std::nullopt, false, 2},
        {"existing field", {}, "form.sig", false, 2},
        {"certify P1", {}, std::nullopt, true, 1},
        {"certify P2", {}, std::nullopt, true, 2},
        {"certify P3", {SignaturePlacement::Rectangle{{20, 20, 160, 70}}}, std::nullopt, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh App for each case, since signing reloads the tab from the signed copy and the
        // next case would otherwise sign an already signed file.
        SigningApp s;
        const std::string out = (s.folder.path() / "Report_signed.pdf").string();
        s.sign_into(out, c.placement, c.field, c.certify, c.permission);
        // The notice is printed on failure because an error after the save picker ends up there
        // and not in the dialog.
        ASSERT_TRUE(std::filesystem::exists(out)) << s.app.notice.notice.value_or("");
        // Success drops the pending signature and closes the dialog; the refusal tests below
        // expect both to stay.
        EXPECT_FALSE(s.app.sign.pending.has_value());
        EXPECT_FALSE(s.app.requests.dialog.has_value());
        EXPECT_EQ(s.app.notice.notice.value_or(""), "Signed and saved to " + out);

        // poppler and MuPDF read a field's signature through its widget, so
        // they see none in a field whose widget is a kid of it; the
        // signature itself is checked by our reader and by qpdf there.
        const bool kid_widget = c.field.has_value();
        const auto pdfsig = run_command("pdfsig '" + out + "' 2>&1");
        if (!kid_widget) {
            EXPECT_NE(pdfsig.output.find("Signature is Valid."), std::string::npos)
                << pdfsig.output;
            EXPECT_NE(pdfsig.output.find("Ada Signer"), std::string::npos);
            const auto mutool = run_command("mutool sign -v '" + out + "' 2>&1");
            EXPECT_NE(mutool.output.find("The document is unchanged since signing."),
                      std::string::npos)
                << mutool.output;
        } else {
            // Even without a verdict on the signature, pdfsig must still list the field by its
            // name.
            EXPECT_NE(pdfsig.output.find("form.sig"), std::string::npos) << pdfsig.output;
        }
        // qpdf exits with 0 only when it has neither errors nor warnings, so a merely repairable
        // file fails here too.
        const auto qpdf = run_command("qpdf --check '" + out + "' 2>&1");
        EXPECT_EQ(qpdf.status, 0) << qpdf.output;

        // Read back from disk, not taken from memory. The check needs the raw bytes beside the
        // parsed document, because a PDF signature covers byte ranges of the file.
        const sign::ByteBuffer written = sign::testing::read_file_bytes(out);
        const cos::Document reread = sign::testing::load(written);
        const auto infos = sign::verify_signatures_uncached(reread, written, {});
        // The source file brings its own unsigned field "form.sig", so the first entry need not be
        // the new signature; the search takes the first one that is signed.
        const auto ours = std::find_if(infos.begin(), infos.end(),
                                       [](const sign::SignatureInfo& i) { return i.is_signed; });
        ASSERT_NE(ours, infos.end());
        // A signature without a chosen field gets a new one named "Signature1"; a chosen field
        // keeps its name.
        EXPECT_EQ(ours->field_name, c.field.value_or("Signature1"));
        EXPECT_EQ(ours->reason, "Approved");      // trimmed
        EXPECT_EQ(ours->location, std::nullopt);  // only spaces: none
        // The existing field counts as visible although its placement is no rectangle, because it
        // already has a widget on the page.
        EXPECT_EQ(ours->visible, c.placement.is_rectangle() || kid_widget);
        EXPECT_EQ(ours->certification, c.certify);
        if (c.certify) {
            EXPECT_EQ(ours->mdp_permission, c.permission);
        }
        // Only Invalid fails the test: the certificate is self-signed, so no separate issuer
        // vouches for it.
        EXPECT_NE(ours->status, sign::SignatureStatus::Invalid);

        // The tab now shows the signed copy.
        const engine::Session& session =
            *session_of(s.app.documents, s.app.documents.tabs[0].document_id);
        EXPECT_EQ(session.file_path, out);
        EXPECT_EQ(session.file_name, "Report_signed.pdf");
    }
}

// Reads in binary mode so that no line ending is changed. A file that cannot be opened gives an
// empty string, and the searches in it then fail.
std::string file_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SignDialog, VisibleAppearancesShowTheChosenGraphicAndLabels) {
    using Kind = SignatureGraphicChoice::Kind;
    // Black ink on white whose background is made transparent. That transparency is why the signed
    // copy must hold a soft mask ("/SMask") beside the image.
    const auto picture = engine::make_background_transparent(
        engine::decode_signature_image(testing::ink_on_white_png(160, 80)).value(), 245, 35);
    ASSERT_TRUE(picture);
    const struct {
        const char* what;
        Kind kind;  // an Image is the picture above
        // Becomes the user's saved signature, which the FillSign kind draws; the picture travels
        // in the choice itself and needs none.
        std::optional<SignGraphic> saved;
        // For the drawn signature, "1 J 1 j" sets round line caps and joins, and " c\nS\n" is a
        // path that ends in a curve and is then stroked, so strokes must arrive as vector curves
        // and not as an image.
        std::vector<std::string> in_qdf;  // the appearance's objects, uncompressed
    } cases[] = {
        {"picture", Kind::Image, std::nullopt, {"/Subtype /Image", "/SMask"}},
        {"drawn Fill & Sign signature",
         Kind::FillSign,
         DrawnGraphic{{{{0.1f, 0.3f}, {0.4f, 0.7f}, {0.9f, 0.4f}}, {{0.2f, 0.2f}, {0.8f, 0.25f}}}},
         {"1 J 1 j", " c\nS\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SignatureGraphicChoice choice{
            c.kind, c.kind == Kind::Image ? *picture : engine::SignatureImage{}};
        SigningApp s;
        // Set before signing, since the FillSign choice carries an empty image and the strokes can
        // come only from the settings.
        s.app.user_settings.signature = c.saved;
        const std::string out = (s.folder.path() / "Report_signed.pdf").string();
        s.sign_into(out, {SignaturePlacement::Rectangle{{20, 20, 220, 80}}}, std::nullopt, false, 2,
                    kPassword, [&](PendingSignature& pending) {
                        // Set through the callback because the pending signature does not exist
                        // until sign_into has started it.
                        pending.graphic = choice;
                        pending.show_reason = true;
                    });
        ASSERT_TRUE(std::filesystem::exists(out)) << s.app.notice.notice.value_or("");
        EXPECT_EQ(s.app.user_settings.sign_graphic, choice) << "the choice is remembered";

        const auto pdfsig = run_command("pdfsig '" + out + "' 2>&1");
        EXPECT_NE(pdfsig.output.find("Signature is Valid."), std::string::npos) << pdfsig.output;
        const std::string qdf = (s.folder.path() / "qdf.pdf").string();
        // QDF form writes the streams uncompressed, and disabled object streams put each object in
        // plain sight, so a text search can find the operators. The result goes to a second file
        // and leaves the signed copy untouched.
        const auto expanded =
            run_command("qpdf --qdf --object-streams=disable '" + out + "' '" + qdf + "' 2>&1");
        ASSERT_EQ(expanded.status, 0) << expanded.output;
        const std::string text = file_text(qdf);
        for (const std::string& part : c.in_qdf)
            EXPECT_NE(text.find(part), std::string::npos) << part;

        // The page is 300 × 200; the rectangle runs over rows 120 to 180 from
        // the top. Around it, 18 pixels wide (short of the blue square in the
        // corner and of MuPDF's mark on the unsigned field above), no ink.
        const testing::GrayPage page = testing::drawn_page(out, s.folder.path() / "page.pgm");
        // A height of 200 pixels for 200 points means one pixel per point. PDF counts y from the
        // bottom, so the rectangle's 20 to 80 becomes rows 200 - 80 = 120 to 200 - 20 = 180.
        ASSERT_EQ(page.height, 200);
        EXPECT_GT(page.dark_in(20, 120, 220, 180), 150) << "the appearance is drawn";
        // The rectangle runs from x 20 to 220, so its left half ends at 120. Without this check
        // the labels alone could supply the ink counted above.
        EXPECT_GT(page.dark_in(20, 120, 120, 180), 40) << "the graphic in its left half";
        // Strips above, below, left and right of the rectangle. They keep a pixel away from its
        // edges (the upper one ends at 119, the box starts at 120), so smoothing on the border is
        // not taken for stray ink.
        const int around = page.dark_in(2, 101, 238, 119) + page.dark_in(2, 181, 238, 189) +
                           page.dark_in(2, 119, 19, 181) + page.dark_in(221, 119, 238, 181);
        EXPECT_EQ(around, 0) << "and nothing around it";
        // Finding the labels by text extraction shows that they are real text, not shapes. The
        // date is looked for by its label alone, as the test does not fix its value.
        const auto words = run_command("mutool draw -q -F txt '" + out + "' 1 2>&1");
        for (const char* line : {"Digitally signed by", "Ada Signer", "Reason: Approved", "Date: "})
            EXPECT_NE(words.output.find(line), std::string::npos) << line << "\n" << words.output;
    }
}

// The key comes first: a wrong password is told before the graphic.
TEST(SignDialog, ASavedSignatureThatDrawsNothingStopsSigningOnceTheKeyIsRead) {
    SigningApp s;
    // A typed signature of spaces alone: it is present in the settings, yet gives nothing to draw.
    s.app.user_settings.signature = TypedGraphic{"   "};
    const std::string out = (s.folder.path() / "copy.pdf").string();
    // The blank signature is in place in both cases, so the first shows that the password error
    // wins and the second that the graphic is looked at once the key is read.
    const std::pair<std::string, std::string> cases[] = {
        {"wrong password", "The password is incorrect."},
        {kPassword, "The saved signature has nothing to draw."},
    };
    for (const auto& [password, error] : cases) {
        s.sign_into(out, {SignaturePlacement::Rectangle{{20, 20, 220, 80}}}, std::nullopt, false, 2,
                    password, [](PendingSignature& pending) {
                        pending.graphic = {SignatureGraphicChoice::Kind::FillSign, {}};
                    });
        ASSERT_TRUE(s.app.sign.pending.has_value());
        EXPECT_EQ(s.app.sign.pending->error, error);
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    // Two refused tries must not store their choice; the choice is remembered only when signing
    // succeeds, as the appearance test checks.
    EXPECT_EQ(s.app.user_settings.sign_graphic.kind, SignatureGraphicChoice::Kind::Name);

    // Invisible, the same choice signs without a graphic.
    s.sign_into(out, {}, std::nullopt, false, 2, kPassword, [](PendingSignature& pending) {
        pending.graphic = {SignatureGraphicChoice::Kind::FillSign, {}};
    });
    EXPECT_TRUE(std::filesystem::exists(out)) << s.app.notice.notice.value_or("");
}

TEST(SignDialog, RefusalsKeepTheDialogAndWriteNothing) {
    SigningApp s;
    const std::string out = (s.folder.path() / "copy.pdf").string();
    s.sign_into(out, {}, std::nullopt, false, 2, "wrong password");
    ASSERT_TRUE(s.app.sign.pending.has_value());
    EXPECT_EQ(s.app.sign.pending->error, "The password is incorrect.");
    EXPECT_EQ(s.app.sign.pending->reason, "  Approved  ");  // the typed inputs stay
    EXPECT_EQ(s.app.requests.dialog, (DialogKind{Dialog::Sign, 0}));
    EXPECT_FALSE(std::filesystem::exists(out));

    // A damaged ID file: its own error, with the dialog kept.
    {
        // Truncating keeps the path, so the remembered ID still points here. The braces close the
        // stream, which flushes it before signing reads the file.
        std::ofstream damage(s.id_path, std::ios::binary | std::ios::trunc);
        damage << "MIIB this is not a PKCS #12 file";
    }
    // Uses the right password, so the refusal can only come from the file's content.
    s.sign_into(out, {}, std::nullopt, false, 2);
    ASSERT_TRUE(s.app.sign.pending.has_value());
    ASSERT_TRUE(s.app.sign.pending->error.has_value());
    // The wording is left open; it must only say something and not blame the password.
    EXPECT_NE(*s.app.sign.pending->error, "");
    EXPECT_NE(*s.app.sign.pending->error, "The password is incorrect.");
    EXPECT_FALSE(std::filesystem::exists(out));

    // A file that is gone: its path and the read error.
    std::filesystem::remove(s.id_path);
    s.sign_into(out, {}, std::nullopt, false, 2);
    ASSERT_TRUE(s.app.sign.pending->error.has_value());
    // Only the path and the separator are fixed; what follows is the read error.
    EXPECT_TRUE(s.app.sign.pending->error->starts_with(s.id_path + ": "))
        << *s.app.sign.pending->error;
    EXPECT_FALSE(std::filesystem::exists(out));
}

// The signed copy replaces the document once it is written; until then
// the document takes no change, and says so, so that none is lost unseen.
TEST(SignDialog, WhileTheSignedCopyIsMadeTheDocumentRefusesChanges) {
    SigningApp s;
    const engine::DocumentId id = s.app.documents.tabs[0].document_id;
    // Gives the undo attempt below a step to take back. With an empty history, undo would leave
    // the counts alone even if it were not refused.
    ASSERT_TRUE(apply_edit(edit_scope(s.app), engine::edits::SetInfo{"Title", "Before"}));
    // The steps of sign_into are taken by hand here, in order to stop after the copy is made and
    // before its answer is applied.
    start_signing(s.app.sign, area_scope(s.app), 0, {}, std::nullopt, false);
    s.app.sign.pending->dialog_page = kSignPage;
    s.app.sign.pending->password = kPassword;
    SignScope scope = sign_scope(s.app.sign, area_scope(s.app));
    run_sign_action(scope);
    poll_sign_work(scope);
    // Takes the request out and leaves none behind, so no later poll can send it to the save
    // picker.
    std::optional<SigningRequest> request = std::exchange(s.app.sign.ready_to_save, std::nullopt);
    ASSERT_TRUE(request) << s.app.sign.pending->error.value_or("");
    // From here the request stands on its own: signing must finish without the pending signature.
    drop_pending_signature(s.app.sign);
    const std::string out = (s.folder.path() / "Report_signed.pdf").string();
    // No text means that nothing failed before the worker started; how the worker itself fared is
    // known only after the poll.
    ASSERT_EQ(sign_and_save(scope, std::move(*request), out), std::nullopt);
    // Even with synchronous work the answer waits in `signing` until poll_sign_work takes it. That
    // gap is the state under test.
    ASSERT_TRUE(s.app.sign.signing) << "the copy is made, not yet reloaded";

    const engine::Session& before = *session_of(s.app.documents, id);
    // Copied as values: `before` refers to the live session, so reading it again later would
    // compare the session with itself.
    const std::uint64_t edits = before.edit_count;
    const std::size_t steps = before.undo.size();
    const struct {
        const char* what;
        std::function<void()> attempt;
    } attempts[] = {
        {"edit",
         [&] {
             EXPECT_FALSE(apply_edit(edit_scope(s.app), engine::edits::RotatePages{{0}, 90}));
         }},
        {"undo", [&] { undo_redo_step(edit_scope(s.app), true); }},
    };
    for (const auto& a : attempts) {
        SCOPED_TRACE(a.what);
        // Cleared each time, so the second attempt must raise the notice itself and cannot pass on
        // the first one's.
        s.app.notice.notice.reset();
        a.attempt();
        EXPECT_EQ(s.app.notice.notice, "This document can't be changed while it is being signed.");
        const engine::Session& session = *session_of(s.app.documents, id);
        EXPECT_EQ(session.edit_count, edits);
        EXPECT_EQ(session.undo.size(), steps);
    }

    // Applies the waiting answer: the tab is reloaded from the copy under the same document id,
    // and the refusal of changes ends with it.
    poll_sign_work(scope);
    EXPECT_EQ(s.app.notice.notice, "Signed and saved to " + out);
    EXPECT_EQ(session_of(s.app.documents, id)->file_path, out);
    EXPECT_TRUE(apply_edit(edit_scope(s.app), engine::edits::RotatePages{{0}, 90}))
        << "the signed copy takes changes";
}

// Cancelling the save dialog of the signed copy says so: nothing is signed.
TEST(SignDialog, CancellingTheSaveDialogSaysNothingWasSigned) {
    SigningApp s;
    start_signing(s.app.sign, area_scope(s.app), 0, {}, std::nullopt, false);
    s.app.sign.pending->dialog_page = kSignPage;
    s.app.sign.pending->password = kPassword;
    SignScope scope = sign_scope(s.app.sign, area_scope(s.app));
    run_sign_action(scope);
    poll_sign_work(scope);
    ASSERT_TRUE(s.app.sign.ready_to_save) << s.app.sign.pending->error.value_or("");
    // An empty list is an answer, namely a cancelled picker, and differs from having no preset
    // answer.
    s.app.transfers.preset_file_answer = std::vector<std::string>{};
    poll_signing(s.app.sign, area_scope(s.app));
    run_file_picks(file_pick_targets(s.app), area_scope(s.app));
    EXPECT_EQ(s.app.notice.notice, "Nothing was signed: no file was chosen for the signed copy.");
    // No worker was started, so the document is not left refusing changes.
    EXPECT_FALSE(s.app.sign.signing);
    const engine::Session& session =
        *session_of(s.app.documents, s.app.documents.tabs[0].document_id);
    EXPECT_EQ(session.file_name, "Report.pdf");
}

TEST(SignDialog, AnUnwritableTargetIsANoticeAndTheTabKeepsItsFile) {
    SigningApp s;
    // The folder is never created, so the key is read and the path accepted, and the failure comes
    // only with the writing of the copy.
    const std::string out = (s.folder.path() / "no-such-folder" / "copy.pdf").string();
    s.sign_into(out, {}, std::nullopt, false, 2);
    EXPECT_TRUE(s.app.notice.notice.value_or("").starts_with("Could not save: "))
        << s.app.notice.notice.value_or("");
    const engine::Session& session =
        *session_of(s.app.documents, s.app.documents.tabs[0].document_id);
    // The reload follows a successful write only, so the tab still shows the document it had.
    EXPECT_EQ(session.file_name, "Report.pdf");
}

// A catalog that brackets the footer buttons of the three pages.
const Language kBracketed{"xx",
                          "xx",
                          "\tConfigure New Digital ID\t[Configure New Digital ID]\n"
                          "\tRemove\t[Remove]\n"
                          "\tBrowse…\t[Browse]…\n"
                          "\tBack\t[Back]\n",
                          plural_one_other,
                          false,
                          {},
                          {}};

TEST(SignDialog, TheFooterButtonsAreTranslated) {
    AppFrames frames;
    frames.app.synchronous_work = true;
    frames.start();
    SigningApp s;
    // The second App serves only to lend its remembered ID, so that the ID list has an entry.
    frames.app.user_settings.digital_ids = s.app.user_settings.digital_ids;
    start_signing(frames.app.sign, area_scope(frames.app), 0, {}, std::nullopt, false);
    frames.app.sign.pending->setup_form.create_new = false;
    // The current language is global. The destructor restores English even when an assertion
    // leaves the test early; otherwise the tests after this one would see bracketed texts.
    struct EnglishAtEnd {
        ~EnglishAtEnd() { set_current_language(*find_language("en")); }
    } english_at_end;
    const struct {
        std::uint8_t page;
        std::vector<std::string> buttons;
    } pages[] = {
        {kIdListPage, {"[Configure New Digital ID]", "[Remove]"}},
        {kConfigurePage, {"[Browse]…", "[Back]"}},
        {kSignPage, {"[Back]"}},
    };
    for (const auto& p : pages) {
        // The plus turns the 8-bit page into an int, which prints as a number and not as a
        // character.
        SCOPED_TRACE(+p.page);
        frames.app.sign.pending->dialog_page = p.page;
        // The body alone, in a window of its own: the App's frame sets the
        // language of its settings.
        const auto body_frame = [&] {
            frames.shell.frame([&](ShellContext&) {
                set_current_language(kBracketed);
                ImGui::Begin("sign-body");
                SignScope scope = sign_scope(frames.app.sign, area_scope(frames.app));
                digital_id_setup_dialog_ui(scope);
                ImGui::End();
            });
        };
        // One frame is drawn before the recorded one, so the record shows a window that has
        // already been laid out.
        body_frame();
        const auto recorded = testing::recorded_widgets(frames.shell.context().imgui(), body_frame);
        for (const std::string& button : p.buttons)
            EXPECT_NE(recorded.only(WidgetRole::Button, button), nullptr) << button;
    }
}

TEST(SignDialog, ThePagesDrawInFramesAndCancelWipesTheSigning) {
    AppFrames frames;
    frames.app.synchronous_work = true;
    frames.start();
    // No file is made at this path: drawing the pages needs the entry, not the ID file.
    const DigitalIdEntry id = digital_id_entry_for("/ids/ada.p12", ada_certificate());
    frames.app.user_settings.digital_ids = {id};
    // Starts a certification, so the sign page is drawn with its permissions too.
    start_signing(frames.app.sign, area_scope(frames.app), 0, {}, std::nullopt, true);
    for (const std::uint8_t page : {kIdListPage, kConfigurePage, kSignPage}) {
        SCOPED_TRACE(+page);
        frames.app.sign.pending->dialog_page = page;
        frames.frame();
        frames.frame();
        ASSERT_NE(testing::modal_window(frames, "dialog"), nullptr);
        // With an ID selected, drawing a page must not move the dialog to another one; the step
        // back to the list below happens only once the selection is gone.
        EXPECT_EQ(frames.app.sign.pending->dialog_page, page);
    }
    // The sign page with no selection goes back to the list.
    frames.app.sign.pending->selected_id.reset();
    frames.frame();
    EXPECT_EQ(frames.app.sign.pending->dialog_page, kIdListPage);
    EXPECT_EQ(frames.app.sign.pending->selected_id, std::nullopt);

    frames.app.sign.pending->password = "typed secret";
    frames.shell.press_key(ImGuiKey_Escape);
    frames.frame();
    frames.frame();
    EXPECT_FALSE(frames.app.requests.dialog.has_value());
    EXPECT_FALSE(frames.app.sign.pending.has_value());
    // Drawing the sign page put its password field in this list, so an empty list shows that
    // cancelling cleaned up more than the pending signature.
    EXPECT_TRUE(frames.app.sign.secret_fields.empty());
}

// While a removal is asked about, the question's "Cancel" drops the question
// and the footer's ends the dialog; neither removes the ID.
TEST(SignDialog, TheRemovalQuestionAndTheFooterEachCancelTheirOwnThing) {
    // Made once for both cases. The two list entries share it and differ only in their paths.
    const sign::Certificate certificate = ada_certificate();
    const struct {
        const char* what;
        bool footer;  // else the question's
    } cases[] = {{"the question's Cancel", false}, {"the footer's Cancel", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AppFrames frames;
        frames.app.synchronous_work = true;
        frames.start();
        frames.app.user_settings.digital_ids = {digital_id_entry_for("/ids/ada.p12", certificate),
                                                digital_id_entry_for("/ids/bob.p12", certificate)};
        start_signing(frames.app.sign, area_scope(frames.app), 0, {}, std::nullopt, false);
        frames.app.sign.pending->selected_id = 0;
        // Puts the question up directly, without a press of "Remove".
        frames.app.sign.pending->remove_request = {true, 0};
        frames.frame();
        const auto shown =
            testing::recorded_widgets(frames.shell.context().imgui(), [&] { frames.frame(); });
        std::vector<const WidgetNode*> cancels = shown.named(WidgetRole::Button, "Cancel");
        ASSERT_EQ(cancels.size(), 2u) << "the question's and the footer's";
        // Both buttons carry the same label, so position tells them apart: sorted by top edge, the
        // question's comes first and the footer's second.
        std::sort(cancels.begin(), cancels.end(), [](const WidgetNode* a, const WidgetNode* b) {
            return a->bounds->y0 < b->bounds->y0;
        });
        testing::click_at(frames, testing::centre_of(*cancels[c.footer ? 1 : 0]));
        EXPECT_EQ(frames.app.requests.dialog.has_value(), !c.footer);
        // Fatal on a mismatch, because the lines below read the pending signature.
        ASSERT_EQ(frames.app.sign.pending.has_value(), !c.footer);
        if (!c.footer) {
            EXPECT_FALSE(frames.app.sign.pending->remove_request.pending);
            EXPECT_EQ(frames.app.sign.pending->dialog_page, kIdListPage);
        }
        // Both IDs must remain in both cases, the one asked about included.
        EXPECT_EQ(frames.app.user_settings.digital_ids.size(), 2u);
    }
}

}  // namespace
}  // namespace ts::ui
