/*
 * Checks opening from end to end: small files are written with PdfBuilder, opened from memory, and
 * judged by their warnings, trailer and objects. Warnings serve as the trace of the path taken,
 * and a non-empty xref_sections shows that the file's own table was used and not a rebuilt one.
 * The parameterized tests pass a three-page file through qpdf in several layouts, then damage it
 * and compare page counts with qpdf's. The remaining tests cover the edges of header search,
 * catalog check and object numbering.
 */
#include "cos/open.hpp"

#include <gtest/gtest.h>

#include "cos/incremental_save.hpp"
#include "cos/page_tree.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "cos/testing/qpdf_tool.hpp"

namespace ts::cos {
namespace {

using testing::open_text;
using testing::PdfBuilder;

// A file with a classic table around a catalog given as text (object 1).
std::string with_catalog(std::string_view catalog, std::string_view root = "1 0 R") {
    PdfBuilder pdf;
    pdf.object(1, catalog);
    pdf.object(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    // The root text goes into the trailer as it is, so it can be a reference or a whole
    // dictionary. /Size 3 covers numbers 0 to 2.
    std::uint64_t at = pdf.table(pdf.all_objects(), fmt::format("/Size 3 /Root {}", root));
    pdf.startxref(at);
    return pdf.str();
}

// Has to match the text in load_document character for character.
const std::string kRepairWarning =
    "cross-reference data does not lead to a valid catalog; rebuilding from object headers";

TEST(Open, HeaderIsSearchedInTheFirst1024Bytes) {
    std::string body = testing::simple_pdf(1).str();
    // With 1019 spaces the marker ends exactly at byte 1024 and is still found. One more space
    // puts its last byte outside the window, and the file is then accepted for its " obj" text
    // alone.
    auto at_1019 = open_text(std::string(1019, ' ') + body);
    ASSERT_TRUE(at_1019) << at_1019.error().message();
    EXPECT_EQ(at_1019->header_offset, 1019u);
    EXPECT_EQ(at_1019->version, "1.7");

    auto at_1020 = open_text(std::string(1020, ' ') + body);
    ASSERT_TRUE(at_1020) << at_1020.error().message();
    EXPECT_EQ(at_1020->header_offset, 0u);
    EXPECT_EQ(at_1020->version, "1.4");
    // Looks at the first warning alone. Without a header offset the 1020 spaces are not allowed
    // for in the table's offsets, so others can follow.
    EXPECT_EQ(at_1020->warnings->front(), "the %PDF- header is missing; reading the file as PDF 1.4");
}

TEST(Open, VersionTakesThreeBytesTrimmed) {
    struct Case {
        std::string header;
        std::string version;
    };
    for (const Case& c : {Case{"%PDF-2.0\r", "2.0"}, Case{"%PDF-1.10\n", "1.1"},
                          Case{"%PDF- 1\n", "1"}}) {
        std::string body = testing::simple_pdf(1).str();
        // Swaps the first line for the header under test. The new line may differ in length and
        // shift the objects, but the version is settled before any offset is used.
        auto document = open_text(c.header + body.substr(body.find('\n') + 1));
        ASSERT_TRUE(document) << c.header;
        EXPECT_EQ(document->version, c.version);
    }
}

TEST(Open, BytesThatAreNoPdfAreRefused) {
    // The last file has " obj" starting right after the 4096 bytes that are searched, so it is
    // refused like plain text.
    for (std::string file : {std::string(), std::string("abc"), std::string(5000, 'x'),
                             std::string(4096, 'x') + " obj"}) {
        auto document = open_text(file);
        ASSERT_FALSE(document);
        EXPECT_EQ(document.error(), PdfError::not_pdf());
    }
}

TEST(Open, CatalogCheckDecidesOnRepair) {
    // A dictionary without /Type passes because it holds /Pages. The absence of warnings together
    // with kept sections shows that no repair ran.
    auto untyped = open_text(with_catalog("<< /Pages 2 0 R >>"));
    ASSERT_TRUE(untyped);
    EXPECT_TRUE(untyped->warnings->empty());
    EXPECT_FALSE(untyped->xref_sections->empty());

    // A direct catalog is taken as it is.
    auto direct =
        open_text(with_catalog("<< /Type /Pages /Kids [] >>", "<< /Type /Catalog /Pages 1 0 R >>"));
    ASSERT_TRUE(direct);
    EXPECT_TRUE(direct->warnings->empty());
    EXPECT_FALSE(direct->xref_sections->empty());

    // A /Root that is a page tree, or a catalog whose /Pages leads nowhere:
    // repair finds object 1.
    for (auto [catalog, root] : {std::pair{"<< /Type /Pages /Kids [] >>", "1 0 R"},
                                 std::pair{"<< /Type /Catalog /Pages 9 0 R >>", "1 0 R"}}) {
        auto document = open_text(with_catalog(catalog, root));
        ASSERT_TRUE(document) << catalog;
        // Stops the test before the two indexed reads below if warnings are missing.
        ASSERT_GE(document->warnings->size(), 2u);
        EXPECT_EQ((*document->warnings)[0], kRepairWarning);
        EXPECT_EQ((*document->warnings)[1], "rebuilt cross-reference index from 2 object headers");
        EXPECT_TRUE(document->xref_sections->empty());
    }
}

TEST(Open, MissingEncryptObjectOpensUnencrypted) {
    PdfBuilder pdf;
    testing::write_page_tree(pdf, 1);
    // No object 9 is written, so the /Encrypt reference leads nowhere.
    std::uint64_t at = pdf.table(pdf.all_objects(), "/Size 5 /Root 1 0 R /Encrypt 9 0 R");
    pdf.startxref(at);
    auto document = open_text(pdf.str());
    ASSERT_TRUE(document) << document.error().message();
    EXPECT_EQ(*document->warnings,
              std::vector<std::string>{"the trailer names an /Encrypt dictionary that does not "
                                       "exist; reading the file as unencrypted"});
    EXPECT_FALSE(document->security);
    // The key is gone from the trailer, so later readers of it do not take the document for an
    // encrypted one.
    EXPECT_FALSE(dict_contains(document->trailer, "Encrypt"));
    EXPECT_FALSE(document->xref_sections->empty());  // no repair
}

TEST(Open, NextNumberFollowsSizeAndTheIndex) {
    struct Case {
        std::string size;
        std::uint32_t next;
        std::vector<std::string> warnings;
    };
    // The page tree uses objects 1 to 4, so the index alone asks for 5. 12.5 is not integral and
    // -3 is below zero, so both count as 0 and give 5; 40 is larger and wins. 4294967296 does not
    // fit 32 bits and is held at 4294967295 with a warning.
    const Case cases[] = {
        {"/Size 12.5", 5, {}},
        {"/Size 40", 40, {}},
        {"/Size -3", 5, {}},
        {"/Size 4294967296", 4294967295u,
         {"exhausted trailer /Size; new objects use unused object numbers"}},
    };
    for (const Case& c : cases) {
        PdfBuilder pdf;
        testing::write_page_tree(pdf, 1);
        std::uint64_t at = pdf.table(pdf.all_objects(), c.size + " /Root 1 0 R");
        pdf.startxref(at);
        auto document = open_text(pdf.str());
        ASSERT_TRUE(document) << c.size;
        EXPECT_EQ(document->next_number, c.next) << c.size;
        EXPECT_EQ(*document->warnings, c.warnings) << c.size;
    }

    // An index listing 4294967295 drops that entry.
    PdfBuilder pdf;
    testing::write_page_tree(pdf, 1);
    auto entries = pdf.all_objects();
    // The catalog is object 1 here, so the entry is dropped and nothing has to move. The next
    // number is then 5, from the highest remaining number 4, since /Size 3 is smaller.
    entries.emplace_back(4294967295u, XrefEntry::in_use(9, 0));
    std::uint64_t at = pdf.table(entries, "/Size 3 /Root 1 0 R");
    pdf.startxref(at);
    auto document = open_text(pdf.str());
    ASSERT_TRUE(document);
    EXPECT_EQ(*document->warnings,
              std::vector<std::string>{"skipped exhausted xref object number 4294967295"});
    EXPECT_FALSE(document_xref_entry(*document, 4294967295u));
    EXPECT_EQ(document->next_number, 5u);
}

TEST(Open, ACatalogUnderNumber4294967295MovesToANumberOfItsOwn) {
    PdfBuilder pdf;
    testing::write_page_tree(pdf, 1);  // objects 1 to 4
    pdf.object(4294967295u, "<< /Type /Catalog /Pages 2 0 R /Lang (en) >>");
    // The catalog under the largest number is the one /Root names; the page tree's own catalog,
    // object 1, stays unused.
    std::uint64_t at =
        pdf.table(pdf.in_use({1, 2, 3, 4, 4294967295u}), "/Size 5 /Root 4294967295 0 R");
    pdf.startxref(at);
    auto document = open_text(pdf.str());
    ASSERT_TRUE(document) << document.error().message();
    EXPECT_EQ(*document->warnings,
              (std::vector<std::string>{"skipped exhausted xref object number 4294967295",
                                        "the catalog moved from object 4294967295 to 5"}));
    // Once the entry is dropped, 4 is the highest number and /Size is 5, so the moved catalog
    // becomes object 5.
    EXPECT_EQ(trailer_root_ref(document->trailer), (Reference{5, 0}));
    // Nothing read under the dropped number is left to resolve.
    EXPECT_TRUE(get_object(*document, 4294967295u)->is_null());

    // Saves and opens the result by itself, to show that the moved catalog is written out and not
    // just held in memory. The root's number is left open; its type and the single page are what
    // count.
    auto update = save_update(*document, {});
    ASSERT_TRUE(update) << update.error().message();
    auto reopened = open_text(std::string(update->begin(), update->end()));
    ASSERT_TRUE(reopened) << reopened.error().message();
    auto root = trailer_root_ref(reopened->trailer);
    ASSERT_TRUE(root);
    EXPECT_EQ(dict_get_name(*get_object(*reopened, root->number)->as_dict(), "Type"), "Catalog");
    EXPECT_EQ(collect_pages(*reopened).size(), 1u);
}

TEST(Open, IncrementalUpdatesAreReadNewestFirst) {
    PdfBuilder pdf;
    testing::write_page_tree(pdf, 1);
    pdf.object(5, "(first)");
    std::uint64_t first = pdf.table(pdf.all_objects(), "/Size 6 /Root 1 0 R");
    pdf.startxref(first);
    pdf.object(5, "(second)");
    std::uint64_t second =
        pdf.table(pdf.in_use({5}), fmt::format("/Size 6 /Root 1 0 R /Prev {}", first));
    pdf.startxref(second);
    auto document = open_text(pdf.str());
    ASSERT_TRUE(document);
    EXPECT_TRUE(document->warnings->empty());
    // Both versions of object 5 are still in the file, and the entry read first, from the newer
    // table, has to win.
    EXPECT_EQ(get_object(*document, 5)->as_string()->bytes, "second");
    EXPECT_EQ(document->xref_sections->size(), 2u);
}

TEST(Open, NewDocumentHasAPageTreeAndACatalog) {
    Document document = new_document();
    EXPECT_EQ(document.version, "1.7");
    EXPECT_EQ(dict_get_ref(document.trailer, "Root"), (Reference{2, 0}));
    // The trailer holds /Root and nothing else.
    EXPECT_EQ(document.trailer.size(), 1u);
    auto pages = get_object(document, 1);
    ASSERT_TRUE(pages->as_dict());
    EXPECT_EQ(dict_get_int(*pages->as_dict(), "Count"), 0);
    // Objects 1 and 2 are taken, so 3 is next. Handing out a number does not make it a changed
    // object, as the line after this shows.
    EXPECT_EQ(allocate_object_number(document), 3u);
    EXPECT_EQ(changed_object_numbers(document), (std::vector<std::uint32_t>{1, 2}));
    EXPECT_TRUE(document.file_bytes->empty());
}


// The page count the page tree's root states (a check until the page tree
// is walked).
std::optional<std::int64_t> stated_page_count(const Document& document) {
    auto root = trailer_root_ref(document.trailer);
    auto catalog = root ? resolve_dict(document, Object(*root)) : std::nullopt;
    const Object* pages_ref = catalog ? dict_get(*catalog, "Pages") : nullptr;
    auto pages = pages_ref ? resolve_dict(document, *pages_ref) : std::nullopt;
    const Object* count = pages ? dict_get(*pages, "Count") : nullptr;
    return count ? object_to_int(*resolve_object(document, *count)) : std::nullopt;
}

// Every object the document lists loads or fails cleanly.
void read_every_object(const Document& document) {
    // The result is dropped on purpose; what matters is that loading returns at all, whatever the
    // object holds.
    for (std::uint32_t n : object_numbers(document)) (void)get_object(document, n);
}

// Files written by another program, and damaged copies of them: each opens
// with the page count qpdf finds.
class WrittenElsewhere : public ::testing::TestWithParam<const char*> {
protected:
    std::string variant() {
        PdfBuilder source = testing::simple_pdf(3, "/ID [<0a0b> <0a0b>]");
        std::string options = GetParam();
        if (options.empty()) return source.str();
        // A failed qpdf run gives an empty string, which the first test below rejects before
        // opening.
        return qpdf_.transform(source.str(), options).value_or("");
    }
    // qpdf's count, or the intact file's where qpdf cannot read the copy.
    void expect_same_pages(const std::string& file, const std::string& what) {
        // The fallback of 3 is the page count given to simple_pdf in variant(), so the two have to
        // change together.
        auto expected = qpdf_.page_count(file).value_or(3);
        auto document = open_text(file);
        ASSERT_TRUE(document) << what << ": " << document.error().message();
        EXPECT_EQ(stated_page_count(*document), expected) << what;
        read_every_object(*document);
    }
    testing::QpdfTool qpdf_;
};

TEST_P(WrittenElsewhere, OpensWithTheSamePageCount) {
    const std::string file = variant();
    ASSERT_FALSE(file.empty());
    auto document = open_text(file);
    ASSERT_TRUE(document) << document.error().message();
    EXPECT_TRUE(document->warnings->empty()) << document->warnings->front();
    // Here value() is used without a fallback: qpdf has to read the undamaged file, or the test
    // fails.
    EXPECT_EQ(stated_page_count(*document), qpdf_.page_count(file).value());
    read_every_object(*document);
}

TEST_P(WrittenElsewhere, DamagedCopiesOpenWithTheSamePageCount) {
    const std::string file = variant();
    // Searches from the end because a linearized file has an earlier startxref near its beginning
    // as well.
    const std::size_t startxref = file.rfind("startxref");
    ASSERT_NE(startxref, std::string::npos);
    expect_same_pages(file.substr(0, startxref), "cross-reference data cut off");
    std::string shifted = file;
    // The keyword and its line break take 10 bytes, so the digit lands in front of the offset:
    // 1234 would become 71234.
    shifted.insert(startxref + 10, "7");  // the offset grows a digit
    expect_same_pages(shifted, "startxref points elsewhere");
    // 100 spaces keep the header well inside the searched 1024 bytes, so its offset can make up
    // for the shift.
    expect_same_pages(std::string(100, ' ') + file, "junk before the header");
    std::string zeroed = file;
    // In a classic table the ten digits of the offset stand right before this text, so p - 1 is
    // their last digit: 0000000015 becomes 0000000019. A file without such rows passes through
    // unchanged.
    for (std::size_t p = zeroed.find(" 00000 n"); p != std::string::npos; p = zeroed.find(" 00000 n", p + 1)) {
        zeroed[p - 1] = '9';  // every table offset points elsewhere
    }
    expect_same_pages(zeroed, "table offsets wrong");
}

TEST_P(WrittenElsewhere, CorruptCopiesNeverCrash) {
    const std::string file = variant();
    // A fixed seed makes each run damage the same bytes, so a crash can be repeated. The
    // arithmetic is unsigned and wraps without undefined behaviour.
    std::uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245 + 12345; };
    for (int round = 0; round < 60; ++round) {
        // Odd rounds keep a random beginning of the file, from nothing up to all of it; the + 1
        // makes the full length possible.
        std::string damaged = file.substr(0, next() % (file.size() + 1));
        if (round % 2 == 0) {
            damaged = file;
            // Even rounds overwrite eight bytes of the whole file. The right side of an assignment
            // is evaluated first, so the new byte is drawn before its position, which matters when
            // a round is replayed by hand.
            for (int flips = 0; flips < 8; ++flips) damaged[next() % damaged.size()] = static_cast<char>(next());
        }
        auto document = open_text(damaged);
        // A refusal is an acceptable outcome. When the file does open, its objects are read too,
        // since damage may first show there.
        if (document) read_every_object(*document);
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, WrittenElsewhere,
                         ::testing::Values("", "--object-streams=generate", "--linearize",
                                           "--qdf --object-streams=disable",
                                           "--object-streams=generate --linearize"),
                         [](const auto& info) {
                             std::string name;
                             // Test names may hold letters, digits and underscores, so the dashes,
                             // spaces and equals signs of the options are dropped: "--linearize"
                             // becomes "linearize". The empty option string would leave no name
                             // and gets one of its own.
                             for (char c : std::string(info.param)) {
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             }
                             return name.empty() ? std::string("AsWritten") : name;
                         });

}  // namespace
}  // namespace ts::cos
