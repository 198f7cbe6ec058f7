/*
 * Exercises snapshots, revision ends, change recording, reopening and header checks on small PDFs
 * built in memory. Expected revision ends come from a plain text search, independent of the code
 * under test. qpdf supplies the encrypted and linearized inputs and also judges several saved
 * files. Edits are mostly made with touch, whose "Touched" key then shows whether a read saw the
 * changed object or the one in the file.
 */
#include "cos/snapshot.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

#include "cos/incremental_save.hpp"
#include "cos/open.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "cos/testing/save_oracle.hpp"

namespace ts::cos {
namespace {

using testing::open_pdf;
using testing::PdfBuilder;
using testing::text_of;
using testing::touch;

// Each change is made on its own copy, so a failed match can be put down to that one change.
TEST(Snapshot, MatchesCopiesUntilAnyChange) {
    Document document = open_pdf(*testing::simple_pdf(1).bytes());
    DocumentSnapshot snapshot = snapshot_state(document);
    EXPECT_TRUE(same_as_snapshot(snapshot, document));
    EXPECT_TRUE(same_as_snapshot(snapshot, copy_document(document)));
    EXPECT_TRUE(same_as_snapshot(snapshot, clone_document(document).document));

    // Storing an equal object is a change all the same.
    Document equal_change = copy_document(document);
    // The clone has the same content as object 3 but is a separate object, which is what the
    // comparison of entries looks at.
    set_object(equal_change, 3, 0, clone_object(*get_object(document, 3)));
    EXPECT_FALSE(same_as_snapshot(snapshot, equal_change));

    Document trailer_change = copy_document(document);
    dict_set(trailer_change.trailer, "Extra", Object::integer(1));
    EXPECT_FALSE(same_as_snapshot(snapshot, trailer_change));

    // A snapshot taken after a change matches only while that very object
    // stays stored.
    touch(document, 3);
    // The new snapshot matches a copy because copying shares the stored object. The first
    // snapshot, taken before the touch, must stop matching.
    DocumentSnapshot changed = snapshot_state(document);
    EXPECT_TRUE(same_as_snapshot(changed, copy_document(document)));
    EXPECT_FALSE(same_as_snapshot(snapshot, document));
}

TEST(Snapshot, NeverMatchesAnotherDocument) {
    const Bytes file = *testing::simple_pdf(1).bytes();
    Document document = open_pdf(file);
    DocumentSnapshot snapshot = snapshot_state(document);
    // Re-read from the same bytes: equal in every field but the identity.
    EXPECT_FALSE(same_as_snapshot(snapshot, open_pdf(file)));

    // Documents made after the snapshotted one is gone may be allocated where
    // it lived; the snapshot still tells them apart.
    auto dropped = std::make_unique<Document>();
    DocumentSnapshot of_dropped = snapshot_state(*dropped);
    dropped.reset();
    // Repeated allocation makes it likely that some new document lands at the freed address, where
    // a comparison by address would match wrongly.
    for (int i = 0; i < 100; ++i) {
        auto fresh = std::make_unique<Document>();
        EXPECT_FALSE(same_as_snapshot(of_dropped, *fresh));
    }
}

// The file with a "%%EOF" line ending in `line_end`, then three incremental
// updates whose "%%EOF" lines end the same way.
Bytes with_updates(std::string_view line_end) {
    std::string file = text_of(*testing::simple_pdf(1).bytes());
    // Swaps the file's last byte, its single line end, for `line_end`. Nothing follows it, so no
    // offset in the file moves.
    file.replace(file.size() - 1, 1, line_end);
    for (std::uint32_t n : {1u, 2u, 3u}) {
        // Opening the text afresh each round makes the update append to the previous result, line
        // ending included. Three rounds on the original give four revisions.
        Document document = open_pdf(testing::bytes_of(file));
        touch(document, n);
        file = text_of(*save_update(document, {}));
        file.replace(file.size() - 1, 1, line_end);
    }
    return testing::bytes_of(file);
}

std::vector<std::uint64_t> positions_after(const std::string& text, const std::string& pattern) {
    std::vector<std::uint64_t> ends;
    // Searching on from one byte past the last match gives ascending positions, the order
    // revision_ends promises.
    for (std::size_t at = text.find(pattern); at != std::string::npos;
         at = text.find(pattern, at + 1)) {
        ends.push_back(at + pattern.size());
    }
    return ends;
}

// Covers a two-byte line end, which belongs to the revision, and a three-byte one, whose last byte
// does not.
TEST(RevisionEnds, EndsAfterEachEndOfFileLineAndAtMostTwoLineBreaks) {
    const Bytes crlf = with_updates("\r\n");
    auto ends = revision_ends(open_pdf(crlf));
    EXPECT_EQ(ends.size(), 4u);
    EXPECT_EQ(ends, positions_after(text_of(crlf), "%%EOF\r\n"));
    EXPECT_EQ(ends.back(), crlf.size());
    EXPECT_QPDF_ACCEPTS(crlf);

    // The pattern stops after "\r\n", so the expected ends leave out the extra "\n" that follows
    // it.
    const Bytes three = with_updates("\r\n\n");
    EXPECT_EQ(revision_ends(open_pdf(three)), positions_after(text_of(three), "%%EOF\r\n"));

    // Cutting at an end gives that revision, which opens on its own.
    Document second =
        open_pdf(Bytes(crlf.begin(), crlf.begin() + static_cast<std::ptrdiff_t>(ends[1])));
    // A file cut at the second end must report the first two ends and nothing more.
    EXPECT_EQ(revision_ends(second), std::vector<std::uint64_t>(ends.begin(), ends.begin() + 2));
}

// With bytes before the header, each section is found where it was read:
// from byte 0 here, and from the header in the file that counts from it.
TEST(RevisionEnds, BytesBeforeTheHeaderCountOnlyWhereTheFileCountsFromIt) {
    const std::string junk(300, 'j');
    for (bool from_header : {false, true}) {
        // In one case the builder starts with the junk, so its offsets count those 300 bytes. In
        // the other the junk is put in front afterwards, leaving offsets that are 300 short of the
        // real positions.
        PdfBuilder pdf(from_header ? "%PDF-1.7\n" : junk + "%PDF-1.7\n");
        testing::write_page_tree(pdf, 1);
        pdf.startxref(pdf.table(pdf.all_objects(), "/Size 5 /Root 1 0 R"));
        Document document = open_pdf(testing::bytes_of(from_header ? junk + pdf.str() : pdf.str()));
        // Makes sure the loader took the file the intended way; otherwise both rounds could
        // exercise the same branch.
        ASSERT_EQ(document.xref_sections->back().read_relative_to_header, from_header);
        touch(document, 3);
        const Bytes updated = *save_update(document, {});
        EXPECT_EQ(revision_ends(open_pdf(updated)), positions_after(text_of(updated), "%%EOF\n"))
            << from_header;
    }
}

TEST(RevisionEnds, ListOnlyGrows) {
    // A linearized file's first-page section leads back to an early "%%EOF".
    const Bytes linearized =
        testing::qpdf_transform(*testing::simple_pdf(3).bytes(), "--linearize");
    Document document = open_pdf(linearized);
    // Two sections but one end: the section that leads to the early marker must add nothing after
    // the later end has been listed.
    ASSERT_EQ(document.xref_sections->size(), 2u);
    EXPECT_EQ(revision_ends(document), std::vector<std::uint64_t>{linearized.size()});
    // A new document has no sections to search from.
    EXPECT_TRUE(revision_ends(new_document()).empty());
}

// Covers the four ways a number can differ: an altered value (3), a deletion (6), an addition, and
// an equal value under another generation (5).
TEST(RecordChanges, DescribesTheOtherDocumentAsChanges) {
    const Bytes file = *testing::simple_pdf(3).bytes();  // objects 1..9
    Document edited = open_pdf(file);
    touch(edited, 3);
    edited.changed_objects[6] = ChangedEntry::deleted(0);
    std::uint32_t added = add_object(edited, Object::string("new"));
    set_object(edited, 5, 4, clone_object(*get_object(edited, 5)));  // equal, other generation

    Document fresh = open_pdf(file);
    ASSERT_TRUE(record_changes_from(fresh, edited).has_value());
    EXPECT_EQ(changed_object_numbers(fresh), (std::vector<std::uint32_t>{3, 5, 6, added}));
    EXPECT_EQ(fresh.changed_objects.at(6).kind, ChangedEntry::Kind::Deleted);
    // The edited document stored its deletion with generation 0. The recorded one is worked out
    // from the fresh document's own generation instead, 0 plus 1.
    EXPECT_EQ(fresh.changed_objects.at(6).generation, 1);
    EXPECT_EQ(fresh.changed_objects.at(5).generation, 4);
    EXPECT_TRUE(objects_equal(*get_object(fresh, 3), *get_object(edited, 3)));

    // Its incremental save holds exactly those objects and reads as the
    // edited document.
    Bytes bytes = *save_update(fresh, {});
    // An incremental save keeps the original bytes in front, so what lies past the old size is the
    // update alone.
    const std::string appended = text_of(bytes).substr(file.size());
    // Objects 3, 5 and the added one are written out; the deleted 6 has no body.
    EXPECT_EQ(positions_after(appended, " obj\n").size(), 3u);
    testing::expect_same_content(edited, open_pdf(bytes));
    EXPECT_QPDF_ACCEPTS(bytes);
}

TEST(RecordChanges, IdenticalDocumentsRecordNothingButTheTrailer) {
    const Bytes file = *testing::simple_pdf(1).bytes();
    Document other = open_pdf(file);
    // The trailer is the one difference, so it must be carried over even though no object is
    // recorded.
    dict_set(other.trailer, "Custom", Object::integer(5));
    Document fresh = open_pdf(file);
    ASSERT_TRUE(record_changes_from(fresh, other).has_value());
    EXPECT_TRUE(fresh.changed_objects.empty());
    EXPECT_TRUE(dictionaries_equal(fresh.trailer, other.trailer));
}

TEST(RecordChanges, ALoadFailureLeavesTheDocumentUnchanged) {
    // Object 6 is listed at an offset where no object stands, and its header
    // appears nowhere in the file.
    PdfBuilder pdf;
    testing::write_page_tree(pdf, 1);
    auto entries = pdf.all_objects();
    // Both documents list 6 with the same generation, so neither shortcut applies and the
    // comparison has to load it, which fails.
    entries.emplace_back(6, XrefEntry::in_use(3, 0));
    pdf.startxref(pdf.table(entries, "/Size 7 /Root 1 0 R"));
    Document other = open_pdf(*pdf.bytes());
    Document fresh = open_pdf(*pdf.bytes());
    Dictionary trailer_before = fresh.trailer;
    // Gives the other trailer a visible difference; without it, a trailer copied before the
    // failure would go unnoticed.
    dict_set(other.trailer, "Custom", Object::integer(5));
    auto result = record_changes_from(fresh, other);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), PdfError::missing_object(6));
    EXPECT_TRUE(fresh.changed_objects.empty());
    EXPECT_TRUE(dictionaries_equal(fresh.trailer, trailer_before));
}

TEST(OriginalObjects, ReadTheFileIgnoringChanges) {
    Document document = open_pdf(*testing::simple_pdf(1).bytes());
    touch(document, 3);
    // The numbers are given out of order to show that the walk keeps the caller's order.
    OriginalObjectsWalk walk = original_objects_walk(document, {3, 1});
    EXPECT_EQ(walk.numbers, (std::vector<std::uint32_t>{3, 1}));
    // The walk's copy must read the file's object 3, while the document itself still shows its
    // change afterwards.
    EXPECT_FALSE(dict_contains(*get_object_trimming_cache(walk.copy, 3)->as_dict(), "Touched"));
    EXPECT_TRUE(dict_contains(*get_object(document, 3)->as_dict(), "Touched"));
}

TEST(Reopen, ReadsNewBytesWithTheSameProtection) {
    const Bytes plain = *testing::simple_pdf(1).bytes();
    Document unencrypted = open_pdf(plain);
    touch(unencrypted, 3);
    const Bytes updated = *save_update(unencrypted, {});
    EXPECT_QPDF_ACCEPTS(updated);
    auto reopened = reopen_with_bytes(unencrypted, share_bytes(updated));
    ASSERT_TRUE(reopened.has_value());
    EXPECT_TRUE(dict_contains(*get_object(*reopened, 3)->as_dict(), "Touched"));

    Document encrypted =
        open_pdf(testing::qpdf_transform(plain, "--encrypt open full 256 --"), "open");
    touch(encrypted, 3);
    const Bytes encrypted_update = *save_update(encrypted, {});
    EXPECT_QPDF_ACCEPTS(encrypted_update, "open");
    // No password is passed, so success depends on the open document's handler being used again,
    // as the next checks confirm.
    auto again = reopen_with_bytes(encrypted, share_bytes(encrypted_update));
    ASSERT_TRUE(again.has_value()) << again.error().message();
    EXPECT_EQ(again->security, encrypted.security);
    EXPECT_TRUE(dict_contains(*get_object(*again, 3)->as_dict(), "Touched"));

    // Bytes protected differently need their own password.
    auto other = reopen_with_bytes(
        encrypted, share_bytes(testing::qpdf_transform(plain, "--encrypt open full 256 --")));
    ASSERT_FALSE(other.has_value());
    EXPECT_EQ(other.error().kind, PdfError::Kind::PasswordRequired);
}

// Runs plain and encrypted, since the earlier revision must also open without its password being
// given again.
TEST(Reopen, AFilePrefixIsThatRevisionReadInPlace) {
    for (const bool encrypt : {false, true}) {
        SCOPED_TRACE(encrypt ? "encrypted" : "plain");
        const Bytes plain = *testing::simple_pdf(1).bytes();
        const std::optional<std::string> password =
            encrypt ? std::optional<std::string>("open") : std::nullopt;
        Document first =
            open_pdf(encrypt ? testing::qpdf_transform(plain, "--encrypt open full 256 --") : plain,
                     password);
        touch(first, 3);
        const Document current = open_pdf(*save_update(first, {}), password);
        const std::vector<std::uint64_t> ends = revision_ends(current);
        ASSERT_EQ(ends.size(), 2u);

        auto earlier = reopen_file_prefix(current, ends[0]);
        ASSERT_TRUE(earlier.has_value()) << earlier.error().message();
        // The earlier revision holds the same shared bytes as the current one; just the span it
        // reads is shorter.
        EXPECT_EQ(earlier->file_bytes, current.file_bytes);
        EXPECT_EQ(document_file(*earlier).size(), ends[0]);
        EXPECT_EQ(earlier->security, current.security);
        EXPECT_FALSE(dict_contains(*get_object(*earlier, 3)->as_dict(), "Touched"));
        EXPECT_TRUE(dict_contains(*get_object(current, 3)->as_dict(), "Touched"));
        EXPECT_EQ(revision_ends(*earlier), std::vector<std::uint64_t>{ends[0]});
    }
}

TEST(Reopen, NothingPastAPrefixIsRead) {
    // The only revision lists object 4 at bytes written after its end.
    testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    testing::Entries entries = pdf.in_use({1, 2});
    // Offset 0 is a placeholder. The real offset isn't known until object 4 has been written after
    // the table.
    entries.emplace_back(4, XrefEntry::in_use(0, 0));
    pdf.startxref(pdf.table(entries, "/Size 5 /Root 1 0 R"));
    // Must be taken before object 4 is added, as it marks where the prefix ends.
    const std::uint64_t end = pdf.size();
    const std::uint64_t after_end = pdf.object(4, "(after the end)");
    std::string text = pdf.str();
    // The replacement is also 18 characters, ten digits padded with zeros and the unchanged rest,
    // so no later byte moves and the table's other offsets stay right.
    text.replace(text.find("0000000000 00000 n"), 18, fmt::format("{:010} 00000 n", after_end));

    const Document whole = open_pdf(Bytes(text.begin(), text.end()));
    // Shows that the entry works in the whole file, so the null below comes from the cut and not
    // from a bad offset.
    ASSERT_NE(get_object(whole, 4)->as_string(), nullptr);
    auto earlier = reopen_file_prefix(whole, end);
    ASSERT_TRUE(earlier.has_value()) << earlier.error().message();
    // An entry that points past the prefix reads as null, and the revision's other objects still
    // load.
    EXPECT_TRUE(get_object(*earlier, 4)->is_null());
    EXPECT_NE(get_object(*earlier, 1)->as_dict(), nullptr);
}

TEST(ObjectHeader, MatchesWhenTheEntryLeadsToItsObject) {
    // Object 7 is listed at object 3's offset; 10 and 11 lie in object
    // stream 20, 11 listed under the wrong index.
    PdfBuilder pdf;
    testing::write_page_tree(pdf, 1);
    // The first ten bytes, "10 0 11 3 ", place object 10 at 0 and object 11 at 3 in the data after
    // them, giving 42 and 43.
    pdf.stream(20, "/Type /ObjStm /N 2 /First 10", "10 0 11 3 42 43");
    auto entries = pdf.all_objects();
    entries.emplace_back(7, XrefEntry::in_use(pdf.offset_of(3), 0));
    entries.emplace_back(8, XrefEntry::free(1));
    entries.emplace_back(10, XrefEntry::compressed(20, 0));
    // Index 0 belongs to object 10, so the lookup for 11 finds the wrong number there.
    entries.emplace_back(11, XrefEntry::compressed(20, 0));
    std::sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.first < b.first; });
    // The cross-reference stream lists itself. It is written next, so its offset is the current
    // size, and as the highest number it can follow the sort.
    entries.emplace_back(21, XrefEntry::in_use(pdf.size(), 0));
    pdf.startxref(pdf.xref_stream(21, entries, "/Size 22 /Root 1 0 R"));
    Document document = open_pdf(*pdf.bytes());
    // Number 9 is not listed at all and 8 is free, and both pass; 20 is the object stream itself,
    // checked through its own header.
    const std::pair<std::uint32_t, bool> cases[] = {
        {3, true}, {7, false}, {8, true}, {9, true}, {10, true}, {11, false}, {20, true},
    };
    for (auto [number, matches] : cases)
        EXPECT_EQ(object_header_matches(document, number), matches) << number;
}

}  // namespace
}  // namespace ts::cos
