// Every kind of edit saves: on files encrypted with each security revision
// and on a page written directly into /Kids, both saves (an update and a
// rewrite) pass the reopen check, read back with the edit, and qpdf finds
// nothing wrong with them; and the check stays fast on huge values.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/testing/cpu_time.hpp"
#include "cos/open.hpp"
#include "cos/page_tree.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "cos/testing/save_oracle.hpp"
#include "edit/added_items.hpp"
#include "engine/edit_history.hpp"
#include "engine/save_session.hpp"
#include "engine/session_refresh.hpp"
#include "measure/measure_scale.hpp"
#include "engine/testing/session_files.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "sign/signature_fields.hpp"
#include "sign/test_identity.hpp"

namespace ts::engine {
namespace {

// The same words stand quoted in the qpdf arguments of the encryption test, and the two must
// change together. The space in it is why they are quoted there.
constexpr const char* kPassword = "user pw";
constexpr const char* kEditedTitle = "Edited title";

// Two pages drawing text in Helvetica, with a document information title.
// With `direct_first`, the first page is written directly into /Kids.
std::string two_page_file(bool direct_first) {
    cos::testing::PdfBuilder pdf;
    const std::string resources =
        "/Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";
    // The page written in place has no /Parent, unlike objects 3 and 4. The test of such pages
    // relies on this when it looks for a /Parent after the edit.
    const std::string first =
        fmt::format("<< /Type /Page /MediaBox [0 0 300 300] /Contents 5 0 R {} >>", resources);
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    // With `direct_first`, /Kids holds the dictionary itself followed by a reference to object 4.
    // Object 3 is still written but no longer named by the page tree, so the page count stays 2
    // either way.
    pdf.object(2, direct_first ? fmt::format("<< /Type /Pages /Kids [{} 4 0 R] /Count 2 >>", first)
                               : "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
    pdf.object(3, fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 5 "
                              "0 R {} >>",
                              resources));
    pdf.object(4, fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 6 "
                              "0 R {} >>",
                              resources));
    pdf.stream(5, "", "BT /F1 12 Tf 20 250 Td (Page one) Tj ET");
    pdf.stream(6, "", "BT /F1 12 Tf 20 250 Td (Page two) Tj ET");
    // Both entries are used by cases below: the title is replaced by the document information
    // edit, and the author has to be gone after sanitizing.
    pdf.object(7, "<< /Title (A title) /Author (An author) /Producer (tests) >>");
    // /Size is one more than the highest object number, 7, and has to grow if an object is added.
    pdf.startxref(pdf.table(pdf.all_objects(), "/Size 8 /Root 1 0 R /Info 7 0 R"));
    return pdf.str();
}

annot::NewComment saved_rectangle() {
    annot::NewComment comment;
    comment.colour = {1, 0, 0};
    // A rectangle comment is stored as an annotation of subtype Square, which is the name the
    // cases look for.
    comment.kind = annot::kinds::Rectangle{{10, 10}, {60, 40}};
    comment.contents = "A rectangle";
    comment.author = "Reviewer";
    return comment;
}

edit::AddedText saved_text_box() {
    edit::AddedText box;
    box.text = "Added words";
    box.rect = {20, 200, 200, 150};
    return box;
}

// Opens saved bytes without any session, so what the cases check comes from the file and not from
// the engine's state.
cos::Document reloaded(const cos::SharedBytes& bytes, std::optional<std::string> password) {
    auto loaded = cos::load_document(bytes, cos::OpenCredentials::password(std::move(password)),
                                     cos::kFullDecodeLimit);
    EXPECT_TRUE(loaded) << (loaded ? "" : loaded.error().message());
    // When the load failed, the failure is already recorded and a new document stands in for the
    // result, so the caller can go on without dereferencing an error.
    return loaded ? std::move(*loaded) : cos::new_document();
}

// The subtypes of the annotations on the first page.
std::vector<std::string> first_page_annotations(const cos::Document& document) {
    // Stays empty when there are no pages, no /Annots, or an /Annots that is not an array, so a
    // missing edit shows up as a failed check and not as a crash.
    std::vector<std::string> subtypes;
    const std::vector<cos::PageEntry> pages = cos::collect_pages(document);
    if (pages.empty()) return subtypes;
    const cos::Object* annots = cos::dict_get(pages[0].dict, "Annots");
    if (!annots) return subtypes;
    // The array may be written in the page or stored as an object of its own; resolving it covers
    // both forms, whichever one the edit or the save chose.
    const cos::SharedObject list = cos::resolve_object(document, *annots);
    if (!list->as_array()) return subtypes;
    for (const cos::Object& element : *list->as_array()) {
        const std::optional<cos::Dictionary> dict = cos::resolve_dict(document, element);
        // An element that is not a dictionary is skipped, while a dictionary without a /Subtype is
        // listed as an empty string, which matches none of the names searched for.
        if (dict) subtypes.emplace_back(cos::dict_get_name(*dict, "Subtype").value_or(""));
    }
    return subtypes;
}

bool has_annotation(const cos::Document& document, std::string_view subtype) {
    const std::vector<std::string> subtypes = first_page_annotations(document);
    return std::find(subtypes.begin(), subtypes.end(), subtype) != subtypes.end();
}

// Follows /Root, /Outlines and /First to the first top-level bookmark. Each step passes on a null
// or an empty value when its entry is missing, so a file without bookmarks gives no title, and
// that compares unequal to any expected text.
std::optional<std::string> first_bookmark_title(const cos::Document& document) {
    const cos::Object* root = cos::dict_get(document.trailer, "Root");
    const std::optional<cos::Dictionary> catalog =
        root ? cos::resolve_dict(document, *root) : std::nullopt;
    const cos::Object* outlines = catalog ? cos::dict_get(*catalog, "Outlines") : nullptr;
    const std::optional<cos::Dictionary> outline =
        outlines ? cos::resolve_dict(document, *outlines) : std::nullopt;
    const cos::Object* first = outline ? cos::dict_get(*outline, "First") : nullptr;
    const std::optional<cos::Dictionary> item =
        first ? cos::resolve_dict(document, *first) : std::nullopt;
    if (!item) return std::nullopt;
    return cos::dict_string_bytes(document, *item, "Title");
}

// One edit together with the test for it. `holds_edit` gets a document read back from the saved
// bytes, so it can rely only on what the file contains.
struct EditCase {
    const char* label;
    DocumentEdit edit;
    // Whether the saved file holds the edit.
    std::function<bool(const cos::Document&)> holds_edit;
};

// Page numbers in the edits count from 0: deleting page 1 removes the second of the two pages and
// leaves one, and the link sits on the first page and leads to the second.
std::vector<EditCase> encrypted_file_edits() {
    return {
        {"comment", edits::AddComment{saved_rectangle()},
         [](const cos::Document& d) { return has_annotation(d, "Square"); }},
        {"link", edits::AddLink{{annot::LinkTarget::Page{1}}, {}, 0, {10, 10, 60, 30}},
         [](const cos::Document& d) { return has_annotation(d, "Link"); }},
        {"bookmark", edits::AddBookmark{{}, "Chapter one", 0, 1},
         [](const cos::Document& d) { return first_bookmark_title(d) == "Chapter one"; }},
        {"document information", edits::SetInfo{"Title", kEditedTitle},
         [](const cos::Document& d) { return document_info_text(d, "Title") == kEditedTitle; }},
        {"delete pages", edits::DeletePages{{1}},
         [](const cos::Document& d) { return cos::collect_pages(d).size() == 1; }},
    };
}

// Both saves of the session pass the reopen check, hold the edit and pass
// qpdf's check.
void expect_saves_hold_edit(Engine& engine, DocumentId id, const EditCase& c,
                            const std::optional<std::string>& password) {
    // Both functions have the same signature, so the loop runs over plain function pointers, and
    // comparing the pointer tells which one a failure belongs to. Neither save alters the session,
    // so the second starts from the same edited document as the first, with no reload between
    // them.
    for (auto save : {save_incremental, save_rewritten}) {
        SCOPED_TRACE(save == save_incremental ? "update" : "rewrite");
        auto saved = save(engine, id);
        // An ASSERT leaves only this helper. The caller's loop goes on with its next case, and the
        // traces name the case and the save that failed.
        ASSERT_TRUE(saved) << saved.error().message();
        auto verified = verify_reopen(engine, id, *saved);
        EXPECT_TRUE(verified) << verified.error().message();
        EXPECT_TRUE(c.holds_edit(reloaded(*saved, password)));
        const auto checked = cos::testing::qpdf_check(**saved, password.value_or(""));
        // qpdf exits with 0 only when it has neither errors nor warnings to report, so a file it
        // merely had to repair fails here as well.
        EXPECT_EQ(checked.exit_code, 0) << checked.output;
    }
}

TEST(SavedEdits, EncryptedFilesSaveEveryKindOfEdit) {
    // One plain file is the source of all the encrypted copies, so the cases differ only in their
    // encryption.
    const std::string plain = two_page_file(false);
    const struct {
        const char* label;
        const char* encryption;
    } securities[] = {
        {"R2 RC4 40-bit", "--allow-weak-crypto --encrypt 'user pw' owner 40 --"},
        {"R3 RC4 128-bit", "--allow-weak-crypto --encrypt 'user pw' owner 128 --use-aes=n --"},
        {"R4 AES-128", "--encrypt 'user pw' owner 128 --use-aes=y --"},
        {"R6 AES-256", "--encrypt 'user pw' owner 256 --"},
    };
    for (const auto& security : securities) {
        SCOPED_TRACE(security.label);
        const std::string encrypted = testing::qpdf_copy(plain, security.encryption);
        // Makes sure that qpdf accepts the encrypted input with the user password first, so that a
        // later failure points at the edit or the save and not at the fixture.
        ASSERT_EQ(cos::testing::qpdf_check(cos::testing::bytes_of(encrypted), kPassword).exit_code,
                  0);
        for (const EditCase& c : encrypted_file_edits()) {
            SCOPED_TRACE(c.label);
            // A new engine for each case keeps the edits apart. Deleting a page, for example,
            // would otherwise change the document the next security's cases start from.
            Engine engine;
            engine.now_hook = [] { return std::int64_t{1'700'000'000}; };
            // Opens with the user password and not the owner one, the way an ordinary reader of
            // the file would.
            auto opened = open_session_guarded(engine, "locked.pdf", std::nullopt,
                                               testing::shared_text(encrypted), kPassword);
            ASSERT_TRUE(opened) << opened.error().message();
            // Without this the file might have opened view-only, and then no edit could be applied
            // and the saves would have nothing to prove.
            ASSERT_TRUE(find_session(engine, *opened)->document);
            auto applied = apply_to_document(engine, *opened, c.edit);
            ASSERT_TRUE(applied) << applied.error().message();
            expect_saves_hold_edit(engine, *opened, c, kPassword);
        }
    }
}

TEST(SavedEdits, APageWrittenIntoKidsTakesEveryKindOfEdit) {
    const std::vector<EditCase> cases = {
        {"rectangle", edits::AddComment{saved_rectangle()},
         [](const cos::Document& d) { return has_annotation(d, "Square"); }},
        {"text box", edits::AddText{saved_text_box(), 0},
         [](const cos::Document& d) {
             // A text box is looked up through the reader of added items and not by an annotation
             // subtype. Exactly one on page 0 is expected, so a box written twice or on the second
             // page fails.
             const std::vector<edit::AddedItem> items = edit::added_items(d);
             return items.size() == 1 && items[0].page == 0;
         }},
        {"link", edits::AddLink{{annot::LinkTarget::Page{0}}, {}, 0, {10, 10, 60, 30}},
         [](const cos::Document& d) { return has_annotation(d, "Link"); }},
        {"form field", edits::AddField{"Name", {forms::NewFieldKind::Text{}}, 0, {10, 10, 90, 30}},
         [](const cos::Document& d) { return has_annotation(d, "Widget"); }},
        {"measurement scale",
         edits::SetMeasurementScale{
             "Plan", *measure::scale_from_ratio(0.5, "cm", 1), 0, {0, 0, 300, 300}},
         [](const cos::Document& d) {
             // The scale is kept in the page's viewport array, /VP, so it can be stored only if
             // the changed page dictionary reaches the file.
             return cos::dict_contains(cos::collect_pages(d)[0].dict, "VP");
         }},
        {"imported comments",
         edits::ImportData{
             "notes.xfdf",
             testing::shared_text(R"(<?xml version="1.0"?><xfdf xmlns="http://ns.adobe.com/xfdf/">)"
                                  R"(<annots><square page="0" rect="10,10,50,50" name="s1">)"
                                  R"(<popup rect="60,60,120,120"/></square></annots></xfdf>)")},
         [](const cos::Document& d) { return has_annotation(d, "Square"); }},
        {"sanitize", edits::SanitizeDocument{},
         [](const cos::Document& d) { return !document_info_text(d, "Author"); }},
        {"PDF/A fix-up", edits::SaveAsPdfA{},
         [](const cos::Document& d) {
             const std::optional<cos::Dictionary> catalog =
                 cos::resolve_dict(d, *cos::dict_get(d.trailer, "Root"));
             // An output intent in the catalog stands for the whole fix-up here. The source file
             // has none, so its presence shows that the edit was saved.
             return catalog && cos::dict_contains(*catalog, "OutputIntents");
         }},
    };
    const std::string file = two_page_file(true);
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.label);
        Engine engine;
        engine.now_hook = [] { return std::int64_t{1'700'000'000}; };
        const DocumentId id = testing::open_in(engine, testing::shared_text(file));
        Session* session = find_session(engine, id);
        ASSERT_TRUE(session && session->document) << session->edit_error.value_or("");
        // A page without an object of its own is reported with number 0. Checking it before the
        // edit proves that the fixture has the form this test is about.
        ASSERT_EQ(cos::collect_pages(*session->document)[0].number, 0u);
        auto applied = apply_to_document(engine, id, c.edit);
        ASSERT_TRUE(applied) << applied.error().message();
        // The page is now an object of its own, which names its parent.
        const cos::PageEntry page = cos::collect_pages(*session->document)[0];
        EXPECT_NE(page.number, 0u);
        // The source page had no /Parent. Once the page is an object that /Kids refers to, it
        // needs one, and the edit has to add it.
        EXPECT_TRUE(cos::dict_get_ref(page.dict, "Parent"));
        expect_saves_hold_edit(engine, id, c, std::nullopt);
    }
}

TEST(SavedEdits, APageWrittenIntoKidsCanBeSigned) {
    Engine engine;
    engine.now_hook = [] { return std::int64_t{1'700'000'000}; };
    // No edit comes before the signing, so the page is still written in /Kids when the signature's
    // widget has to be attached to it.
    const DocumentId id = testing::open_in(engine, testing::shared_text(two_page_file(true)));
    sign::SignOptions options;
    options.page = 0;
    // A rectangle on page 0 gives the signature a place on the page; the last check finds its
    // widget among that page's annotations.
    options.rect = std::array<double, 4>{10, 10, 200, 60};
    const auto signed_bytes = sign_document(engine, id, sign::testing::p256_identity(), options);
    ASSERT_TRUE(signed_bytes) << signed_bytes.error().message();
    const auto checked = cos::testing::qpdf_check(**signed_bytes);
    EXPECT_EQ(checked.exit_code, 0) << checked.output;
    ASSERT_TRUE(reload_after_signing(engine, id, *signed_bytes, std::nullopt));
    // Taken after the reload, so that it refers to the document read from the signed bytes and not
    // to the one before signing.
    const cos::Document& document = *find_session(engine, id)->document;
    EXPECT_EQ(sign::list_signature_fields(document).size(), 1u);
    EXPECT_TRUE(has_annotation(document, "Widget"));
}

// Saving a file whose information dictionary holds many strings of a
// megabyte each, with the check of what the save wrote, stays quick: the
// check reads each entry once and copies none.
TEST(SavedEdits, HugeInformationStringsSaveAndCheckQuickly) {
    cos::testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
    // 1 << 20 is 1,048,576 bytes. The title and the 64 notes make 65 such strings, about 65 MiB in
    // one dictionary, so even a few needless copies of it would show in the time.
    const std::string megabyte(1 << 20, 'x');
    std::string info = "<< /Title (" + megabyte + ")";
    for (int i = 0; i < 64; ++i) info += fmt::format(" /Note{} ({})", i, megabyte);
    pdf.object(4, info + " >>");
    pdf.startxref(pdf.table(pdf.all_objects(), "/Size 5 /Root 1 0 R /Info 4 0 R"));
    Engine engine;
    // No clock is set here, so the saves use the system time; nothing below depends on the date.
    const DocumentId id = testing::open_in(engine, pdf.bytes());
    // A short entry is added to the huge dictionary, so both saves have a change to write and have
    // to carry all the long strings along with it.
    ASSERT_TRUE(apply_to_document(engine, id, edits::SetInfo{"Author", "Someone"}));
    for (auto save : {save_incremental, save_rewritten}) {
        SCOPED_TRACE(save == save_incremental ? "update" : "rewrite");
        // CPU time, not the wall clock: other tests beside it on a loaded
        // machine stretched a one-second save past four.
        const double start = base::testing::process_cpu_seconds();
        auto saved = save(engine, id);
        ASSERT_TRUE(saved) << saved.error().message();
        auto verified = verify_reopen(engine, id, *saved);
        // Taken right after the check, so the limit covers the save and its check together. Each
        // kind of save is measured from its own start.
        const double took = base::testing::process_cpu_seconds() - start;
        EXPECT_TRUE(verified) << verified.error().message();
        EXPECT_LT(took, 2.0);
    }
}

}  // namespace
}  // namespace ts::engine
