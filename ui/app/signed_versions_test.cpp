// The signed version and the revisions of a document opened in tabs of their
// own: the bytes cut (checked against `head -c` and `mutool sign -v`), their
// titles, the tab a second press reuses, encrypted files, and trusting the
// signer from the Signatures panel.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/edit_history.hpp"
#include "engine/save_session.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "ui/app/app.hpp"
#include "ui/chrome/tab_strip.hpp"
#include "ui/file_routes/file_pick_runs.hpp"
#include "ui/files/earlier_versions.hpp"
#include "ui/open_worker/open_worker.hpp"
#include "ui/shell/fake_shell.hpp"
#include "ui/sign_ui/certificate_actions.hpp"
#include "ui/sign_ui/testing/signed_files.hpp"
#include "ui/testing/file_runs.hpp"
#include "ui/testing/sample_pdf_files.hpp"

namespace ts::ui {
namespace {

using testing::run_in;

// Appends an update to the file that gives it a new title.
void append_title_update(const std::filesystem::path& file, const std::string& title) {
    // Writes a PDF incremental update by hand: one new object, a cross-reference section with one
    // entry, and a trailer that points back to the previous section. Each call therefore adds
    // exactly one revision.
    const std::string bytes = testing::read_text_file(file);
    // Earlier updates leave their own startxref behind, so the last one counts. Adding 10 skips
    // the nine letters and the line break, and stoull stops at the first character that is no
    // digit.
    const std::size_t start = bytes.rfind("startxref");
    const std::string previous = std::to_string(std::stoull(bytes.substr(start + 10)));
    std::string update = "99 0 obj\n<< /Title (" + title + ") >>\nendobj\n";
    // Offsets count from the start of the file. For a file of 5000 bytes and the title "Update 1",
    // the object starts at 5000, takes 40 bytes, and the xref section starts at 5040. Both are
    // taken before update grows further.
    const std::size_t object_at = bytes.size();
    const std::size_t xref_at = bytes.size() + update.size();
    char entry[32];
    // A cross-reference entry has to be exactly 20 bytes: ten digits, five digits, the letter, the
    // separating spaces and a two-character line end. The trailing space is part of that.
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", object_at);
    // The root and size come from the last trailer qpdf or mutool wrote.
    const std::string info =
        run_in(file.parent_path(), "qpdf --show-object=trailer '" + file.string() + "'");
    // In "/Root 12 0 R" the reference starts 6 characters in, and the first " R" after it is at
    // 10, which gives a length of 10 + 2 - 6 = 6 and the text "12 0 R".
    const std::size_t root = info.find("/Root ");
    const std::string root_ref = info.substr(root + 6, info.find(" R", root) + 2 - root - 6);
    // Each call defines object 99 again, so the newest title wins. /Size is one above the highest
    // object number, so the file's own objects have to be numbered below 99. /Prev keeps the older
    // objects reachable.
    update += "xref\n99 1\n" + std::string(entry) + "trailer\n<< /Size 100 /Root " + root_ref +
              " /Info 99 0 R /Prev " + previous + " >>\nstartxref\n" + std::to_string(xref_at) +
              "\n%%EOF\n";
    // Appending leaves the existing bytes alone, so a signature made earlier still covers what it
    // signed. The temporary stream is closed at the end of the statement, and the caller can read
    // the file right away.
    std::ofstream(file, std::ios::binary | std::ios::app) << update;
}

// An app whose first tab shows a file signed by mutool. The folder is declared first because the
// signed file is made inside it, and it is therefore also destroyed last.
struct SignedFileApp {
    TestFolder folder;
    testing::MutoolSigned made;
    App app = default_app();
    DocumentId id = 0;

    explicit SignedFileApp(const std::string& password = "", int updates = 0)
        : made(testing::mutool_signed(folder.path(), "/CN=Mu Signer", password)) {
        // The updates come after the signing, so any of them makes the file longer than its signed
        // part.
        for (int i = 1; i <= updates; ++i)
            append_title_update(made.path, "Update " + std::to_string(i));
        const std::string bytes = testing::read_text_file(made.path);
        // The name carries two PDF extensions on purpose of the titles checked below:
        // "Contract.PDF.pdf" has to become "Contract (signed version).pdf", with both removed.
        id = engine::testing::open_in(
            app.documents.engine, cos::share_bytes(cos::Bytes(bytes.begin(), bytes.end())),
            "Contract.PDF.pdf", password.empty() ? std::nullopt : std::optional(password));
        const engine::Session* session = session_of(app.documents, id);
        app.documents.tabs.push_back(
            new_tab(id, session_pages(*session), app.documents.default_view));
        app.documents.active_tab = 0;
    }
    // Looked up by id on each call, so it stays with the original document whichever tab is
    // active, while active() follows the active tab.
    const engine::Session& session() { return *session_of(app.documents, id); }
    const sign::SignatureInfo& signature() { return session().signatures->at(0); }
    const engine::Session& active() {
        return *session_of(app.documents, active_document_tab(app.documents)->document_id);
    }
    // The first `length` bytes of the file, as `head -c` gives them.
    std::string head(std::uint64_t length) {
        // Cutting with a separate program gives a result to compare that doesn't depend on the
        // app's own cutting. Each call overwrites head.pdf, which can then be handed to other
        // tools.
        run_in(folder.path(),
               "head -c " + std::to_string(length) + " '" + made.path.string() + "' > head.pdf");
        return testing::read_text_file(folder.path() / "head.pdf");
    }
    std::string active_bytes() {
        const cos::Bytes& bytes = *active().file_bytes;
        return {bytes.begin(), bytes.end()};
    }
};

TEST(SignedVersions, TheSignedVersionIsTheCoveredBytesAndASecondPressReusesItsTab) {
    SignedFileApp file("", 2);
    ASSERT_EQ(file.session().signatures->size(), 1u);
    const sign::SignatureInfo signature = file.signature();
    ASSERT_TRUE(signature.is_signed);
    // Without later bytes the signed version would be the whole file, and the comparison below
    // would not show that anything was cut.
    ASSERT_LT(signature.signed_length, file.session().file_bytes->size());

    open_signed_version(area_scope(file.app), signature.signed_length, signature.revision);
    ASSERT_EQ(file.app.documents.tabs.size(), 2u);
    EXPECT_EQ(file.app.documents.active_tab, 1u);
    EXPECT_EQ(file.active_bytes(), file.head(signature.signed_length));
    EXPECT_EQ(file.active().file_name, "Contract (signed version).pdf");
    // The flag is false for a signed version and true for tabs made by open_revision, so the two
    // kinds stay apart even with the same revision number.
    EXPECT_EQ(file.app.documents.tabs[1].snapshot,
              (TabSnapshot{false, signature.revision, "Contract.PDF.pdf"}));
    EXPECT_EQ(tab_title(file.app.documents, 1), "Contract (signed version).pdf");
    // The cut still verifies with MuPDF.
    const std::string verified = testing::command_output(
        "mutool sign -v '" + (file.folder.path() / "head.pdf").string() + "'");
    EXPECT_NE(verified.find("The document is unchanged since signing."), std::string::npos)
        << verified;

    // Returning to the first tab makes the switch visible: the second press has to activate tab 1
    // again without adding a tab.
    file.app.documents.active_tab = 0;
    open_signed_version(area_scope(file.app), signature.signed_length, signature.revision);
    EXPECT_EQ(file.app.documents.tabs.size(), 2u);
    EXPECT_EQ(file.app.documents.active_tab, 1u);

    // An end past the file opens the whole file.
    file.app.documents.active_tab = 0;
    // The revision is the same as before and only the length differs, yet a third tab is expected.
    // Reuse therefore can't go by the revision number alone. 1 << 30 is 1073741824 bytes, far past
    // the end of this file.
    open_signed_version(area_scope(file.app), 1u << 30, signature.revision);
    ASSERT_EQ(file.app.documents.tabs.size(), 3u);
    EXPECT_EQ(file.active_bytes(), testing::read_text_file(file.made.path));
}

// With a window the cut opens on an open worker and arrives in a later
// frame as a snapshot tab; a second press while it opens queues nothing.
TEST(SignedVersions, WithAWindowTheSignedVersionOpensOnTheWorker) {
    SignedFileApp file("", 1);
    FakeShell shell;
    // Having a GUI context is what moves the opening from the calling frame to the worker.
    file.app.gui_context = shell.context().shared_from_this();
    const sign::SignatureInfo signature = file.signature();

    open_signed_version(area_scope(file.app), signature.signed_length, signature.revision);
    open_signed_version(area_scope(file.app), signature.signed_length, signature.revision);
    EXPECT_EQ(file.app.documents.tabs.size(), 1u) << "nothing opens in the frame";
    // One entry after two presses shows that the second was recognised while the first was still
    // opening, when there was no tab yet to reuse.
    ASSERT_EQ(file.app.opening.pending_opens.size(), 1u);
    ASSERT_TRUE(testing::take_results_until(
        file.app, [&] { return file.app.documents.tabs.size() == 2u; }));
    EXPECT_EQ(file.active_bytes(), file.head(signature.signed_length));
    EXPECT_EQ(file.app.documents.tabs[1].snapshot,
              (TabSnapshot{false, signature.revision, "Contract.PDF.pdf"}));
    EXPECT_EQ(tab_title(file.app.documents, 1), "Contract (signed version).pdf");

    // open_revision is told no document, so the original tab has to be active again, not the
    // signed version that has just opened.
    file.app.documents.active_tab = 0;
    open_revision(area_scope(file.app), 1);
    ASSERT_TRUE(testing::take_results_until(
        file.app, [&] { return file.app.documents.tabs.size() == 3u; }));
    EXPECT_EQ(file.app.documents.tabs[2].snapshot, (TabSnapshot{true, 1, "Contract.PDF.pdf"}));
    EXPECT_EQ(file.active().file_name, "Contract (revision 1).pdf");
}

// On the worker a cut that is no PDF, and an open the worker refuses, are
// told as the signed version's or the revision's, as they are in the frame.
TEST(SignedVersions, WithAWindowFailuresNameTheSignedVersionOrTheRevision) {
    SignedFileApp file("", 1);
    FakeShell shell;
    file.app.gui_context = shell.context().shared_from_this();
    const sign::SignatureInfo signature = file.signature();
    // No notice reads as an empty string, which lets the wait below end at the first text that
    // arrives.
    const auto notice = [&] { return file.app.notice.notice.value_or(""); };

    open_signed_version(area_scope(file.app), 5, signature.revision);  // "%PDF-" alone
    ASSERT_TRUE(testing::take_results_until(file.app, [&] { return !notice().empty(); }));
    // Only the opening words are compared, as the rest is the reader's own account of what failed.
    EXPECT_TRUE(notice().starts_with("Couldn't open the signed version: ")) << notice();
    EXPECT_EQ(file.app.documents.tabs.size(), 1u);

    // The worker is dereferenced here, so this has to follow the open above, which went through
    // it.
    stop_open_worker(file.app.opening.open_worker->worker());
    const struct {
        std::function<void()> press;
        std::string told;
    } refused[] = {
        {[&] {
             open_signed_version(area_scope(file.app), signature.signed_length, signature.revision);
         },
         "Couldn't open the signed version: the document-open worker has stopped"},
        {[&] { open_revision(area_scope(file.app), 1); },
         "Couldn't open revision 1: the document-open worker has stopped"},
    };
    for (const auto& r : refused) {
        // Cleared before each press, so a text left by the previous case can't pass for this one.
        // The refusal is expected within the call itself, without waiting for results.
        file.app.notice.notice.reset();
        r.press();
        EXPECT_EQ(notice(), r.told);
        EXPECT_EQ(file.app.documents.tabs.size(), 1u);
    }
}

TEST(SignedVersions, RevisionsOpenByNumberAndAreReused) {
    SignedFileApp file("", 2);
    const std::vector<std::uint64_t> ends = engine::saved_revision_ends(file.session());
    ASSERT_EQ(ends.size(), 4u);  // the form, the signature, two updates
    // Revisions count from 1, and ends[n - 1] is the file length at the end of revision n. The
    // original keeps tab 0, so revision n lands in tab n: after n = 3 there are four tabs, and the
    // title is read from index 3.
    for (std::uint64_t n = 1; n <= ends.size(); ++n) {
        file.app.documents.active_tab = 0;
        open_revision(area_scope(file.app), n);
        ASSERT_EQ(file.app.documents.tabs.size(), n + 1);
        EXPECT_EQ(file.active_bytes(), file.head(ends[n - 1])) << n;
        EXPECT_EQ(file.app.documents.tabs.back().snapshot,
                  (TabSnapshot{true, n, "Contract.PDF.pdf"}));
        EXPECT_EQ(tab_title(file.app.documents, n),
                  "Contract (revision " + std::to_string(n) + ").pdf");
    }
    file.app.documents.active_tab = 0;
    // Revision 2 already has tab 2, so that tab is activated and the count stays at the original
    // plus four.
    open_revision(area_scope(file.app), 2);
    EXPECT_EQ(file.app.documents.tabs.size(), 5u);
    EXPECT_EQ(file.app.documents.active_tab, 2u);

    // These are the numbers just outside the valid range of 1 to 4. Both must leave the tabs alone
    // and name the number asked for.
    for (const std::uint64_t n : {0u, 5u}) {
        file.app.documents.active_tab = 0;
        open_revision(area_scope(file.app), n);
        EXPECT_EQ(file.app.documents.tabs.size(), 5u);
        EXPECT_EQ(
            file.app.notice.notice.value_or(""),
            "Couldn't open revision " + std::to_string(n) + ": the document has 4 revision(s)");
    }
}

TEST(SignedVersions, AnEncryptedSignedFileOpensWithItsPassword) {
    SignedFileApp file("open-pw");
    const sign::SignatureInfo signature = file.signature();
    ASSERT_TRUE(signature.is_signed);
    // No password is passed along, so the cut has to open with the one the original was opened
    // with.
    open_signed_version(area_scope(file.app), signature.signed_length, signature.revision);
    ASSERT_EQ(file.app.documents.tabs.size(), 2u) << file.app.notice.notice.value_or("");
    // The comparison is with bytes cut from the file on disk, so file_bytes must hold the file as
    // stored, still encrypted. The signature count below then shows that the cut was really read.
    EXPECT_EQ(file.active_bytes(), file.head(signature.signed_length));
    EXPECT_EQ(file.active().signatures->size(), 1u);
}

TEST(SignedVersions, AfterAProtectionChangeRevisionsComeFromTheSavedFile) {
    TestFolder folder;
    testing::write_unsigned_form(folder.path());
    const std::filesystem::path file = folder.path() / "in.pdf";
    // Read before the update is appended, this is what revision 1 must give back. The text read
    // after it is revision 2, the whole saved file.
    const std::string first = testing::read_text_file(file);
    append_title_update(file, "Second");
    const std::string saved = testing::read_text_file(file);
    App app = default_app();
    const DocumentId id = engine::testing::open_in(
        app.documents.engine, cos::share_bytes(cos::Bytes(saved.begin(), saved.end())), "form.pdf");
    app.documents.tabs.push_back(
        new_tab(id, session_pages(*session_of(app.documents, id)), app.documents.default_view));
    app.documents.active_tab = 0;
    // Encrypting rewrites the working bytes as one revision under a new
    // password; the file on disk keeps its two.
    engine::PasswordProtection protection;
    protection.open_password = "new-pw";
    const auto protected_ = engine::apply_to_document(
        app.documents.engine, id, engine::edits::ProtectWithPassword{protection});
    ASSERT_TRUE(protected_) << protected_.error().message();
    // The test needs working bytes that have parted from the saved ones, or the loop below
    // couldn't tell which of the two the revisions are cut from.
    ASSERT_NE(session_of(app.documents, id)->file_bytes,
              session_of(app.documents, id)->saved_bytes);
    const std::string expected[] = {first, saved};
    for (std::uint64_t n = 1; n <= 2; ++n) {
        app.documents.active_tab = 0;
        // Cut from the saved bytes, both revisions open without the new password. The working
        // bytes have only one revision, so n = 2 would fail there.
        open_revision(area_scope(app), n);
        ASSERT_EQ(app.documents.tabs.size(), n + 1) << app.notice.notice.value_or("");
        const cos::Bytes& shown =
            *session_of(app.documents, app.documents.tabs.back().document_id)->file_bytes;
        EXPECT_EQ(std::string(shown.begin(), shown.end()), expected[n - 1]) << n;
    }
}

TEST(SignedVersions, TrustingTheSignerMakesTheSignatureValidAndIsStoredOnce) {
    SignedFileApp file;
    // The signer's certificate was made for this test and is in no trust list yet, so the status
    // starts as Unknown.
    ASSERT_EQ(file.signature().status, sign::SignatureStatus::Unknown);
    ASSERT_TRUE(file.signature().signer_cert);
    // Copied because signature() returns a reference into the session, whose signature results
    // change when trust is added.
    const sign::Certificate signer = *file.signature().signer_cert;
    // The second press adds the same certificate again: the signature stays valid and the list
    // keeps a single entry.
    for (int press = 0; press < 2; ++press) {
        add_trusted_certificate(trust_scope(file.app), signer);
        EXPECT_EQ(file.signature().status, sign::SignatureStatus::Valid);
        ASSERT_EQ(file.app.documents.engine.trusted_certificates->size(), 1u);
    }
    EXPECT_EQ(sign::certificate_pem(file.app.documents.engine.trusted_certificates->front()),
              file.made.pem);
    // The list given replaces the stored one, so an empty list withdraws the trust. The status
    // follows the current list and falls back to Unknown.
    apply_trusted_certificates(trust_scope(file.app), {});
    EXPECT_EQ(file.signature().status, sign::SignatureStatus::Unknown);
}

TEST(SignedVersions, ACertificateIsExportedAsPemNamedAfterItsSubject) {
    // In the first subject openssl reads the escaped slash as part of the name, "Lab/North", and
    // the slash becomes an underscore in the file name. In the second the colon is replaced while
    // the space stays.
    const struct {
        const char* subject;
        const char* file;
    } cases[] = {
        {"/CN=Lab\\/North/O=Acme", "Lab_North.cer"},
        // Without a common name the organization names the file.
        {"/C=US/O=Acme: Sales", "Acme_ Sales.cer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subject);
        TestFolder folder;
        run_in(folder.path(),
               std::string("openssl req -x509 -newkey rsa:2048 -nodes -keyout k.pem ") +
                   "-out c.pem -days 30 -subj '" + c.subject + "' 2>/dev/null");
        const sign::Certificate certificate = testing::certificate_from_pem(folder.path(), "c.pem");
        const std::filesystem::path out = folder.path() / "out";
        std::filesystem::create_directory(out);
        App app = default_app();
        // The preset answer takes the place of the file dialog. It names only the folder, so the
        // file name has to come from the certificate.
        app.transfers.preset_file_answer = std::vector<std::string>{out.string()};
        export_certificate(app.transfers, app.notice, app.gui_context, certificate);
        run_file_picks(file_pick_targets(app), area_scope(app));
        // The pick is answered and its run finished before the file is looked for.
        ASSERT_TRUE(finish_file_runs(app));
        ASSERT_TRUE(std::filesystem::exists(out / c.file)) << app.notice.notice.value_or("");
        // openssl reads both files itself, so equal fingerprints show the same certificate
        // whatever the layout of the text. The comparison after it is stricter and wants the exact
        // PEM text.
        const auto fingerprint = [&](const std::filesystem::path& file) {
            return run_in(folder.path(),
                          "openssl x509 -in '" + file.string() + "' -noout -fingerprint -sha256");
        };
        EXPECT_EQ(fingerprint(out / c.file), fingerprint(folder.path() / "c.pem"));
        EXPECT_EQ(testing::read_text_file(out / c.file), sign::certificate_pem(certificate));
    }
}

}  // namespace
}  // namespace ts::ui
