/*
 * Runs the save, reload, revision and file-replacement functions on sessions opened from small
 * PDFs built in memory. Each test holds an engine with one document open in it, changes that
 * document through the ordinary edit path, and looks at the bytes or the session that results. A
 * save only returns bytes and leaves the session dirty, so a test that needs the session to go on
 * from them passes them to a reload before its next step. Results are judged from the session's
 * own fields, from the bytes opened again, and in places from qpdf's verdict on them.
 */
#include "engine/save_session.hpp"

#include <gtest/gtest.h>

#include "cos/snapshot.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "cos/testing/save_oracle.hpp"
#include "engine/edit_history.hpp"
#include "engine/render_settings.hpp"
#include "engine/testing/session_fixtures.hpp"

namespace ts::engine {
namespace {

using testing::open_in;
using testing::shared;
using testing::text_of;
using testing::text_pages;

// Changes /Title alone, so a test can tell which state it has by reading
// structure.inspected.title.
DocumentEdit save_set_title(std::string value) { return edits::SetInfo{"Title", std::move(value)}; }

// An engine with a single document open in it. The engine is a member, so the sessions go away
// with the fixture and tests share no state.
struct Saved {
    Engine engine;
    DocumentId id = 0;
    Saved(const std::vector<std::uint8_t>& pdf, std::string name) {
        // A fixed clock keeps the modification date of a save from depending on when the test
        // runs. It is set before the document is opened, so nothing done with the session sees
        // another time.
        engine.now_hook = [] { return std::int64_t{1'700'000'000}; };
        id = open_in(engine, shared(pdf), std::move(name));
    }
    // Looks the session up on each call, because a reload of a changed file puts a different
    // session under the same id. The result is dereferenced without a check, so this must not be
    // called once the document is closed.
    Session& session() { return *find_session(engine, id); }

    // Edits, saves incrementally, checks and adopts the bytes.
    cos::SharedBytes edit_and_save(const std::string& title) {
        // These are EXPECT checks because gtest's ASSERT macros can't be used in a function that
        // returns a value.
        EXPECT_TRUE(apply_to_document(engine, id, save_set_title(title)));
        auto bytes = save_incremental(engine, id);
        EXPECT_TRUE(bytes.has_value()) << bytes.error().message();
        EXPECT_TRUE(verify_reopen(engine, id, *bytes));
        // Adopting the bytes makes them the base of the next save, so each call adds one revision:
        // after two calls a one-revision file has three.
        EXPECT_TRUE(reload_from_bytes(engine, id, *bytes, std::nullopt));
        return *bytes;
    }
};

// Reads the count from the bytes alone, with no session involved, so it also works on a save that
// was not adopted.
std::size_t revisions_of(const cos::SharedBytes& bytes) {
    return cos::revision_ends(cos::testing::open_pdf(*bytes)).size();
}

TEST(SaveSession, UnchangedDocumentsGiveTheirOwnBuffer) {
    Saved saved(text_pages(1), "a.pdf");
    const auto bytes = save_incremental(saved.engine, saved.id);
    ASSERT_TRUE(bytes.has_value());
    // Compares the handles and not the dereferenced contents: a save with nothing to write hands
    // back what the session already holds.
    EXPECT_EQ(*bytes, saved.session().saved_bytes);
}

TEST(SaveSession, IncrementalSaveAppendsOneUpdateAndReloadAdoptsIt) {
    Saved saved(text_pages(2), "a.pdf");
    // Kept from before the edit, as the reference for both checks that follow: the save leaves
    // saved_bytes alone, and its result begins with these bytes.
    const cos::SharedBytes original = saved.session().saved_bytes;
    ASSERT_TRUE(apply_to_document(saved.engine, saved.id, save_set_title("Saved")));
    const auto bytes = save_incremental(saved.engine, saved.id);
    ASSERT_TRUE(bytes.has_value()) << bytes.error().message();
    // The session did not change, and the update sits on the old bytes.
    EXPECT_TRUE(saved.session().dirty);
    EXPECT_EQ(saved.session().saved_bytes, original);
    EXPECT_TRUE(text_of(*bytes).starts_with(text_of(original)));
    // All the changes go into a single appended section, so the count rises by one however many
    // objects were touched.
    EXPECT_EQ(revisions_of(*bytes), revisions_of(original) + 1);
    EXPECT_QPDF_ACCEPTS(**bytes);
    ASSERT_TRUE(verify_reopen(saved.engine, saved.id, *bytes));

    // Read after the save and before the reload, so the later comparison shows that adopting the
    // bytes itself advances edit_count by one.
    const std::uint64_t count = saved.session().edit_count;
    ASSERT_TRUE(reload_from_bytes(saved.engine, saved.id, *bytes, "/tmp/out/b.pdf"));
    EXPECT_FALSE(saved.session().dirty);
    EXPECT_EQ(saved.session().edit_count, count + 1);
    // The new name comes from the last component of the path given to the reload: "/tmp/out/b.pdf"
    // gives "b.pdf".
    EXPECT_EQ(saved.session().file_name, "b.pdf");
    EXPECT_EQ(saved.session().file_path, std::optional<std::string>("/tmp/out/b.pdf"));
    EXPECT_EQ(saved.session().structure.inspected.title, std::optional<std::string>("Saved"));
    const auto again = save_incremental(saved.engine, saved.id);
    ASSERT_TRUE(again.has_value());
    // The reload made the session clean, so a further save appends no empty update and returns the
    // adopted bytes.
    EXPECT_EQ(*again, *bytes);

    // Undo reaches across the save: the document before it was read from the
    // first bytes, so saving now writes its differences onto the saved file.
    ASSERT_TRUE(undo_edit(saved.engine, saved.id));
    EXPECT_TRUE(saved.session().dirty);
    const auto undone = save_incremental(saved.engine, saved.id);
    ASSERT_TRUE(undone.has_value()) << undone.error().message();
    // The undo is saved as a further update after the adopted bytes; the file is not cut back to
    // its first revision.
    EXPECT_TRUE(text_of(*undone).starts_with(text_of(*bytes)));
    EXPECT_QPDF_ACCEPTS(**undone);
    ASSERT_TRUE(reload_from_bytes(saved.engine, saved.id, *undone, std::nullopt));
    EXPECT_EQ(saved.session().structure.inspected.title, std::nullopt);
}

// One page drawing "Body", with `info` as the trailer's /Info.
std::vector<std::uint8_t> page_with_info(const std::string& info) {
    cos::testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3,
               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R "
               "/Resources << /Font << /F1 5 0 R >> >> >>");
    pdf.stream(4, "", "BT /F1 12 Tf 20 80 Td (Body) Tj ET");
    pdf.object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    // `info` goes in verbatim, so a case can pass a dictionary written in place or a reference.
    // /Size 6 covers object numbers 0 to 5.
    pdf.startxref(pdf.table(pdf.all_objects(), "/Size 6 /Root 1 0 R /Info " + info));
    return cos::testing::bytes_of(pdf.str());
}

TEST(SaveSession, AnUnusualInformationDictionaryNeverBlocksASave) {
    struct Case {
        std::string name;
        std::string info;
        std::optional<std::string> title;  // as read back
    };
    const std::vector<Case> cases = {
        {"written in place", "<< /Title (Kept) >>", "Kept"},
        {"naming the page's content", "4 0 R", std::nullopt},
    };
    for (const Case& c : cases) {
        // Each pairing of a case and a save gets a session of its own, so neither save sees what
        // the other one did.
        for (const bool rewrite : {false, true}) {
            SCOPED_TRACE(c.name + (rewrite ? ", rewritten" : ", incremental"));
            Saved saved(page_with_info(c.info), "a.pdf");
            // A rotation leaves the document information alone, so the title read back shows how
            // the save itself treats /Info.
            ASSERT_TRUE(apply_to_document(saved.engine, saved.id, edits::RotatePages{{0}, 90}));
            const auto bytes = rewrite ? save_rewritten(saved.engine, saved.id)
                                       : save_incremental(saved.engine, saved.id);
            ASSERT_TRUE(bytes.has_value()) << bytes.error().message();
            ASSERT_TRUE(verify_reopen(saved.engine, saved.id, *bytes));
            ASSERT_TRUE(reload_from_bytes(saved.engine, saved.id, *bytes, std::nullopt));
            EXPECT_EQ(saved.session().structure.inspected.title, c.title);
            const cos::Document reloaded = cos::testing::reload(**bytes);
            // The page is found through the page tree and not by its number in the source file, so
            // the check doesn't depend on how the save numbers objects.
            const cos::SharedObject page =
                cos::get_object(reloaded, cos::collect_pages(reloaded).at(0).number);
            const cos::SharedObject content =
                cos::resolve_object(reloaded, *cos::dict_get(*page->as_dict(), "Contents"));
            // In the second case /Info and the page's /Contents both name object 4. Had the save
            // written an information dictionary over that object, the page would have lost its
            // stream.
            EXPECT_NE(content->as_stream(), nullptr);
        }
    }
}

TEST(SaveSession, FailuresNameTheirCause) {
    Saved saved(text_pages(2), "a.pdf");
    // The bytes are a readable PDF, but the session has 2 pages and they have 3. The check refuses
    // them on the page count alone.
    const auto other_count = verify_reopen(saved.engine, saved.id, shared(text_pages(3)));
    ASSERT_FALSE(other_count.has_value());
    EXPECT_EQ(other_count.error().message(),
              "the edited document could not be reopened: the file is not a readable PDF: the edit "
              "changed the page count from 2 to 3");
    const auto not_pdf = reload_from_bytes(saved.engine, saved.id, shared(std::string("junk")), {});
    ASSERT_FALSE(not_pdf.has_value());
    // Only the start is compared, which leaves the reader's own wording for unreadable bytes free
    // to change.
    EXPECT_TRUE(not_pdf.error().message().starts_with("the edited document could not be reopened"));
    EXPECT_EQ(save_incremental(saved.engine, 77).error().message(), "no such document");

    // Makes the session view-only by hand: no document to edit, and a reason for it. This comes
    // last because the session can't be edited or rewritten afterwards.
    saved.session().document.reset();
    saved.session().edit_error = "damaged";
    const auto view_only = save_rewritten(saved.engine, saved.id);
    ASSERT_FALSE(view_only.has_value());
    EXPECT_EQ(view_only.error().message(), "this document can't be edited: damaged");
    // A view-only session saves the bytes it shows.
    EXPECT_EQ(*save_incremental(saved.engine, saved.id), saved.session().file_bytes);
}

TEST(SaveSession, RevisionsOpenAsDocumentsOfTheirOwn) {
    // The doubled ending shows that the whole of it is dropped before the revision is added:
    // "a.pdf.pdf" gives "a (revision 1).pdf".
    Saved saved(text_pages(1), "a.pdf.pdf");
    const cos::SharedBytes first = saved.session().saved_bytes;
    saved.edit_and_save("one");
    saved.edit_and_save("two");
    // Revisions count from 1 and this file has 3, so 0 and 4 are the nearest numbers outside the
    // range on either side.
    for (std::uint64_t revision : {0u, 4u}) {
        const auto refused = open_revision_document(saved.engine, saved.id, revision);
        ASSERT_FALSE(refused.has_value());
        EXPECT_EQ(refused.error(), "the document has 3 revision(s)");
    }
    const auto opened = open_revision_document(saved.engine, saved.id, 1);
    ASSERT_TRUE(opened.has_value()) << opened.error();
    const Session* revision = find_session(saved.engine, *opened);
    ASSERT_NE(revision, nullptr);
    EXPECT_EQ(revision->file_name, "a (revision 1).pdf");
    EXPECT_EQ(*revision->file_bytes, *first);
    EXPECT_EQ(revision->structure.inspected.title, std::nullopt);
    // Revision 2 is the file as it stood after the first save, so it carries the title "one" and
    // not the later "two".
    const auto second = open_revision_document(saved.engine, saved.id, 2);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(find_session(saved.engine, *second)->structure.inspected.title,
              std::optional<std::string>("one"));
    EXPECT_EQ(open_revision_document(saved.engine, 99, 1).error(), "no such document");
}

TEST(SaveSession, SavedPrefixesAreCutFromTheSavedFileAndNamedByItsStem) {
    Saved saved(text_pages(1), "b.pdf");
    const cos::SharedBytes first = saved.session().saved_bytes;
    const cos::SharedBytes second = saved.edit_and_save("two");
    const std::vector<std::uint64_t> ends = saved_revision_ends(saved.session());
    ASSERT_EQ(ends.size(), 2u);
    // An end is a byte offset from the start of the file, so the first one equals the size the
    // file had before the update was appended.
    EXPECT_EQ(ends[0], first->size());
    EXPECT_EQ(ends[1], second->size());
    const struct {
        std::uint64_t length;
        // The last length, 2 to the 40th, lies far past the end of the file and yields the whole
        // of it, not an error.
        const cos::SharedBytes& expected;
    } cases[] = {{ends[0], first}, {ends[1], second}, {std::uint64_t{1} << 40, second}};
    for (const auto& c : cases) {
        const auto opened = open_saved_prefix(saved.engine, saved.id, c.length, "cut.pdf");
        ASSERT_TRUE(opened.has_value()) << opened.error().message();
        EXPECT_EQ(*find_session(saved.engine, *opened)->file_bytes, *c.expected) << c.length;
    }
    EXPECT_FALSE(open_saved_prefix(saved.engine, 99, 10, "x.pdf").has_value());
    // Too short to be a PDF: the opening's own error.
    EXPECT_FALSE(open_saved_prefix(saved.engine, saved.id, 5, "x.pdf").has_value());
    // The ".pdf" endings go first, then the ".PDF" ones, with no way back: "a.PDF.pdf" loses both
    // and gives "a", while "a.pdf.PDF" loses only its last ending and keeps ".pdf".
    const std::pair<const char*, const char*> stems[] = {
        {"a.pdf", "a"}, {"a.pdf.pdf", "a"}, {"a.PDF.pdf", "a"}, {"a.pdf.PDF", "a.pdf"}, {"a", "a"}};
    for (const auto& [name, stem] : stems) EXPECT_EQ(snapshot_stem(name), stem) << name;
}

TEST(SaveSession, SigningReloadEmptiesTheHistory) {
    Saved saved(text_pages(1), "a.pdf");
    const cos::SharedBytes bytes = saved.edit_and_save("x");
    // With the edit saved before it, this gives the history something to undo on both sides of a
    // save, so the empty history below is the work of the reload.
    ASSERT_TRUE(apply_to_document(saved.engine, saved.id, save_set_title("y")));
    const auto signed_bytes = save_incremental(saved.engine, saved.id);
    ASSERT_TRUE(reload_after_signing(saved.engine, saved.id, *signed_bytes, std::nullopt));
    EXPECT_EQ(undo_edit(saved.engine, saved.id).error().message(), "nothing to undo");
    EXPECT_FALSE(saved.session().dirty);
}

TEST(SaveSession, ChangedFileReplacesTheSessionUnderItsId) {
    Saved saved(text_pages(1), "a.pdf");
    ASSERT_TRUE(apply_to_document(saved.engine, saved.id, save_set_title("local")));
    const std::uint64_t count = saved.session().edit_count;
    ASSERT_TRUE(reload_changed_file(saved.engine, saved.id, shared(text_pages(4))));
    // The new session takes the place of the old one under its id; it is not added beside it.
    ASSERT_EQ(saved.engine.sessions.size(), 1u);
    Session& reloaded = saved.session();
    EXPECT_EQ(reloaded.structure.inspected.pages.size(), 4u);
    EXPECT_FALSE(reloaded.dirty);
    EXPECT_TRUE(reloaded.undo.empty());
    // The count goes on from the replaced session and doesn't restart, so a value remembered from
    // before the reload can't match the new content.
    EXPECT_EQ(reloaded.edit_count, count + 1);
    EXPECT_EQ(reloaded.recovery_count, count + 1);
    EXPECT_EQ(reloaded.file_name, "a.pdf");

    // Reading parameters belong to the view and not to the file, so they outlive the replacement,
    // unlike the edits and the undo history.
    const render::ReadingParams night{{255, 255, 255}, {0, 0, 0}, false, true};
    ASSERT_TRUE(set_reading_params(saved.engine, saved.id, night));
    ASSERT_TRUE(reload_changed_file(saved.engine, saved.id, shared(text_pages(2))));
    EXPECT_EQ(saved.session().render_options.reading_params, night) << "kept across the reload";

    const auto closed = reload_changed_file(saved.engine, 55, shared(text_pages(1)));
    ASSERT_FALSE(closed.has_value());
    EXPECT_EQ(closed.error().message(), "the file is not a readable PDF: the document is not open");
}

// The reload in its steps: the open leaves the session alone, and a session
// closed before the new one is put in gets nothing.
TEST(SaveSession, ChangedFileInStepsReplacesTheSessionOnlyWhenAdopted) {
    Saved saved(text_pages(1), "a.pdf");
    // What is prepared here holds no tie to the session's content, so the same value serves for
    // three opens below, one of which fails.
    auto open = prepare_changed_file(saved.engine, saved.id);
    ASSERT_TRUE(open);
    EXPECT_EQ(open->file_name, "a.pdf");
    auto fresh = open_changed_file(*open, shared(text_pages(3)), SignatureRecheck::InCall);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(saved.session().structure.inspected.pages.size(), 1u);
    // Read just before the new session is put in place, since the count continues from the session
    // that is replaced at that moment.
    const std::uint64_t count = saved.session().edit_count;
    const auto replaced = adopt_changed_file(saved.engine, saved.id, std::move(*fresh));
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->structure.inspected.pages.size(), 1u) << "given back to be freed";
    EXPECT_EQ(saved.session().structure.inspected.pages.size(), 3u);
    EXPECT_EQ(saved.session().id, saved.id);
    EXPECT_EQ(saved.session().edit_count, count + 1);

    EXPECT_FALSE(open_changed_file(*open, shared(cos::Bytes{'x'}), SignatureRecheck::InCall));
    // The earlier session was moved out of `fresh`, so it must be assigned again before it can be
    // adopted.
    fresh = open_changed_file(*open, shared(text_pages(2)), SignatureRecheck::InCall);
    ASSERT_TRUE(fresh);
    ASSERT_TRUE(close_session(saved.engine, saved.id));
    const auto closed = adopt_changed_file(saved.engine, saved.id, std::move(*fresh));
    ASSERT_FALSE(closed.has_value());
    EXPECT_EQ(closed.error().message(), "the file is not a readable PDF: the document is not open");
    // The refused adoption did not bring the closed document back under its old id.
    EXPECT_TRUE(saved.engine.sessions.empty());
    EXPECT_EQ(prepare_changed_file(saved.engine, saved.id).error().message(),
              "the file is not a readable PDF: the document is not open");
}

}  // namespace
}  // namespace ts::engine
