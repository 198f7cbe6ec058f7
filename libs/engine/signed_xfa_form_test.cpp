// A signed dynamic XFA form: the first layout is the program's rendering of
// the form, so the signatures keep the verdicts of the file as read, and a
// save of the unedited form writes the signed bytes as they were.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "cos/open.hpp"
#include "cos/testing/save_oracle.hpp"
#include "engine/deferred_views.hpp"
#include "engine/edit_history.hpp"
#include "engine/save_session.hpp"
#include "engine/session_as_read.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "engine/testing/worker_save.hpp"
#include "sign/sign_pdf.hpp"
#include "sign/test_identity.hpp"
#include "xfa/form_state.hpp"
#include "xfa/testing/dynamic_forms.hpp"

namespace ts::engine {
namespace {

// Signing and trusting both take the identity from here, so the certificate OpenedSignedForm
// trusts is the very one signed_dynamic_form signed with. It is made on the first call and kept
// for the rest of the run.
const sign::DigitalId& xfa_form_signer() {
    static const sign::DigitalId id = sign::testing::p256_identity("Form Signer");
    return id;
}

cos::SharedBytes signed_dynamic_form() {
    const std::string pdf = xfa::testing::dynamic_form_pdf();
    auto document = cos::load_document(testing::shared(pdf), cos::OpenCredentials::password(),
                                       cos::kFullDecodeLimit);
    EXPECT_TRUE(document.has_value());
    sign::SignOptions options;
    options.date = "D:20260101000000Z";
    options.rect = std::array<double, 4>{20, 20, 110, 60};
    auto signed_bytes = sign::sign_pdf(*document, xfa_form_signer(), options);
    EXPECT_TRUE(signed_bytes.has_value());
    return cos::share_bytes(std::move(*signed_bytes));
}

// Asks a reader outside the engine, so a signature the engine wrongly accepts is still caught.
// -nocert leaves the certificate out of the question and only the signature itself is judged.
// Without the expected phrase, as when the tool cannot be run, the answer is false.
bool pdfsig_finds_valid(const cos::SharedBytes& bytes) {
    cos::testing::TempFile file(*bytes);
    const auto run = cos::testing::run_command("pdfsig -nocert " + file.path().string() + " 2>&1");
    return run.output.find("Signature Validation: Signature is Valid.") != std::string::npos;
}

// The bytes one /ByteRange of the file covers.
std::string bytes_under_byte_range(const cos::SharedBytes& bytes) {
    // For /ByteRange [0 100 300 50] the result is bytes 0 to 99 followed by bytes 300 to 349; the
    // gap between them holds the signature value, which cannot cover itself. Only the first
    // /ByteRange in the file is looked at.
    const std::string text(bytes->begin(), bytes->end());
    std::smatch range;
    const std::regex pattern(R"(/ByteRange\s*\[\s*(\d+)\s+(\d+)\s+(\d+)\s+(\d+)\s*\])");
    if (!std::regex_search(text, range, pattern)) return {};
    const auto at = [&](int i) { return static_cast<std::size_t>(std::stoull(range[i].str())); };
    // substr throws when its start lies past the end and quietly shortens a length that runs over,
    // so both ranges are checked first. A range outside the file gives an empty string, as a
    // missing one does.
    if (at(1) + at(2) > text.size() || at(3) + at(4) > text.size()) return {};
    return text.substr(at(1), at(2)) + text.substr(at(3), at(4));
}

// An engine with a fixed clock, the signer trusted and the form open in one session. The clock and
// the trust list are set before the file is opened, so whatever opening checks already finds them.
struct OpenedSignedForm {
    Engine engine;
    DocumentId id = 0;
    explicit OpenedSignedForm(const cos::SharedBytes& file) {
        engine.now_hook = [] { return std::int64_t{1'700'000'000}; };
        set_trusted_certificates(engine, {xfa_form_signer().certificate});
        id = testing::open_in(engine, file, "form.pdf");
        EXPECT_TRUE(read_opening_views(opening_views(session())));
    }
    // The session is looked up by its id at each call, so a test can ask again after a save is
    // adopted instead of holding on to an earlier reference. The id must name an open session.
    Session& session() { return *find_session(engine, id); }
};

// The signature check must have been read before this is called, as if_ready has nothing to give
// otherwise. Status and changes are checked apart because a signature can be valid for its own
// bytes while later updates have altered the document. A failed ASSERT leaves only this helper, so
// `when` tells which call it was.
void expect_unchanged_since_signing(const Session& session, std::string_view when) {
    const std::vector<sign::SignatureInfo>* verdicts = session.signatures.if_ready();
    ASSERT_TRUE(verdicts) << when;
    ASSERT_EQ(verdicts->size(), 1u) << when;
    EXPECT_TRUE(verdicts->front().is_signed) << when;
    EXPECT_EQ(verdicts->front().status, sign::SignatureStatus::Valid) << when;
    EXPECT_EQ(verdicts->front().changes.kind, sign::ChangeVerdict::Kind::NotModified) << when;
}

TEST(SignedXfaForm, TheLayoutOnOpenIsNoChangeSinceSigning) {
    const cos::SharedBytes file = signed_dynamic_form();
    // Checked before the engine sees the file, so a failure after the save cannot come from the
    // signing.
    ASSERT_TRUE(pdfsig_finds_valid(file));
    OpenedSignedForm form(file);
    Session& session = form.session();
    ASSERT_TRUE(session.xfa_layout) << "the form is shown in its own pages";
    EXPECT_EQ(session.xfa_layout->pages, 1u);
    ASSERT_TRUE(session.document);
    // The warnings are read from the session's document, here and again after the save, to show
    // that it is still the one carrying the layout although the saved bytes do not change.
    EXPECT_TRUE(xfa::read_xfa_layout_warnings(*session.document));
    expect_unchanged_since_signing(session, "after opening");
    EXPECT_FALSE(signed_layout_save_note(session));

    // Save As of the unedited form writes the signed bytes as they were,
    // and the session goes on showing its layout with the same verdicts.
    testing::WorkerSave save = testing::save_on_worker(form.engine, form.id);
    // The comparison of whole files below includes this one; having both tells whether a
    // difference lies in the signed content or elsewhere.
    EXPECT_EQ(bytes_under_byte_range(save.bytes), bytes_under_byte_range(file));
    EXPECT_EQ(*save.bytes, *file);
    EXPECT_TRUE(pdfsig_finds_valid(save.bytes));
    // The save is moved into the session here, so its bytes must be examined before this line.
    testing::adopt_worker_save(form.engine, form.id, std::move(save));
    ASSERT_TRUE(read_signature_check(form.session().signatures));
    ASSERT_TRUE(form.session().document);
    EXPECT_TRUE(xfa::read_xfa_layout_warnings(*form.session().document));
    expect_unchanged_since_signing(form.session(), "after the save");
    // A second save of the still unedited form writes the same bytes.
    EXPECT_EQ(*testing::save_on_worker(form.engine, form.id).bytes, *file);
}

TEST(SignedXfaForm, AnEditedFormSaysWhatItsSaveDoesToTheSignatures) {
    const cos::SharedBytes file = signed_dynamic_form();
    OpenedSignedForm form(file);
    // Only the title changes, not a form field, which shows that an edit of another kind also
    // brings the note. With SignatureRecheck::Later the check is left to the caller, hence the
    // explicit read that follows.
    ASSERT_TRUE(apply_to_document(form.engine, form.id, edits::SetInfo{"Title", "Filled"},
                                  SignatureRecheck::Later));
    ASSERT_TRUE(read_signature_check(form.session().signatures));
    const std::optional<std::string> note = signed_layout_save_note(form.session());
    ASSERT_TRUE(note);
    EXPECT_EQ(*note,
              "Saving writes this XFA form's pages as Tessolan lays them out, so its signatures "
              "will show those pages as changed since signing");
    // The edited save is an update: the signed bytes still stand first.
    const testing::WorkerSave save = testing::save_on_worker(form.engine, form.id);
    EXPECT_NE(*save.bytes, *file);
    EXPECT_EQ(bytes_under_byte_range(save.bytes), bytes_under_byte_range(file));
    // std::equal takes its length from the signed file alone and would read past the end of a
    // shorter save, so a smaller size has to end the test here.
    ASSERT_GE(save.bytes->size(), file->size());
    EXPECT_TRUE(std::equal(file->begin(), file->end(), save.bytes->begin()));
}

}  // namespace
}  // namespace ts::engine
