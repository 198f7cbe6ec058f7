/*
 * Builds small PDFs in memory, opens each in an engine of its own and checks that the pages shown,
 * the pages the object layer lists and the pages read back from a save agree. tree_file and
 * packed_tree_file turn object bodies into whole files, loose or packed in an object stream. Edits
 * go through apply_to_document, or through cos::set_object where a test changes an object that no
 * page uses. Saved or altered bytes end in verify_reopen, which compares them with the session and
 * so has to run while the engine still holds the edit.
 */
#include "engine/page_list.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "cos/page_tree.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "engine/edit_history.hpp"
#include "engine/save_session.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "inspect/structure_inspection.hpp"

namespace ts::engine {
namespace {

using testing::open_in;

// A file whose catalog is object 1 and whose page tree root is object 2,
// with the given other objects; pages have a box of their own unless the
// body says otherwise.
cos::SharedBytes tree_file(const std::vector<std::pair<std::uint32_t, std::string>>& objects) {
    // The caller supplies object 2 among the bodies and leaves number 1 to the catalog written
    // here.
    cos::testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    // Ends one past the highest number given, and that number goes to the information dictionary.
    // Objects 2, 3 and 4 give 5, so the dictionary is object 5 and /Size is 6. A reference to a
    // higher number stays undefined, which the test of the missing page tree relies on.
    std::uint32_t size = 2;
    for (const auto& [number, body] : objects) {
        pdf.object(number, body);
        size = std::max(size, number + 1);
    }
    pdf.object(size, "<< /Title (Tree) >>");
    const std::uint64_t xref = pdf.table(
        pdf.all_objects(), fmt::format("/Size {} /Root 1 0 R /Info {} 0 R", size + 1, size));
    pdf.startxref(xref);
    return pdf.bytes();
}

// The box is the page's own, so its size does not depend on what the parent node holds. The parent
// has to be the node whose /Kids names the page.
std::string list_page(std::uint32_t parent) {
    return fmt::format("<< /Type /Page /Parent {} 0 R /MediaBox [0 0 200 100] >>", parent);
}

// Keeps order and duplicates as cos::collect_pages gives them: a page named twice in /Kids appears
// twice, as in 3, 3, 4.
std::vector<std::uint32_t> listed_numbers(const cos::Document& document) {
    std::vector<std::uint32_t> numbers;
    for (const cos::PageEntry& entry : cos::collect_pages(document))
        numbers.push_back(entry.number);
    return numbers;
}

// Takes the same form as listed_numbers but reads the summary held in the session, so the two
// vectors can be compared element by element.
std::vector<std::uint32_t> shown_numbers(const Session& session) {
    std::vector<std::uint32_t> numbers;
    for (const inspect::SummaryPage& shown : session.structure.inspected.pages)
        numbers.push_back(shown.object.number);
    return numbers;
}

// One file to build and the page numbers both lists must give for it. The objects go to tree_file,
// so they include node 2 but neither the catalog nor the information dictionary.
struct TreeShape {
    const char* label;
    std::vector<std::pair<std::uint32_t, std::string>> objects;
    std::vector<std::uint32_t> pages;  // the page objects shown, in order
};

// /Pages nodes 2 to depth + 1, one inside the other, the top one holding the
// box and resources its pages inherit; the deepest lists two pages.
TreeShape nested(const char* label, std::uint32_t depth) {
    TreeShape shape{label, {}, {}};
    // Depth 100 gives nodes 2 to 101 and pages 102 and 103. At depth 1, node 2 would be both root
    // and deepest node, with pages 3 and 4.
    const std::uint32_t deepest = depth + 1;
    const std::uint32_t first_page = depth + 2;
    for (std::uint32_t node = 2; node <= deepest; ++node) {
        // Only the root goes without /Parent and only the root has the box, so the two pages get
        // their size only if inheritance is followed through the whole chain.
        const std::string parent = node == 2 ? "" : fmt::format("/Parent {} 0 R ", node - 1);
        const std::string own = node == 2 ? "/MediaBox [0 0 200 100] /Resources << >> " : "";
        // Each node holds the next one, except the deepest, which holds the pages. /Count is 2
        // throughout because it counts the leaf pages below a node, not its direct kids.
        const std::string kids = node == deepest
                                     ? fmt::format("{} 0 R {} 0 R", first_page, first_page + 1)
                                     : fmt::format("{} 0 R", node + 1);
        shape.objects.emplace_back(
            node, fmt::format("<< /Type /Pages {}{}/Kids [{}] /Count 2 >>", parent, own, kids));
    }
    for (std::uint32_t page = first_page; page < first_page + 2; ++page) {
        shape.objects.emplace_back(page, fmt::format("<< /Type /Page /Parent {} 0 R >>", deepest));
        shape.pages.push_back(page);
    }
    return shape;
}

// Page trees the two readers once listed differently, or that a wrong
// /Count made unreadable: every reader now shows the same pages, and an
// edit of the last page turns that page.
TEST(OnePageList, ShownPagesAreThePagesEditsName) {
    // The expected numbers follow /Kids and not /Count: a root /Count of 2 over three kids still
    // gives 3, 4, 6. The order is that of a depth-first walk, so node 5 named before and after
    // page 4 gives 3, 4, 3.
    const std::vector<TreeShape> shapes = {
        {"page repeated in /Kids",
         {{2, "<< /Type /Pages /Kids [3 0 R 3 0 R 4 0 R] /Count 3 >>"},
          {3, list_page(2)},
          {4, list_page(2)}},
         {3, 3, 4}},
        {"node inherited twice through a repeated kid",
         {{2, "<< /Type /Pages /Kids [5 0 R 4 0 R 5 0 R] /Count 3 /Rotate 0 >>"},
          {5, "<< /Type /Pages /Parent 2 0 R /Kids [3 0 R] /Count 1 /MediaBox [0 0 300 300] >>"},
          {3, "<< /Type /Page /Parent 5 0 R >>"},
          {4, list_page(2)}},
         {3, 4, 3}},
        {"root /Count 2 over one kid",
         {{2, "<< /Type /Pages /Kids [3 0 R] /Count 2 >>"}, {3, list_page(2)}},
         {3}},
        {"root /Count 0 over two kids",
         {{2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 0 >>"},
          {3, list_page(2)},
          {4, list_page(2)}},
         {3, 4}},
        {"root /Count 2147483647 over two kids",
         {{2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2147483647 >>"},
          {3, list_page(2)},
          {4, list_page(2)}},
         {3, 4}},
        {"negative root /Count",
         {{2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count -4 >>"},
          {3, list_page(2)},
          {4, list_page(2)}},
         {3, 4}},
        {"root /Count below the pages there are",
         {{2, "<< /Type /Pages /Kids [3 0 R 4 0 R 6 0 R] /Count 2 >>"},
          {3, list_page(2)},
          {4, list_page(2)},
          {6, list_page(2)}},
         {3, 4, 6}},
        {"inner /Count that skips a page",
         {{2, "<< /Type /Pages /Kids [5 0 R 6 0 R] /Count 7 >>"},
          {5, "<< /Type /Pages /Parent 2 0 R /Kids [3 0 R 4 0 R] /Count 1 >>"},
          {3, list_page(5)},
          {4, list_page(5)},
          {6, list_page(2)}},
         {3, 4, 6}},
        {"root and inner /Count that both skip a page",
         {{2, "<< /Type /Pages /Kids [5 0 R 6 0 R] /Count 2 >>"},
          {5, "<< /Type /Pages /Parent 2 0 R /Kids [3 0 R 4 0 R] /Count 1 >>"},
          {3, list_page(5)},
          {4, list_page(5)},
          {6, list_page(2)}},
         {3, 4, 6}},
        nested("nested 100 deep", 100),
        nested("nested 1,000 deep", 1'000),
    };
    for (const TreeShape& shape : shapes) {
        SCOPED_TRACE(shape.label);
        // A new engine for each shape keeps the session and edit of one file away from the next.
        Engine engine;
        const cos::SharedBytes bytes = tree_file(shape.objects);
        const DocumentId id = open_in(engine, bytes);
        Session* session = find_session(engine, id);
        // These two asserts come first because the lines below dereference the session and its
        // document. The document is empty when the file opened view-only, and edit_error then
        // holds the reason to print.
        ASSERT_NE(session, nullptr);
        ASSERT_TRUE(session->document.has_value()) << session->edit_error.value_or("");
        EXPECT_EQ(shown_numbers(*session), shape.pages);
        EXPECT_EQ(listed_numbers(*session->document), shape.pages);
        // Opens the raw bytes once more, apart from the session, with the expected page count
        // passed in.
        EXPECT_TRUE(inspect::open_pdf_guarded(bytes, std::nullopt, shape.pages.size()));

        // Edits take zero-based indexes: the list 3, 3, 4 gives 2. No shape has an empty list, so
        // the unsigned subtraction cannot wrap.
        const std::uint64_t last = shape.pages.size() - 1;
        ASSERT_TRUE(apply_to_document(engine, id, edits::RotatePages{{last}, 90}));
        // The turn has to arrive on both sides, in the summary that is shown and in the page
        // dictionary the object layer holds; either one alone would leave the two lists describing
        // different pages.
        EXPECT_EQ(session->structure.inspected.pages[last].rotation, 90);
        EXPECT_EQ(cos::page_rotation(cos::collect_pages(*session->document)[last].dict,
                                     *session->document),
                  90);
        // Both kinds of save run on the same edited session, so the first one has to leave it fit
        // for the second.
        for (auto save : {save_incremental, save_rewritten}) {
            auto saved = save(engine, id);
            ASSERT_TRUE(saved.has_value()) << saved.error().message();
            EXPECT_TRUE(verify_reopen(engine, id, *saved));
            EXPECT_TRUE(inspect::open_pdf_guarded(*saved, std::nullopt, shape.pages.size()));
        }
    }
}

// A file whose page tree lives in an object stream (object 10) that a
// cross-reference stream (object 11) lists; the catalog is object 1, loose.
// With `xref_listed_packed`, the cross-reference stream's own row claims it
// is object 3 of the object stream, which holds no such object.
cos::SharedBytes packed_tree_file(const std::vector<std::pair<std::uint32_t, std::string>>& packed,
                                  bool xref_listed_packed) {
    // The packed numbers must avoid 0, 1, 10 and 11, whose rows in the table below are taken, and
    // stay below the fixed /Size of 12.
    cos::testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string offsets, bodies;
    // The stream starts with pairs of object number and offset, each offset counted from the first
    // body. In the flat tree the root body is 47 bytes plus a newline, so the pairs begin with 2 0
    // and 3 48. The offset must be read before the body is appended.
    for (const auto& [number, body] : packed) {
        offsets += fmt::format("{} {} ", number, bodies.size());
        bodies += body + "\n";
    }
    // /First is the length of the pairs, since the bodies follow them directly; the offsets are
    // relative to that position.
    pdf.stream(10, fmt::format("/Type /ObjStm /N {} /First {}", packed.size(), offsets.size()),
               offsets + bodies);
    // A map keeps the rows sorted by object number whatever order the packed objects come in. Row
    // 0 is the head of the free list, with generation 65535.
    std::map<std::uint32_t, cos::XrefEntry> rows{{0, cos::XrefEntry::free(65535)},
                                                 {1, pdf.in_use({1}).front().second},
                                                 {10, pdf.in_use({10}).front().second}};
    // A compressed row holds the stream's number and the position inside it, not the object's own
    // number: in the nested tree, object 6 is at position 3.
    for (std::uint32_t k = 0; k < packed.size(); ++k)
        rows[packed[k].first] = cos::XrefEntry::compressed(10, k);
    // Taken before the cross-reference stream is written, because both its own row and startxref
    // have to give the offset at which it begins.
    const std::uint64_t xref = pdf.size();
    // The position packed.size() is one past the last: with the five objects of the nested tree it
    // is 5, where the stream holds 0 to 4. The stream can still be found, as startxref gives its
    // offset.
    rows[11] = xref_listed_packed
                   ? cos::XrefEntry::compressed(10, static_cast<std::uint32_t>(packed.size()))
                   : cos::XrefEntry::in_use(xref, 0);
    pdf.xref_stream(11, cos::testing::Entries(rows.begin(), rows.end()), "/Size 12 /Root 1 0 R");
    pdf.startxref(xref);
    return pdf.bytes();
}

// Page trees inside compressed objects: the session, the edits' page list and
// MuPDF see the same pages.
TEST(OnePageList, PageTreesInsideObjectStreams) {
    const std::vector<std::pair<std::uint32_t, std::string>> flat = {
        {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>"},
        {3, list_page(2)},
        {4, list_page(2)}};
    // The packed order 2, 5, 3, 6, 4 differs from numeric order, and the page order comes from the
    // tree alone: node 5 gives 3 and 6, then the root gives 4.
    const std::vector<std::pair<std::uint32_t, std::string>> nested = {
        {2, "<< /Type /Pages /Kids [5 0 R 4 0 R] /Count 3 >>"},
        {5, "<< /Type /Pages /Parent 2 0 R /Kids [3 0 R 6 0 R] /Count 2 >>"},
        {3, list_page(5)},
        {6, list_page(5)},
        {4, list_page(2)}};
    struct Case {
        const char* label;
        cos::SharedBytes bytes;
        std::vector<std::uint32_t> pages;
    };
    const std::vector<Case> cases = {
        {"flat tree packed", packed_tree_file(flat, false), {3, 4}},
        {"nested tree packed", packed_tree_file(nested, false), {3, 6, 4}},
        {"cross-reference stream listed as packed", packed_tree_file(nested, true), {3, 6, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Engine engine;
        const DocumentId id = open_in(engine, c.bytes);
        Session* session = find_session(engine, id);
        ASSERT_NE(session, nullptr);
        ASSERT_TRUE(session->document.has_value()) << session->edit_error.value_or("");
        EXPECT_EQ(shown_numbers(*session), c.pages);
        EXPECT_EQ(listed_numbers(*session->document), c.pages);
        EXPECT_TRUE(inspect::open_pdf_guarded(c.bytes, std::nullopt, c.pages.size()));
        // Turning the last page shows that an object read out of the object stream can also be
        // edited. The result is checked on the shown side.
        const std::uint64_t last = c.pages.size() - 1;
        ASSERT_TRUE(apply_to_document(engine, id, edits::RotatePages{{last}, 90}));
        EXPECT_EQ(session->structure.inspected.pages[last].rotation, 90);
    }
}

// When the readers list different pages, or the same pages in another
// order, no edit may name a page: the document opens view-only and says why.
TEST(OnePageList, ReadersThatDisagreeOpenViewOnly) {
    struct Case {
        const char* label;
        std::vector<std::pair<std::uint32_t, std::string>> objects;
        const char* reason;
    };
    // page_list_mismatch compares counts first, then object numbers, then box and turn, and
    // reports the first difference. In the last case the object layer goes into object 5 and lists
    // 3 and 6, while 5 and 6 are shown: both counts are 2, so the numbers decide, and the reason
    // names page 1.
    const std::vector<Case> cases = {
        {"a kid the renderer shows as a page and the object layer passes over",
         {{2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>"},
          {3, list_page(2)},
          {4, "<< /Type /Thumb /Parent 2 0 R /MediaBox [0 0 200 100] >>"}},
         "its page tree holds 1 page where 2 are shown, so saving could lose pages"},
        {"a box number past 32 bits, which the renderer wraps",
         {{2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>"},
          {3, list_page(2)},
          {4,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100000000000000000000000000000] >>"}},
         "its page 2 is shown with another box or turn than its page object holds, so saving "
         "could change how it is shown"},
        {"a page the renderer cannot parse and the object layer recovers",
         {{2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
          {3, "<< /Type /Page /Parent 2 : R /MediaBox [0 0 200 100] >>"}},
         "its page 1 is shown with another box or turn than its page object holds, so saving "
         "could change how it is shown"},
        {"a kid the renderer shows as a page and the object layer reads as a node",
         {{2, "<< /Type /Pages /Kids [5 0 R 6 0 R] /Count 2 >>"},
          {5, "<< /Parent 2 0 R /Kids [3 0 R] /MediaBox [0 0 200 100] >>"},
          {3, list_page(5)},
          {6, list_page(2)}},
         "its page tree does not list page 1 as it is shown, so an edit could change the "
         "wrong page"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Engine engine;
        const DocumentId id = open_in(engine, tree_file(c.objects));
        Session* session = find_session(engine, id);
        // A disagreement does not stop the file from opening: the session exists, but without a
        // document to edit.
        ASSERT_NE(session, nullptr);
        EXPECT_FALSE(session->document.has_value());
        EXPECT_EQ(session->edit_error.value_or(""), c.reason);
        // The refusal covers the whole document. Page index 0 is turned down even where only page
        // 2 differs, and the message carries the same reason that the session recorded on opening.
        auto refused = apply_to_document(engine, id, edits::RotatePages{{0}, 90});
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().message(),
                  std::string("this document can't be edited: ") + c.reason);
    }
}

// The save check reads back what a save wrote: bytes that lost a page, a
// turn or a title, or an update without the edited object, are refused.
TEST(OnePageList, VerifyReopenComparesEveryPageAndTheEdits) {
    const std::vector<std::pair<std::uint32_t, std::string>> two_pages = {
        {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>"},
        {3, list_page(2)},
        {4, list_page(2)}};
    const cos::SharedBytes original = tree_file(two_pages);
    // This file differs from the original in page count but has the same title, Tree. Checked
    // after a title edit it would fail on the title too, so the expected text also shows that the
    // count is reported first.
    const cos::SharedBytes one_page =
        tree_file({{2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"}, {3, list_page(2)}});
    struct Case {
        const char* label;
        DocumentEdit edit;
        cos::SharedBytes written;  // none: the bytes the engine saves
        const char* failure;       // empty: verification passes
    };
    // The original bytes stand in for a save that lost its edit. For the turn, page index 1 has
    // rotation 90 in the session and 0 in the file, which is reported as page 2; for the title,
    // New meets Tree.
    const std::vector<Case> cases = {
        {"a turn saved", edits::RotatePages{{1}, 90}, nullptr, ""},
        {"a title saved", edits::SetInfo{"Title", "New"}, nullptr, ""},
        {"the old bytes lose the turn", edits::RotatePages{{1}, 90}, original,
         "the edited document could not be reopened: page 2 reads back with another rotation"},
        {"the old bytes lose the title", edits::SetInfo{"Title", "New"}, original,
         "the edited document could not be reopened: the document information entry Title "
         "reads back differently"},
        {"bytes with a page less", edits::SetInfo{"Title", "New"}, one_page,
         "the edited document could not be reopened: the file is not a readable PDF: the edit "
         "changed the page count from 2 to 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Engine engine;
        const DocumentId id = open_in(engine, original);
        ASSERT_TRUE(apply_to_document(engine, id, c.edit));
        // A null entry means that the engine's own save is checked; otherwise the bytes of the
        // case take its place.
        cos::SharedBytes written = c.written;
        if (!written) {
            auto saved = save_incremental(engine, id);
            ASSERT_TRUE(saved.has_value());
            written = *saved;
        }
        auto verified = verify_reopen(engine, id, written);
        // Success becomes an empty text, so one comparison covers both outcomes and a failure
        // prints its message.
        EXPECT_EQ(verified ? std::string() : verified.error().message(), c.failure);
    }
}

// Pages and information entries match here, so the failure can come only from comparing the
// objects that the session changed.
TEST(OnePageList, AnUpdateMissingAnEditedObjectIsRefused) {
    Engine engine;
    const cos::SharedBytes original = tree_file(
        {{2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"}, {3, list_page(2)}, {5, "<< /A 1 >>"}});
    const DocumentId id = open_in(engine, original);
    Session* session = find_session(engine, id);
    ASSERT_TRUE(session && session->document);
    // An object nothing shows: only the object check sees it lost.
    cos::Dictionary changed;
    cos::dict_set(changed, "A", cos::Object::integer(2));
    // Writes straight into the session's document under number 5, generation 0, replacing /A 1
    // with /A 2. apply_to_document is not involved, as no page edit would reach this object.
    cos::set_object(*session->document, 5, 0, cos::Object(std::move(changed)));
    // The bytes begin with the complete original, as an appended update would, but add only a
    // comment. Object 5 therefore still reads /A 1 against the session's /A 2.
    std::string appended = testing::text_of(original) + "\n% nothing else\n";
    auto verified = verify_reopen(engine, id, testing::shared(appended));
    ASSERT_FALSE(verified);
    EXPECT_EQ(verified.error().message(),
              "the edited document could not be reopened: an edited object reads back without its "
              "change");
}

// The writer writes a whole real as an integer, a tiny one as 0 and a huge
// one at the float bound: such an object reads back with its change.
TEST(OnePageList, RealsReadBackAsTheWriterWritesThem) {
    // 72.25 is the plain case that keeps its fraction. 1e-300 and 1e300 fit a double but lie
    // outside the range of a float, so they cannot come back as the same number.
    const struct {
        const char* label;
        double value;
    } cases[] = {{"whole", 72.0}, {"fraction", 72.25}, {"tiny", 1e-300}, {"huge", 1e300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Engine engine;
        const DocumentId id =
            open_in(engine, tree_file({{2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
                                       {3, list_page(2)},
                                       {5, "<< /A 1 >>"}}));
        Session* session = find_session(engine, id);
        ASSERT_TRUE(session && session->document);
        // The value is placed at three depths, in an array, in an inner dictionary and directly in
        // an entry, so that the tolerant number comparison has to hold below the top level as
        // well.
        cos::Dictionary inner;
        cos::dict_set(inner, "R", cos::Object::real(c.value));
        cos::Dictionary changed;
        cos::dict_set(changed, "Box", cos::Object(cos::Array{cos::Object::real(c.value)}));
        cos::dict_set(changed, "Inner", cos::Object(std::move(inner)));
        // Object 5 is a plain dictionary and not a stream, so /Length is an ordinary entry here:
        // reads_back_equal passes over ModDate alone and compares this one like the others.
        cos::dict_set(changed, "Length", cos::Object::real(c.value));
        cos::set_object(*session->document, 5, 0, cos::Object(std::move(changed)));
        auto saved = save_incremental(engine, id);
        ASSERT_TRUE(saved.has_value());
        // An exact comparison of doubles would refuse the tiny and the huge value. The check has
        // to accept what the writer makes of them, or a correct save would be reported as lost.
        auto verified = verify_reopen(engine, id, *saved);
        EXPECT_TRUE(verified) << verified.error().message();
    }
}

// A string of bytes outside printable ASCII (UTF-16 text with its mark) is
// written in hexadecimal, so it reads back as a hex string: still its change.
TEST(OnePageList, AStringWrittenInHexReadsBackWithItsChange) {
    Engine engine;
    const DocumentId id =
        open_in(engine, tree_file({{2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
                                   {3, list_page(2)},
                                   {5, "<< /A 1 >>"}}));
    Session* session = find_session(engine, id);
    ASSERT_TRUE(session && session->document);
    cos::Dictionary changed;
    cos::dict_set(changed, "T", cos::Object::string("\xFE\xFF\x00\x35\x20\xAC"));
    // No page and no information entry refers to object 5, so only the comparison of changed
    // objects can notice a string that reads back differently.
    cos::set_object(*session->document, 5, 0, cos::Object(std::move(changed)));
    auto saved = save_incremental(engine, id);
    ASSERT_TRUE(saved.has_value());
    auto verified = verify_reopen(engine, id, *saved);
    EXPECT_TRUE(verified) << verified.error().message();
}

// A file that needed repair is saved as a rewrite, which every reader reads
// alike; a sound file gets an update appended.
TEST(OnePageList, AFileThatNeededRepairIsSavedInFull) {
    const std::vector<std::pair<std::uint32_t, std::string>> objects = {
        {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"}, {3, list_page(2)}};
    const cos::SharedBytes sound = tree_file(objects);
    // Works on a copy, so the sound file stays as it was for the first round of the loop. The
    // search finds the catalog, which tree_file writes first, and so the inserted bytes shift the
    // objects behind it too.
    std::string text = testing::text_of(sound);
    // The table's offsets all point 7 bytes too early.
    text.insert(text.find("1 0 obj"), "%extra\n");
    const cos::SharedBytes damaged = testing::shared(text);
    // The flag paired with each file states two things at once: whether loading had to repair it,
    // and whether the save replaces the file instead of extending it.
    for (const auto& [bytes, rewritten] : {std::pair{sound, false}, std::pair{damaged, true}}) {
        Engine engine;
        const DocumentId id = open_in(engine, bytes);
        ASSERT_TRUE(find_session(engine, id)->document);
        EXPECT_EQ(find_session(engine, id)->document->repaired_on_load, rewritten);
        // A title edit leaves the page tree alone, so the kind of save depends on the state of the
        // file and not on what was edited.
        ASSERT_TRUE(apply_to_document(engine, id, edits::SetInfo{"Title", "Mended"}));
        auto saved = save_incremental(engine, id);
        ASSERT_TRUE(saved.has_value());
        const bool appended = std::equal(bytes->begin(), bytes->end(), (*saved)->begin());
        EXPECT_EQ(appended, !rewritten);
        EXPECT_TRUE(verify_reopen(engine, id, *saved));
    }
}

// A page tree whose kids are all missing, though its /Count lets the
// renderer show three pages: the pages are found by scanning the file, in
// file order, and the open says so.
TEST(OnePageList, AMissingPageTreeIsRebuiltFromThePagesInTheFile) {
    // tree_file numbers the information dictionary 6 here, so kids 9, 10 and 11 refer to nothing.
    // The three pages are in the file but no node names them.
    Engine engine;
    const DocumentId id =
        open_in(engine, tree_file({{2, "<< /Type /Pages /Kids [9 0 R 10 0 R 11 0 R] /Count 3 >>"},
                                   {5, list_page(2)},
                                   {3, list_page(2)},
                                   {4, list_page(2)}}));
    Session* session = find_session(engine, id);
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(session->document.has_value()) << session->edit_error.value_or("");
    // The order is that in which the bodies were written, 5, 3, 4, and not numeric order.
    EXPECT_EQ(listed_numbers(*session->document), (std::vector<std::uint32_t>{5, 3, 4}));
    EXPECT_EQ(shown_numbers(*session), listed_numbers(*session->document));
    const std::vector<std::string>& warnings = *session->document->warnings;
    // Looks for the exact text at any position, as the open may give other warnings as well.
    EXPECT_NE(std::find(warnings.begin(), warnings.end(),
                        "the page tree is missing; its 3 pages were found by scanning the file"),
              warnings.end());
    // Index 2 is the last page found, object 4: a rebuilt list has to accept edits like one read
    // from an intact tree.
    ASSERT_TRUE(apply_to_document(engine, id, edits::RotatePages{{2}, 90}));
    EXPECT_EQ(session->structure.inspected.pages[2].rotation, 90);
}

}  // namespace
}  // namespace ts::engine
