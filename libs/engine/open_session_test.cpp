/*
 * Opens PDFs built in memory and compares each resulting session with independent readings:
 * MuPDF's page count, a page renderer run directly, and fresh loads through the object layer.
 * Small builders return whole files as strings, and qpdf re-encodes or encrypts some of them.
 * Tests with an Engine also watch its id counter and session list, while the others pass a default
 * OpenContext and own the session themselves. The common drawing check takes one result from the
 * session's pool and compares it with a direct render of the same request. The last tests exercise
 * the guarded inspector and the XFA template filter without a session.
 */
#include "engine/open_session.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <tuple>

#include "cos/open.hpp"
#include "cos/testing/qpdf_tool.hpp"
#include "edit/added_items.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "inspect/structure_inspection.hpp"
#include "render/page_renderer.hpp"
#include "render/testing/mupdf_reference.hpp"
#include "render/testing/pdf_builder.hpp"
#include "renderpool/poll_render_pool.hpp"
#include "sign/verify_signatures.hpp"
#include "xfa/testing/dynamic_forms.hpp"
#include "xfa/testing/xfa_documents.hpp"

namespace ts::engine {
namespace {

using render::fixtures::make_pdf;
using render::fixtures::TestPage;

// Built from the iterator range, so zero bytes inside the file are kept.
std::string as_text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

using testing::page_with_item_and_fields;
using testing::shared;

// Three pages of different sizes, each with a coloured square.
std::string three_page_source() {
    std::vector<TestPage> pages;
    const char* colours[] = {"1 0 0", "0 0.6 0", "0 0 1"};
    for (int i = 0; i < 3; ++i) {
        TestPage page;
        // The widths come out as 200, 240 and 280, so a render of page 1 cannot be confused with
        // another page of the file.
        page.entries = "/MediaBox [0 0 " + std::to_string(200 + 40 * i) + " 150]";
        page.content = std::string(colours[i]) + " rg 20 20 80 80 re f";
        pages.push_back(page);
    }
    return as_text(make_pdf(pages));
}

// MuPDF's own page count of the bytes, -1 when it cannot open them.
int mupdf_page_count(const std::string& bytes, const char* password) {
    // Uses a context of its own, so the answer shares no state with the session under test. The
    // two empty callbacks keep MuPDF's messages about odd files out of the test output.
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    fz_set_error_callback(
        ctx, [](void*, const char*) {}, nullptr);
    int count = -1;
    pdf_document* doc = nullptr;
    // fz_try is built on setjmp, so a local that is assigned inside it and read after a jump must
    // be marked. Otherwise the value of doc could be lost on an error and the always block would
    // drop the wrong pointer.
    fz_var(doc);
    fz_try(ctx) {
        fz_buffer* buffer = fz_new_buffer_from_copied_data(
            ctx, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        fz_stream* stream = fz_open_buffer(ctx, buffer);
        // The stream holds its own reference to the buffer, and below the document holds one to
        // the stream, so the local references can go as soon as they have been handed on.
        fz_drop_buffer(ctx, buffer);
        doc = pdf_open_document_with_stream(ctx, stream);
        fz_drop_stream(ctx, stream);
        // A refused password raises no error; count just keeps its starting -1. Callers therefore
        // get the same answer for a locked file as for an unreadable one.
        if (!pdf_needs_password(ctx, doc) || pdf_authenticate_password(ctx, doc, password)) {
            count = pdf_count_pages(ctx, doc);
        }
    }
    // Runs after success and after an error alike; when the open itself failed doc is still null,
    // and dropping null does nothing.
    fz_always(ctx) { pdf_drop_document(ctx, doc); }
    fz_catch(ctx) { count = -1; }
    fz_drop_context(ctx);
    return count;
}

// Polls every 5 ms because the pool draws in the background and the poll may find nothing yet.
// After 60 seconds it gives up with an empty result, so a stuck pool fails the test instead of
// hanging it. The steady clock keeps the deadline independent of changes to the system time.
std::optional<render::RenderResult> first_result(renderpool::RenderPool& pool) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        if (std::optional<render::RenderResult> result = renderpool::poll_render_pool(pool)) {
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
}

render::RenderRequest page_one_request() {
    render::RenderRequest request;
    // Pages are counted from zero here. The pool and the direct renderer both get this same
    // request, scale included, since pixels can only be compared between equal requests.
    request.page = 0;
    request.tag = 7;
    request.scale = 1.5f;
    return request;
}

// The session's pool draws page 1 exactly as a page renderer of its render
// source does.
void expect_pool_renders_like_renderer(Session& session) {
    // The fatal assertions leave only this helper; the calling test carries on after them. Each
    // one protects a dereference further down: the pool, the pooled result and its error text.
    ASSERT_TRUE(session.render_pool.has_value());
    renderpool::queue_render_requests(*session.render_pool, {page_one_request()});
    std::optional<render::RenderResult> pooled = first_result(*session.render_pool);
    ASSERT_TRUE(pooled.has_value()) << "no result from the pool";
    ASSERT_FALSE(pooled->error.has_value()) << *pooled->error;

    // Built from the session's own render source and options, so a pool started with other bytes
    // or another password shows up as a difference or an error.
    render::PageRenderer renderer =
        render::new_page_renderer(session.render_source, session.render_options);
    const render::RenderResult direct = render::run_render_request(renderer, page_one_request());
    ASSERT_FALSE(direct.error.has_value()) << *direct.error;
    EXPECT_EQ(pooled->width, direct.width);
    EXPECT_EQ(pooled->height, direct.height);
    // Compared inside EXPECT_TRUE so that a mismatch does not print both pixel buffers.
    EXPECT_TRUE(pooled->pixels == direct.pixels);
    // Two empty images would pass the comparisons above, so the size must also be more than zero.
    EXPECT_GT(pooled->width, 0u);
}

// One input of the table: the bytes, the password given both to MuPDF and to the open, and whether
// the object layer is expected to load the file. The first letter of the name matters too, because
// the encryption check reads it.
struct RealFileCase {
    const char* name;
    std::string bytes;
    std::optional<std::string> password;
    bool editable;
};

// The files are built once for the suite and shared through a static pointer that the set-up fills
// and the tear-down frees. Tests should only read them, or the outcome would depend on the order
// in which they run.
class RealFiles : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        cos::testing::QpdfTool qpdf;
        const std::string source = three_page_source();
        const auto make = [&](const std::string& options) {
            // A failed transform is recorded and becomes an empty string, because a fatal
            // assertion cannot be used in a lambda that returns a value. The test over the table
            // then stops at its check for empty bytes.
            std::optional<std::string> out = qpdf.transform(source, options);
            EXPECT_TRUE(out.has_value()) << options;
            return out.value_or("");
        };
        const std::string plain = make("--object-streams=disable");
        // The two AES-256 files locked with "user" and "owner" show that either password opens the
        // file for editing. The row with an empty user password hands in none and must still be
        // reported as encrypted. Only the last row expects a session without a document.
        cases_ = new std::vector<RealFileCase>{
            {"plain", plain, std::nullopt, true},
            {"object streams", make("--object-streams=generate"), std::nullopt, true},
            {"linearized", make("--linearize"), std::nullopt, true},
            {"aes-256 user password", make("--encrypt user owner 256 --"), "user", true},
            {"aes-256 owner password", make("--encrypt user owner 256 --"), "owner", true},
            {"rc4-128 user password",
             make("--allow-weak-crypto --encrypt user owner 128 --use-aes=n --"), "user", true},
            {"aes-128 empty user password", make("--encrypt '' owner 128 --use-aes=y --"),
             std::nullopt, true},
            {"cross-reference offsets wrong", shift_xref_offsets(plain), std::nullopt, true},
            {"no cross-reference table", cut_at(plain, "xref"), std::nullopt, true},
            {"no header", without_header(plain), std::nullopt, true},
            {"aes-256 revision 5", make("--encrypt user owner 256 --force-R5 --"), "user", true},
            // The object layer looks for the header and objects near the start only.
            {"5000 bytes of junk first", std::string(5000, '#') + plain, std::nullopt, false},
        };
    }
    static void TearDownTestSuite() {
        delete cases_;
        cases_ = nullptr;
    }

    static std::string shift_xref_offsets(std::string bytes) {
        // Every in-use entry points 3 bytes early; readers must rebuild.
        const std::size_t table = bytes.rfind("xref\n");
        for (std::size_t at = bytes.find(" 00000 n", table); at != std::string::npos;
             at = bytes.find(" 00000 n", at + 1)) {
            bytes[at - 1] = static_cast<char>(bytes[at - 1] == '0' ? '7' : bytes[at - 1] - 1);
        }
        return bytes;
    }
    // The replacement is five bytes long like "%PDF-", so nothing after it moves and the file's
    // offsets still hold.
    static std::string without_header(std::string bytes) {
        bytes.replace(0, 5, "%XYZ-");
        return bytes;
    }
    static std::string cut_at(const std::string& bytes, const std::string& marker) {
        return bytes.substr(0, bytes.rfind(marker));
    }

    static std::vector<RealFileCase>* cases_;
};

std::vector<RealFileCase>* RealFiles::cases_ = nullptr;

TEST_F(RealFiles, OpenWithMupdfPageCountAndRenderPageOne) {
    for (const RealFileCase& c : *cases_) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        // A missing password reaches MuPDF as an empty string. Requiring three pages here first
        // shows that the input is readable at all, so a later failure points at the session and
        // not at the file.
        const int expected_pages = mupdf_page_count(c.bytes, c.password.value_or("").c_str());
        ASSERT_EQ(expected_pages, 3);
        std::expected<Session, render::PdfOpenError> session =
            open_session(OpenContext{}, c.name, std::nullopt, shared(c.bytes), c.password);
        ASSERT_TRUE(session.has_value()) << session.error().message();
        EXPECT_EQ(session->structure.inspected.pages.size(), 3u);
        EXPECT_EQ(session->document.has_value(), c.editable)
            << session->edit_error.value_or("editable");
        // The size must be that of the bytes handed in, also when the file is encrypted or starts
        // with junk.
        EXPECT_EQ(session->structure.inspected.file_size, c.bytes.size());
        // The expected value comes from the case name: the encrypted rows begin with "aes" or
        // "rc4" and no other row begins with an "a" or "r". A new row has to keep to this.
        EXPECT_EQ(session->structure.inspected.encrypted, c.name[0] == 'a' || c.name[0] == 'r');
        // The password is kept exactly as given, and stays absent when none was needed.
        EXPECT_EQ(session->password, c.password);
        // A fresh open has nothing to save: the current and the saved bytes agree and the dirty
        // flag is off.
        EXPECT_EQ(session->file_bytes, session->saved_bytes);
        EXPECT_FALSE(session->dirty);
        expect_pool_renders_like_renderer(*session);
    }
}

// MuPDF alone refuses these AES-256 files; the session opens them, counts
// them encrypted and draws them from the object layer's decrypted copy.
TEST_F(RealFiles, Aes256FilesWithAnEmptyOwnerPasswordOpenAndDraw) {
    cos::testing::QpdfTool qpdf;
    const std::string source = three_page_source();
    // With an empty owner password, no password at all is enough to unlock the file, which is why
    // the rows without one can open. qpdf refuses to write a user password next to an empty
    // 256-bit owner password unless --allow-insecure is given; the row with both empty does not
    // need it.
    const struct {
        const char* name;
        const char* encryption;
        std::optional<std::string> password;
    } cases[] = {
        {"no password given", "--encrypt user '' 256 --allow-insecure --", std::nullopt},
        {"the user password given", "--encrypt user '' 256 --allow-insecure --", "user"},
        {"both passwords empty", "--encrypt '' '' 256 --", std::nullopt},
        {"damaged, no password given", "--encrypt user '' 256 --allow-insecure --",
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<std::string> bytes =
            qpdf.transform(source, std::string(c.encryption) + " --object-streams=disable");
        ASSERT_TRUE(bytes);
        // Without its cross-reference table, both readers must rebuild it.
        if (std::string_view(c.name).starts_with("damaged")) *bytes = cut_at(*bytes, "xref");
        std::expected<Session, render::PdfOpenError> session =
            open_session(OpenContext{}, c.name, std::nullopt, shared(*bytes), c.password);
        ASSERT_TRUE(session.has_value()) << session.error().message();
        EXPECT_EQ(session->structure.inspected.pages.size(), 3u);
        EXPECT_TRUE(session->structure.inspected.encrypted);
        EXPECT_TRUE(session->document.has_value());
        // The row whose end is cut off must open without leaving a warning as well.
        EXPECT_EQ(session->structure.inspected.warnings, std::vector<std::string>{});
        expect_pool_renders_like_renderer(*session);
    }
}

}  // namespace
}  // namespace ts::engine

namespace ts::engine {
namespace {

// The arguments are pasted as PDF text into the catalog and the page dictionary, so they must be
// complete key and value pairs. Without them the result is a bare one-page file with a red square.
std::string one_session_page(const std::string& catalog_entries = "",
                             const std::string& page_entries = "") {
    TestPage page;
    page.entries = "/MediaBox [0 0 200 100] " + page_entries;
    page.content = "1 0 0 rg 20 20 40 40 re f";
    return as_text(make_pdf({page}, catalog_entries));
}

// The same file padded to `size` bytes with white space, the final
// startxref repeated so that readers still find the table.
std::string padded_to(const std::string& file, std::size_t size) {
    // The padding goes between the old end of the file and a copy of its tail. For a 600-byte file
    // with a 25-byte tail and a size of 1000, that is 375 spaces. Nothing before the padding
    // moves, so the offset repeated in the tail still points at the table. The size must be at
    // least the file plus its tail, because the unsigned subtraction would otherwise wrap round.
    const std::size_t at = file.rfind("startxref");
    const std::string tail = file.substr(at);
    std::string padded = file;
    padded.append(size - file.size() - tail.size(), ' ');
    padded += tail;
    EXPECT_EQ(padded.size(), size);
    return padded;
}

TEST(OpenSession, SizeLimitIsInclusive) {
    Engine engine;
    const std::string file = one_session_page();
    // This is 128 * 1024 * 1024, written out instead of taken from kOpenSizeLimit, so a change of
    // the constant makes this test fail.
    std::expected<DocumentId, render::PdfOpenError> at_limit = open_session_guarded(
        engine, "big.pdf", std::nullopt, shared(padded_to(file, 134'217'728)), std::nullopt);
    ASSERT_TRUE(at_limit.has_value()) << at_limit.error().message();
    Session* session = find_session(engine, *at_limit);
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->structure.inspected.pages.size(), 1u);
    expect_pool_renders_like_renderer(*session);

    // One byte more than the limit. The file is otherwise built the same way, so only its size can
    // be what stops it.
    std::expected<DocumentId, render::PdfOpenError> over = open_session_guarded(
        engine, "big.pdf", std::nullopt, shared(padded_to(file, 134'217'729)), std::nullopt);
    ASSERT_FALSE(over.has_value());
    EXPECT_EQ(over.error().message(), "Tessolan Local opens files up to 128 MiB");
    // The refused open must not use up an id or leave a session behind: both figures are still
    // those of the first open.
    EXPECT_EQ(engine.last_id, 1u);
    EXPECT_EQ(engine.sessions.size(), 1u);
}

TEST(OpenSession, FatalFailuresAddNothingAndUseNoId) {
    struct Case {
        const char* name;
        std::optional<std::string> path;
        std::string bytes;
        std::optional<std::string> password;
        std::string text;
    };
    cos::testing::QpdfTool qpdf;
    // value() throws when qpdf gives no result, which ends the test at once instead of trying the
    // password cases on empty bytes.
    const std::string locked =
        qpdf.transform(one_session_page(), "--encrypt user owner 256 --").value();
    // Each row has a single reason to fail: the path rows carry a readable, unlocked file, and the
    // password rows carry no path.
    const Case cases[] = {
        {"device name", "C:/docs/con.pdf", one_session_page(), std::nullopt,
         "Reserved device names are disabled in Tessolan Local"},
        {"network path", "//server/share/a.pdf", one_session_page(), std::nullopt,
         "Network, device and URL paths are disabled in Tessolan Local"},
        {"password needed", std::nullopt, locked, std::nullopt,
         "the document is protected by a password"},
        {"wrong password", std::nullopt, locked, "guess", "the password is incorrect"},
    };
    // One engine serves the whole test, so an id or session used by any failure would still be
    // visible in the counts checked later.
    Engine engine;
    for (const Case& c : cases) {
        std::expected<DocumentId, render::PdfOpenError> opened =
            open_session_guarded(engine, "a.pdf", c.path, shared(c.bytes), c.password);
        ASSERT_FALSE(opened.has_value()) << c.name;
        EXPECT_EQ(opened.error().message(), c.text) << c.name;
    }
    // The three inputs are nothing at all, text that is no PDF, and a header with one object but
    // no page tree. Only the kind of error is compared, since the wording may differ between them.
    for (const std::string& junk :
         {std::string(), std::string("hello"), std::string("%PDF-1.7\n1 0 obj\n<<>>\nendobj\n")}) {
        std::expected<DocumentId, render::PdfOpenError> opened =
            open_session_guarded(engine, "junk.pdf", std::nullopt, shared(junk), std::nullopt);
        ASSERT_FALSE(opened.has_value()) << junk;
        EXPECT_EQ(opened.error().kind(), render::PdfOpenError::Kind::NotReadable) << junk;
    }
    // Seven opens have failed by now, four from the table and three with junk.
    EXPECT_EQ(engine.last_id, 0u);
    EXPECT_TRUE(engine.sessions.empty());

    // A path that passes is kept; the same file twice gives two sessions.
    const auto first = open_session_guarded(engine, "a.pdf", "/tmp/a.pdf",
                                            shared(one_session_page()), std::nullopt);
    const auto second = open_session_guarded(engine, "a.pdf", std::nullopt,
                                             shared(one_session_page()), std::nullopt);
    ASSERT_TRUE(first && second);
    // Numbering starts at 1 straight after the failures, so they left no gap.
    EXPECT_EQ(*first, 1u);
    EXPECT_EQ(*second, 2u);
    EXPECT_EQ(find_session(engine, 1)->file_path, "/tmp/a.pdf");
    // The bytes are equal, yet each document needs an identity of its own, or the two sessions
    // could not be told apart by it.
    EXPECT_NE(find_session(engine, 1)->document->identity,
              find_session(engine, 2)->document->identity);
}

TEST(OpenSession, APasswordTheInspectorRefusesIsRetriedInTheAcceptedForm) {
    cos::testing::QpdfTool qpdf;
    // The inner quotes keep the space, so the user password is the three characters "a b".
    const std::optional<std::string> locked =
        qpdf.transform(three_page_source(), "--encrypt 'a b' owner 256 --");
    ASSERT_TRUE(locked.has_value());
    // A no-break space: the object layer prepares the password as "a b", the
    // renderer takes the typed bytes as they are.
    const std::string typed = "a\u00a0b";
    // Confirms the premise: if MuPDF took the typed form, the open would succeed at its first try
    // and the checks below would prove nothing about the retry.
    ASSERT_EQ(mupdf_page_count(*locked, typed.c_str()), -1);
    const auto session = open_session(OpenContext{}, "p.pdf", std::nullopt, shared(*locked), typed);
    ASSERT_TRUE(session.has_value()) << session.error().message();
    // The session keeps the form that was accepted, not the one that was typed.
    EXPECT_EQ(session->password, std::optional<std::string>("a b"));
    // Both forms are remembered, the accepted one first and the typed one second.
    EXPECT_EQ(session->protection_passwords, (ProtectionPasswords{"a b", typed}));
    EXPECT_EQ(session->structure.inspected.pages.size(), 3u);
    // The renderers open the bytes again by themselves, so they need the accepted form too; the
    // typed one would fail there just as it did above.
    ASSERT_TRUE(session->render_options.password);
    EXPECT_EQ(*session->render_options.password, "a b");

    // A password that is wrong in every form must still be refused, with the same text as without
    // a retry.
    const auto wrong =
        open_session(OpenContext{}, "p.pdf", std::nullopt, shared(*locked), std::string("nope"));
    ASSERT_FALSE(wrong.has_value());
    EXPECT_EQ(wrong.error().message(), "the password is incorrect");
}

TEST(OpenSession, BytesTheObjectLayerCannotReadOpenViewOnly) {
    // A signature field counts as signed when it has a /V dictionary. "approval" has one, although
    // it holds no signature data, and "empty" has none, so the file gives one field of each kind.
    const std::string signed_form = one_session_page(
        "/AcroForm << /Fields [<< /FT /Sig /T (approval) /V << /Type /Sig >> >> "
        "<< /FT /Sig /T (empty) >>] >>");
    const auto editable =
        open_session(OpenContext{}, "s.pdf", std::nullopt, shared(signed_form), std::nullopt);
    ASSERT_TRUE(editable.has_value());
    ASSERT_EQ(editable->signatures->size(), 2u);
    EXPECT_EQ((*editable->signatures)[0].field_name, "approval");
    EXPECT_TRUE((*editable->signatures)[0].is_signed);
    EXPECT_FALSE((*editable->signatures)[1].is_signed);

    // The same file behind 5000 bytes of junk: the inspector still finds its pages, while the
    // object layer misses the header. The open therefore succeeds and puts the reason into
    // edit_error.
    const auto view_only = open_session(OpenContext{}, "s.pdf", std::nullopt,
                                        shared(std::string(5000, '#') + signed_form), std::nullopt);
    ASSERT_TRUE(view_only.has_value()) << view_only.error().message();
    EXPECT_FALSE(view_only->document.has_value());
    EXPECT_EQ(view_only->edit_error, "not a PDF file (no %PDF- header)");
    EXPECT_TRUE(view_only->signatures->empty());
    EXPECT_TRUE(view_only->form_fields->empty());
    // The inspector lists both fields on its own, although the session's editable list is empty
    // for want of a document.
    EXPECT_EQ(view_only->structure.inspected.form_fields.size(), 2u);
    // Missing comment appearances are drawn into a document; without one the file's own bytes are
    // what gets rendered.
    EXPECT_EQ(view_only->render_source, view_only->file_bytes);
}

// The added items and signature verdicts an open leaves in the session are
// those of the document it keeps, whether it kept the document as loaded or
// adopted a rebuilt one (whose page the loaded document does not list).
TEST(OpenSession, ItemsAndSignaturesDescribeTheKeptDocument) {
    struct Case {
        const char* name;
        std::string file;
        bool adopted;
        std::vector<std::pair<std::string, bool>> signatures;  // name, signed
    };
    const std::string signed_and_empty =
        "<< /FT /Sig /T (approval) /V << /Type /Sig >> >> << /FT /Sig /T (empty) >>";
    const std::string empty_only = "<< /FT /Sig /T (empty) >>";
    const std::string sound = page_with_item_and_fields("{} 0 R", signed_and_empty);
    const std::string missing_tree = page_with_item_and_fields("90 0 R", empty_only);
    const std::vector<std::pair<std::string, bool>> both = {{"approval", true}, {"empty", false}};
    const std::vector<std::pair<std::string, bool>> empty = {{"empty", false}};
    const Case cases[] = {
        {"as loaded", sound, false, both},
        {"tree rebuilt", missing_tree, true, empty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const cos::SharedBytes bytes = shared(c.file);
        const auto session =
            open_session(OpenContext{}, "i.pdf", std::nullopt, bytes, std::nullopt);
        ASSERT_TRUE(session.has_value()) << session.error().message();
        ASSERT_TRUE(session->document.has_value()) << session->edit_error.value_or("");
        // Adopting a rebuilt document replaces the session's bytes, so a difference from the bytes
        // handed in is the sign that it happened.
        EXPECT_EQ(session->file_bytes != bytes, c.adopted);

        // Read afresh from the kept bytes, sharing nothing with the open.
        auto reread = cos::load_document(session->file_bytes, cos::OpenCredentials::password(),
                                         cos::kFullDecodeLimit);
        ASSERT_TRUE(reread.has_value());
        const edit::AddedItems expected_items = edit::list_added_items(*reread);
        // Makes sure there is an item to compare, since two empty lists would be equal as well.
        ASSERT_EQ(expected_items.items.size(), 1u);
        ASSERT_TRUE(session->added_items_cache.has_value());
        EXPECT_EQ(*session->added_items_cache, expected_items);
        // Checks the reread document against the session's current bytes, not the ones handed in;
        // for the rebuilt file these are different files.
        const std::vector<sign::SignatureInfo> reread_signatures =
            sign::verify_signatures_uncached(*reread, *session->file_bytes, {});
        // Only field names and signed flags are collected, in order. Both lists are held against
        // the table, so an error shared by the session and the fresh reading would not pass
        // unnoticed.
        std::vector<std::pair<std::string, bool>> found;
        std::vector<std::pair<std::string, bool>> found_again;
        for (const sign::SignatureInfo& info : *session->signatures)
            found.emplace_back(info.field_name, info.is_signed);
        for (const sign::SignatureInfo& info : reread_signatures)
            found_again.emplace_back(info.field_name, info.is_signed);
        EXPECT_EQ(found, c.signatures);
        EXPECT_EQ(found_again, c.signatures);
    }
}

// One page drawn by `content_entries` (a stream's dictionary entries) and a
// further object `loose` that nothing refers to.
std::string page_with_loose_object(const std::string& content_entries, const std::string& loose) {
    // The catalog and the tree get their numbers first and their contents last, because the page
    // must name its parent before the tree can name the page.
    render::fixtures::PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    const int content = pdf.add_stream(content_entries, "q Q");
    const int page = pdf.add(
        fmt::format("<< /Type /Page /Parent {} 0 R /MediaBox [0 0 200 100] /Contents [{} 0 R] >>",
                    tree, content));
    // The number is not kept, so the object can only be found by going through every object of the
    // file.
    pdf.add(loose);
    pdf.set(tree, fmt::format("<< /Type /Pages /Kids [{} 0 R] /Count 1 >>", page));
    pdf.set(catalog, fmt::format("<< /Type /Catalog /Pages {} 0 R >>", tree));
    return as_text(pdf.finish(catalog));
}

// The open lists the added items before it looks for document timestamps
// among every object, so the listing's reads are there for the search to
// reuse. The verdicts must not depend on that: the session's equal those of
// a fresh load searched with nothing read before and those of a fresh load
// whose items were listed first, including for a timestamp dictionary that is
// itself the page's content stream and for near misses of the timestamp test.
TEST(OpenSession, TimestampVerdictsDoNotDependOnTheItemsBeingListedFirst) {
    struct Case {
        const char* name;
        std::string content_entries;
        std::string loose;
        std::size_t timestamps;
    };
    const std::string stamp = "/SubFilter /ETSI.RFC3161 /ByteRange [0 10 20 5] /Contents <00>";
    // The rows show what counts as a timestamp: type DocTimeStamp or Sig, the sub-filter
    // ETSI.RFC3161 and a byte range, all three together. Each near miss breaks one of them. In
    // "both" the content stream and the loose object each count, which gives 2; in "other type"
    // neither does.
    const Case cases[] = {
        {"none", "", "<< /Type /Example >>", 0},
        {"loose timestamp", "", "<< /Type /DocTimeStamp " + stamp + " >>", 1},
        {"loose signature type", "", "<< /Type /Sig " + stamp + " >>", 1},
        {"content stream is a timestamp", "/Type /DocTimeStamp " + stamp, "<< /Type /Example >>",
         1},
        {"both", "/Type /Sig " + stamp, "<< /Type /DocTimeStamp " + stamp + " >>", 2},
        {"other type", "/Type /Annot " + stamp, "<< /Type /XObject " + stamp + " >>", 0},
        {"other sub-filter", "",
         "<< /Type /DocTimeStamp /SubFilter /adbe.pkcs7.detached /ByteRange [0 10 20 5] >>", 0},
        {"no byte range", "", "<< /Type /DocTimeStamp /SubFilter /ETSI.RFC3161 >>", 0},
    };
    using Verdict = std::tuple<std::string, bool, bool, sign::SignatureStatus>;
    // Reduces a record to the values that are compared. The positions are used again below: 0 is
    // the field name and 2 the timestamp flag. No particular status is expected, only that it is
    // the same each time.
    const auto verdicts = [](const std::vector<sign::SignatureInfo>& records) {
        std::vector<Verdict> out;
        for (const sign::SignatureInfo& info : records)
            out.emplace_back(info.field_name, info.is_signed, info.is_document_timestamp,
                             info.status);
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const cos::SharedBytes bytes = shared(page_with_loose_object(c.content_entries, c.loose));
        const auto session =
            open_session(OpenContext{}, "t.pdf", std::nullopt, bytes, std::nullopt);
        ASSERT_TRUE(session.has_value()) << session.error().message();
        ASSERT_TRUE(session->document.has_value()) << session->edit_error.value_or("");
        // Every call loads the bytes anew. Sharing one document would let the reads of one search
        // help the next, and the two orders could no longer be told apart.
        const auto fresh = [&] {
            auto loaded =
                cos::load_document(bytes, cos::OpenCredentials::password(), cos::kFullDecodeLimit);
            EXPECT_TRUE(loaded.has_value());
            return std::move(*loaded);
        };
        const cos::Document unread = fresh();
        const std::vector<Verdict> searched_alone =
            verdicts(sign::verify_signatures_uncached(unread, *bytes, {}));
        const cos::Document listed = fresh();
        // Called for the reads it causes in the document. The list itself is empty because the
        // page has no annotations.
        EXPECT_TRUE(edit::list_added_items(listed).items.empty());
        const std::vector<Verdict> searched_after_listing =
            verdicts(sign::verify_signatures_uncached(listed, *bytes, {}));

        // Fixes the count from the table, so the three results cannot agree merely by all finding
        // nothing.
        EXPECT_EQ(searched_alone.size(), c.timestamps);
        for (const Verdict& verdict : searched_alone) {
            // The file has no form, so each record stems from the search through the objects and
            // carries this fixed name in place of a field's.
            EXPECT_EQ(std::get<0>(verdict), "DocumentTimestamp");
            EXPECT_TRUE(std::get<2>(verdict));
        }
        EXPECT_EQ(searched_after_listing, searched_alone);
        // The session's records come from its own load, the third one of the same bytes, and must
        // match in number, order and status.
        EXPECT_EQ(verdicts(*session->signatures), searched_alone);
    }
}

// One page with a red square drawn by its content, and `comments` as its
// annotation objects.
std::string page_with_comments(const std::vector<std::string>& comments) {
    render::fixtures::PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    std::string annots;
    // Each comment becomes an object of its own, and the list collects references in the form "5 0
    // R ". With no comments the page gets an empty /Annots array.
    for (const std::string& comment : comments) annots += fmt::format("{} 0 R ", pdf.add(comment));
    const int content = pdf.add_stream("", "1 0 0 rg 20 20 40 40 re f");
    const int page =
        pdf.add(fmt::format("<< /Type /Page /Parent {} 0 R /MediaBox [0 0 200 100] "
                            "/Contents {} 0 R /Annots [{}] >>",
                            tree, content, annots));
    pdf.set(tree, fmt::format("<< /Type /Pages /Kids [{} 0 R] /Count 1 >>", page));
    pdf.set(catalog, fmt::format("<< /Type /Catalog /Pages {} 0 R >>", tree));
    return as_text(pdf.finish(catalog));
}

// The pool draws the bytes it renders: a file whose comments lack their
// appearances is drawn from the render source holding them, never from the
// file's own bytes the inspection opened; a file without such comments is
// drawn from its own bytes.
TEST(OpenSession, ThePoolDrawsTheRenderSourceNotTheInspectedFile) {
    struct Case {
        const char* name;
        std::vector<std::string> comments;
        bool drawn_at_open;
    };
    // The content square covers 20 to 60 in both directions, while the annotation begins at x =
    // 80. Its blue outline thus falls on blank paper and changes the pixels once it is drawn. It
    // has no /AP entry, which is what makes the open draw one.
    const std::vector<Case> cases = {
        {"square without appearance",
         {"<< /Type /Annot /Subtype /Square /Rect [80 20 180 80] /C [0 0 1] /BS << /W 6 >> >>"},
         true},
        {"no comments", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = page_with_comments(c.comments);
        std::expected<Session, render::PdfOpenError> session =
            open_session(OpenContext{}, "a.pdf", std::nullopt, shared(file), std::nullopt);
        ASSERT_TRUE(session.has_value()) << session.error().message();
        // The render source differs from the file only when an appearance had to be added;
        // otherwise the file's bytes serve as they are.
        EXPECT_EQ(session->render_source != session->file_bytes, c.drawn_at_open);
        expect_pool_renders_like_renderer(*session);

        render::PageRenderer from_file =
            render::new_page_renderer(session->file_bytes, session->render_options);
        const render::RenderResult file_drawn =
            render::run_render_request(from_file, page_one_request());
        render::PageRenderer from_source =
            render::new_page_renderer(session->render_source, session->render_options);
        const render::RenderResult source_drawn =
            render::run_render_request(from_source, page_one_request());
        ASSERT_FALSE(file_drawn.error.has_value()) << *file_drawn.error;
        ASSERT_FALSE(source_drawn.error.has_value()) << *source_drawn.error;
        // In the first row the two images must differ, which shows that a pool drawing the file's
        // own bytes would have failed the check above. In the second they must be equal.
        EXPECT_EQ(file_drawn.pixels != source_drawn.pixels, c.drawn_at_open);
    }
}

TEST(OpenSession, XfaFormsGetTheirNotes) {
    struct Case {
        const char* name;
        std::string catalog;
        std::vector<std::string> notes;
        bool layout;
    };
    // The form dictionary is left open on purpose: each row adds its own entries and closes it
    // with ">>". Anything after that closing mark belongs to the catalog.
    const std::string xfa = "/AcroForm << /Fields [] /XFA [(template) 9 0 R] ";
    // The static row swaps the empty array for a field and ends up as "/AcroForm << /Fields [<< /T
    // (name) /FT /Tx >>] /XFA [(template) 9 0 R] >>". The dynamic rows differ from it by
    // /NeedsRendering in the catalog, and the third also stores a layout inside the form.
    const Case cases[] = {
        {"static",
         xfa.substr(0, xfa.find("[]")) + "[<< /T (name) /FT /Tx >>]" +
             xfa.substr(xfa.find("[]") + 2) + ">>",
         {},
         false},
        {"dynamic",
         xfa + ">> /NeedsRendering true",
         {"This dynamic XFA form could not be laid out: the XFA template could not be read: the "
          "XFA "
          "packets hold no template"},
         false},
        {"dynamic with a stored layout",
         xfa + "/TSXfaLayout << /Warnings [(page overflow)] >> >> /NeedsRendering true",
         {},
         true},
        {"no form", "", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto session = open_session(OpenContext{}, "x.pdf", std::nullopt,
                                          shared(one_session_page(c.catalog)), std::nullopt);
        ASSERT_TRUE(session.has_value()) << session.error().message();
        EXPECT_EQ(session->xfa_notes, c.notes);
        // The notes are held in two places, the session and its structure, and have to agree.
        EXPECT_EQ(session->structure.xfa_notes, c.notes);
        EXPECT_EQ(session->xfa_layout.has_value(), c.layout);
        if (c.layout) {
            // Warnings stored with the layout are kept there and do not turn into notes; the row
            // expects none.
            EXPECT_EQ(session->xfa_layout->warnings, std::vector<std::string>{"page overflow"});
        }
        // The default context has scripts disabled, so no row may leave a script session behind.
        EXPECT_EQ(session->script_session, nullptr);
    }
}

TEST(OpenSession, ADynamicXfaFormOpensAsItsLaidOutPages) {
    const auto session = open_session(OpenContext{}, "x.pdf", std::nullopt,
                                      shared(xfa::testing::dynamic_form_pdf()), std::nullopt);
    ASSERT_TRUE(session.has_value()) << session.error().message();
    // front() is evaluated only when the check fails, and then the list has an entry.
    EXPECT_TRUE(session->xfa_notes.empty()) << session->xfa_notes.front();
    ASSERT_TRUE(session->xfa_layout.has_value());
    EXPECT_EQ(session->xfa_layout->pages, 1u);
    EXPECT_EQ(session->xfa_layout->fields, 1u);
    ASSERT_EQ(session->form_fields->size(), 1u);
    const forms::FormField& name = session->form_fields->front();
    EXPECT_EQ(name.name, "Name");
    EXPECT_EQ(name.value, std::vector<std::string>{"Ada"});
    // The field's appearance is drawn, so every reader shows the value.
    const std::string text = render::fixtures::mupdf_page_text(*session->file_bytes, 0, true);
    // The text is read from the session's file bytes, not from the render source, so the laid-out
    // page and its value must be in the document itself. The "Please wait" text must not remain on
    // the page.
    EXPECT_NE(text.find("Hello XFA"), std::string::npos) << text;
    EXPECT_NE(text.find("Ada"), std::string::npos) << text;
    EXPECT_EQ(text.find("Please wait"), std::string::npos) << text;
}

TEST(OpenSession, SummaryRecordsPagesCommentsLayersAndInfo) {
    render::fixtures::PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    const int layer = pdf.add("<< /Type /OCG /Name (Ink) >>");
    // The odd values are deliberate: a crop box smaller than the media box, a rotation beyond a
    // full turn, and a link next to a text note. Their effects are checked one by one below.
    const int page = pdf.add(fmt::format(
        "<< /Type /Page /Parent {} 0 R /MediaBox [0 0 612 792] /CropBox [10 10 600 780] "
        "/Rotate 450 /Annots [<< /Type /Annot /Subtype /Text /Rect [0 0 10 10] >> "
        "<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] >>] >>",
        tree));
    pdf.set(tree, fmt::format("<< /Type /Pages /Kids [{} 0 R] /Count 1 >>", page));
    pdf.set(catalog, fmt::format("<< /Type /Catalog /Pages {} 0 R /OCProperties << /OCGs [{} 0 R] "
                                 "/D << /OFF [] >> >> /Outlines << /First << /Title (Intro) "
                                 "/First << /Title (Part) >> >> >> >>",
                                 tree, layer));
    const std::string file = as_text(pdf.finish(catalog));
    // Slips /Info in just before the end of the trailer dictionary. That place lies behind the
    // objects and the cross-reference table, so no offset in the file has to change.
    const std::string with_info = file.substr(0, file.rfind(">>\nstartxref")) +
                                  "/Info << /Title (Report) /Author (Ann) >> " +
                                  file.substr(file.rfind(">>\nstartxref"));
    const auto session =
        open_session(OpenContext{}, "t.pdf", std::nullopt, shared(with_info), std::nullopt);
    ASSERT_TRUE(session.has_value()) << session.error().message();
    const inspect::StructureSummary& summary = session->structure.inspected;
    ASSERT_EQ(summary.pages.size(), 1u);
    // 450 degrees is a full turn of 360 plus 90.
    EXPECT_EQ(summary.pages[0].rotation, 90);
    EXPECT_FLOAT_EQ(summary.pages[0].box[0], 10);
    // The crop box is 600 - 10 = 590 wide and 780 - 10 = 770 high. The quarter turn swaps the
    // sides, so the size reads 770 by 590 while the box keeps its unturned corner at 10.
    EXPECT_FLOAT_EQ(summary.pages[0].size[0], 770);
    EXPECT_FLOAT_EQ(summary.pages[0].size[1], 590);
    // The page has two annotations, but the link is not counted as a comment.
    ASSERT_EQ(summary.comments.size(), 1u);
    EXPECT_EQ(summary.comments[0].subtype, "Text");
    ASSERT_EQ(summary.layers.size(), 1u);
    EXPECT_EQ(summary.layers[0].name, "Ink");
    // The layer is missing from the /OFF array, which is empty, so it is shown.
    EXPECT_TRUE(summary.layers[0].visible);
    EXPECT_EQ(summary.title, "Report");
    EXPECT_EQ(summary.author, "Ann");
    ASSERT_EQ(summary.outline.size(), 1u);
    ASSERT_EQ(summary.outline[0].children.size(), 1u);
    EXPECT_EQ(summary.outline[0].children[0].title, "Part");
    // A catalog without /NeedsRendering gives no value at all, which is different from false.
    EXPECT_FALSE(summary.xfa_needs_rendering.has_value());
}

}  // namespace
}  // namespace ts::engine

namespace ts::engine {
namespace {

TEST(OpenPdfGuarded, PageCountAndUnreadableBytes) {
    // The third argument is the number of pages the caller expects. The file has one, so 1 passes
    // and 2 is refused; the message names the expected count first and the found one second.
    const cos::SharedBytes bytes = shared(one_session_page());
    EXPECT_TRUE(inspect::open_pdf_guarded(bytes, std::nullopt, 1).has_value());
    EXPECT_EQ(inspect::open_pdf_guarded(bytes, std::nullopt, 2).error().message(),
              "the file is not a readable PDF: the edit changed the page count from 2 to 1");
    // Junk fails before any pages can be compared, so the reason speaks of the page tree and not
    // of the count.
    EXPECT_EQ(inspect::open_pdf_guarded(shared("junk"), std::nullopt, 1).error().message(),
              "the file is not a readable PDF: no readable page tree or cross-reference data was "
              "found");
}

}  // namespace
}  // namespace ts::engine

namespace ts::engine {
namespace {

// The rows place a script at different depths: on the root, inside nested subforms and inside a
// page area, so a search that skips one of these branches fails here. A script holding only white
// space does not count.
TEST(XfaTemplateWithScripts, KeepsTheTemplateOnlyWhenItHoldsAScript) {
    const struct {
        const char* name;
        std::string root_inner;
        bool kept;
    } cases[] = {
        {"no scripts", "<field name=\"a\"/>", false},
        {"blank scripts only", "<event><script> </script></event><field/>", false},
        {"the root's own event", "<event activity=\"initialize\"><script>x</script></event>", true},
        {"a field's calculate",
         "<subform><field><calculate><script>1</script></calculate></field>"
         "</subform>",
         true},
        {"a page area's field",
         "<pageSet><pageArea><field><event><script>x</script></event></field></pageArea>"
         "</pageSet>",
         true},
    };
    for (const auto& c : cases) {
        // Each row's text is set inside the root subform, so an event placed directly in it
        // belongs to the root.
        const std::string form = fmt::format(
            "<template xmlns=\"http://www.xfa.org/schema/xfa-template/3.3/\"><subform "
            "name=\"form1\">{}</subform></template>",
            c.root_inner);
        // The template is stored as stream object 10, the one the /XFA array refers to; the two
        // numbers have to match.
        const cos::Document document = xfa::testing::form_document(
            "", "/Fields [] /XFA [(template) 10 0 R]", {{10, xfa::testing::stream_body("", form)}});
        // A null pointer means the template was not kept, whether it has no scripts or only blank
        // ones.
        EXPECT_EQ(xfa_template_with_scripts(document) != nullptr, c.kept) << c.name;
    }
}

}  // namespace
}  // namespace ts::engine
