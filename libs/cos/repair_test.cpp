/*
 * Hands damaged PDF texts to open_text and checks the index, trailer and warnings of the document
 * that comes back. The repair is reached by opening the file, not by calling
 * rebuild_cross_reference, so these tests also cover the decision to repair. Inputs come from
 * PdfBuilder, which remembers object offsets, or from literals when the exact spelling matters.
 * Three tests put a limit on elapsed time, because a parse that runs to the end of the file for
 * each object would still give right answers, only far too slowly.
 */
#include "cos/repair.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include "cos/open.hpp"
#include "cos/page_tree.hpp"
#include "cos/testing/pdf_builder.hpp"

namespace ts::cos {
namespace {

using testing::open_text;
using testing::PdfBuilder;

// The repair's warning for `count` index entries. Tests compare it with the last warning, since an
// earlier one may tell why the repair began.
std::string rebuilt(std::size_t count) {
    return fmt::format("rebuilt cross-reference index from {} object headers", count);
}

TEST(Repair, MissingCrossReferenceDataIsRebuiltFromHeaders) {
    PdfBuilder pdf;
    // Two pages take six objects: catalog, page tree root and two per page. With one page the
    // numbers 1 to 4 are used, so the tests below start their own objects at 5 or higher.
    testing::write_page_tree(pdf, 2);
    pdf.raw("trailer\n<< /Size 7 /Root 1 0 R /Prev 1234 >>\n%%EOF\n");
    auto document = open_text(pdf.str());
    ASSERT_TRUE(document) << document.error().message();
    // The whole list is compared, so an extra warning fails too. The byte named is the file's size
    // because no startxref was found anywhere before the end.
    EXPECT_EQ(*document->warnings,
              (std::vector<std::string>{"cross-reference data unreadable (syntax error at byte " +
                                            std::to_string(pdf.size()) +
                                            ": no startxref); rebuilding from object headers",
                                        rebuilt(6)}));
    // Once the index is rebuilt there is no older section for /Prev to name, so it must not
    // survive from the old trailer.
    EXPECT_FALSE(dict_contains(document->trailer, "Prev"));
    EXPECT_TRUE(document->xref_sections->empty());
    for (std::uint32_t n = 1; n <= 6; ++n) {
        EXPECT_EQ(document_xref_entry(*document, n), XrefEntry::in_use(pdf.offset_of(n), 0)) << n;
    }
}

TEST(Repair, TheLastDefinitionOfANumberWins) {
    PdfBuilder pdf;
    testing::write_page_tree(pdf, 1);
    pdf.object(5, "(old)");
    // The last argument is the generation. Both value and generation must come from this later
    // definition, not a mix of the two.
    pdf.object(5, "(new)", 2);
    pdf.raw("trailer << /Root 1 0 R >>");
    auto document = open_text(pdf.str());
    ASSERT_TRUE(document);
    EXPECT_EQ(get_object(*document, 5)->as_string()->bytes, "new");
    EXPECT_EQ(object_generation(*document, 5), 2u);
}

TEST(Repair, WhichHeadersTheScanAccepts) {
    std::string file =
        "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
        "<< /A 1 >>2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj\n"  // after ">>"
        "x3 0 obj (after a letter) endobj\n"
        "4 0obj (no space before obj) endobj\n"
        "5 70000 obj (generation too large) endobj\n"
        "4294967296 0 obj (number too large) endobj\n"
        "6 0 % comment\nobj (comment) endobj\n"
        "0 0 obj (object 0 heads the free list) endobj\n";
    auto document = open_text(file);
    ASSERT_TRUE(document) << document.error().message();
    // Objects 1, 2, 5 and 6 are accepted. A header may follow a delimiter such as ">>" but not a
    // letter, needs space before "obj", and may hold a comment between its parts. 4294967296 is
    // 2^32, one more than a 32-bit object number can hold.
    EXPECT_EQ(document->warnings->back(), rebuilt(4));
    EXPECT_EQ(document_xref_entry(*document, 2), XrefEntry::in_use(file.find("2 0 obj"), 0));
    EXPECT_FALSE(document_xref_entry(*document, 3));
    EXPECT_FALSE(document_xref_entry(*document, 4));
    // 70000 is above 65535, the largest 16-bit generation. The object is kept with generation 0,
    // whereas a number that is too large drops the object.
    EXPECT_EQ(document_xref_entry(*document, 5), XrefEntry::in_use(file.find("5 70000"), 0));
    EXPECT_TRUE(document_xref_entry(*document, 6));
    EXPECT_FALSE(document_xref_entry(*document, 0));
    EXPECT_EQ(document->trailer.entries.size(), 1u);  // a new trailer with /Root only
    EXPECT_EQ(dict_get_ref(document->trailer, "Root"), (Reference{1, 0}));
}

// A page tree naming object 0 names nothing: the page is not listed, so no
// edit of it can write an object 0 into the saved file.
TEST(Repair, APageListedAsObjectZeroIsNoPage) {
    const std::string file =
        "%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
        "2 0 obj << /Type /Pages /Kids [3 0 R 0 0 R] /Count 2 >> endobj\n"
        "3 0 obj << /Type /Page /Parent 2 0 R >> endobj\n"
        "0 0 obj << /Type /Page /Parent 2 0 R >> endobj\n"
        "trailer << /Root 1 0 R >>\n";
    auto document = open_text(file);
    ASSERT_TRUE(document) << document.error().message();
    const std::vector<PageEntry> pages = collect_pages(*document);
    // One page is expected although /Count says 2, so the count in the file does not decide the
    // result.
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].number, 3u);
    EXPECT_TRUE(get_object(*document, 0)->is_null());
}

TEST(Repair, ObjectStreamsAddCompressedEntriesButHeadersWin) {
    PdfBuilder pdf;
    pdf.object(9, "(header wins)");
    const std::string objects[] = {"<< /Type /Catalog /Pages 2 0 R >>",
                                   "<< /Type /Pages /Kids [] /Count 0 >>", "(from the stream)",
                                   "(listed as object 0)"};
    const std::uint32_t numbers[] = {1, 2, 9, 0};
    std::string head, body;
    for (std::uint32_t i = 0; i < 4; ++i) {
        // Each pair is an object number and its offset from /First, so the offset is taken before
        // the object is appended. The head becomes "1 0 2 34 9 71 0 89 ", which makes /First 19.
        head += fmt::format("{} {} ", numbers[i], body.size());
        body += objects[i] + " ";
    }
    pdf.stream(10, fmt::format("/Type /ObjStm /N 4 /First {}", head.size()), head + body);
    auto document = open_text(pdf.str());
    ASSERT_TRUE(document) << document.error().message();
    // The count covers compressed entries too: objects 9 and 10 have headers, and 1 and 2 come
    // from the stream. The stream's copies of 9 and 0 add nothing.
    EXPECT_EQ(document->warnings->back(), rebuilt(4));
    // The arguments are the object stream's number and the position within it, counted from 0.
    EXPECT_EQ(document_xref_entry(*document, 1), XrefEntry::compressed(10, 0));
    EXPECT_EQ(document_xref_entry(*document, 2), XrefEntry::compressed(10, 1));
    // Stream 10 lies after object 9 in the file, so the header wins by its kind and not by coming
    // last.
    EXPECT_EQ(get_object(*document, 9)->as_string()->bytes, "header wins");
    EXPECT_FALSE(document_xref_entry(*document, 0));
    // No trailer: the lowest catalog (generation 0, from an object stream).
    EXPECT_EQ(dict_get_ref(document->trailer, "Root"), (Reference{1, 0}));
}

TEST(Repair, TheLastTrailerWhoseRootLoadsIsUsed) {
    PdfBuilder pdf;
    testing::write_page_tree(pdf, 1);
    // Chosen although two trailers follow it: one names a root that is not in the file and the
    // other is an array. Object 9 does not exist either, but only /Root decides.
    pdf.raw("trailer\n<< /Root 1 0 R /Info 9 0 R >>\n");
    pdf.raw("trailer\n<< /Root 77 0 R >>\n");  // does not load
    pdf.raw("trailer\n[1 2]\n");
    auto document = open_text(pdf.str());
    ASSERT_TRUE(document);
    EXPECT_TRUE(dict_contains(document->trailer, "Info"));
}

TEST(Repair, ADamagedCrossReferenceStreamStillGivesItsTrailer) {
    PdfBuilder pdf;
    testing::write_page_tree(pdf, 1);
    pdf.object(5, "<< /Title (kept) >>");
    std::uint64_t at =
        pdf.xref_stream(6, pdf.all_objects(), "/Size 7 /Root 1 0 R /Info 5 0 R /ID [<01> <02>]");
    // The header is "6 0 obj", so three bytes in lies just past "6 0" and no object can be read
    // there.
    pdf.raw(fmt::format("startxref\n{}\n%%EOF\n", at + 3));  // points into the stream's header
    auto document = open_text(pdf.str());
    ASSERT_TRUE(document) << document.error().message();
    EXPECT_EQ(document->warnings->back(), rebuilt(6));
    std::vector<std::string> keys;
    for (const auto& entry : document->trailer.entries) keys.push_back(entry.key);
    // Of the stream's dictionary only the trailer's keys are kept. Those describing the stream
    // itself, such as /Type and /W, must not reach the new trailer.
    EXPECT_EQ(keys, (std::vector<std::string>{"Size", "Root", "Info", "ID"}));
}

TEST(Repair, FailsWhenNothingIsFound) {
    auto nothing = open_text("%PDF-1.4\nno objects here\n");
    ASSERT_FALSE(nothing);
    EXPECT_EQ(nothing.error(), PdfError::syntax("no objects found", 0));

    // Two headers are found here, so the first check passes and the search for a catalog is what
    // fails.
    auto no_catalog = open_text("%PDF-1.4\n1 0 obj << /Type /Pages >> endobj\n2 0 obj 5 endobj\n");
    ASSERT_FALSE(no_catalog);
    EXPECT_EQ(no_catalog.error(), PdfError::syntax("no document catalog found", 0));
}

TEST(Repair, NestedTrailerStringsStayLinear) {
    // Every "trailer" starts a dictionary whose string holds the rest of the
    // file; parsing each occurrence to the end would take quadratic time.
    std::string file = "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n";
    // Twelve bytes repeated 200,000 times make 2.4 MB. Reading from each occurrence to the end
    // would cover about 240 GB.
    for (int i = 0; i < 200'000; ++i) file += "trailer<</A(";
    auto start = std::chrono::steady_clock::now();
    auto document = open_text(file);
    ASSERT_TRUE(document);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    // No string is ever closed, so no trailer can be complete, and the root has to come from the
    // catalog object.
    EXPECT_EQ(dict_get_ref(document->trailer, "Root"), (Reference{1, 0}));
}

// Damaged objects that never end: parsing each one to the end of the file
// would make opening and loading a file of them quadratic.
class UnendingObjects : public ::testing::TestWithParam<const char*> {};

TEST_P(UnendingObjects, OpenAndLoadStayLinear) {
    constexpr std::uint32_t kCount = 60'000;  // about 1 MB
    std::string file =
        "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
        "2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj\n";
    for (std::uint32_t n = 3; n < kCount + 3; ++n)
        file += fmt::format("{} 0 obj {}\n", n, GetParam());
    auto start = std::chrono::steady_clock::now();
    auto document = open_text(file);
    ASSERT_TRUE(document) << document.error().message();
    EXPECT_EQ(document->warnings->back(), rebuilt(kCount + 2));
    for (std::uint32_t n = 3; n < kCount + 3; ++n) {
        // A damaged object is indexed and counted, yet loading it reports a missing object and not
        // a syntax error.
        ASSERT_EQ(load_object(*document, n).error(), PdfError::missing_object(n));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
    EXPECT_TRUE(get_object(*document, 2)->as_dict());
}

INSTANTIATE_TEST_SUITE_P(Layouts, UnendingObjects,
                         ::testing::Values("<</A 1", "<</Length 99>> stream\nabc", "(abc"));

TEST(Repair, BoundedParsesKeepWhatLiesBetweenHeaders) {
    // A stream whose data holds a header-like line keeps all its data, and
    // an object after a damaged one still loads.
    PdfBuilder pdf;
    testing::write_page_tree(pdf, 1);
    // The data is 11 bytes, so /Length 99 is wrong and the end must be found by searching.
    // Stopping at "8 0 obj" would leave only "q".
    pdf.raw("7 0 obj\n<< /Length 99 >>\nstream\nq\n8 0 obj\nQ\nendstream\nendobj\n");
    pdf.raw("9 0 obj\n<< /A [1 2\n10 0 obj\n<< /B 5 >>\nendobj\n");
    auto document = open_text(pdf.str());
    ASSERT_TRUE(document) << document.error().message();
    const Stream* stream = get_object(*document, 7)->as_stream();
    ASSERT_TRUE(stream);
    const auto data = stream->raw_bytes();
    EXPECT_EQ(std::string(data.begin(), data.end()), "q\n8 0 obj\nQ");
    // Object 9 never closes its array, so it fails alone. Object 10 must not be swallowed as part
    // of it.
    EXPECT_FALSE(load_object(*document, 9));
    EXPECT_EQ(dict_get_int(*get_object(*document, 10)->as_dict(), "B"), 5);
}

TEST(Repair, StreamsWithoutTheirEndsEachCostTheirOwnBytes) {
    // 20,000 streams with a wrong /Length, no "endstream" and no "endobj"
    // of their own: each is its data up to the next header, found without
    // reading on to the one "endobj" at the end of the file.
    constexpr std::uint32_t kStreams = 20'000;
    PdfBuilder pdf;
    testing::write_page_tree(pdf, 1);
    Entries entries = pdf.all_objects();
    for (std::uint32_t i = 0; i < kStreams; ++i) {
        // The offset must be taken before the text is written. These objects go in as raw text, so
        // their entries are added to the table by hand.
        entries.emplace_back(100 + i, XrefEntry::in_use(pdf.size(), 0));
        pdf.raw(std::to_string(100 + i) + " 0 obj\n<< /Length 1 >>\nstream\nq Q\n");
    }
    pdf.raw("endobj\n");
    pdf.startxref(pdf.table(entries, "/Size 20100 /Root 1 0 R"));
    auto document = open_text(pdf.str());
    ASSERT_TRUE(document) << document.error().message();
    // The clock starts after opening, so only the loading of the streams is measured.
    const auto started = std::chrono::steady_clock::now();
    for (std::uint32_t i = 0; i < kStreams; ++i) {
        const Stream* stream = get_object(*document, 100 + i)->as_stream();
        ASSERT_TRUE(stream) << i;
        const auto data = stream->raw_bytes();
        ASSERT_EQ(std::string(data.begin(), data.end()), "q Q") << i;
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
}

}  // namespace
}  // namespace ts::cos
