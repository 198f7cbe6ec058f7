/*
 * Builds small PDF files from page content strings, runs auto_tag_text on the opened document and
 * compares the outcome with exact text. The success test reads the rewritten content and
 * dictionary entries back, then has qpdf and pdfinfo read the saved bytes as a second opinion. The
 * refusal tests compare error messages, and two of them also look at changed_objects, since a
 * failed run must leave the caller's document alone. Tests reach pages by the object numbers that
 * pages_file hands out, and some patch its returned vector by position, so its numbering and its
 * order both matter.
 */
#include "a11y/auto_tag.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "a11y/struct_tree.hpp"
#include "a11y/testing/tagged_files.hpp"
#include "cos/page_tree.hpp"
#include "cos/stream.hpp"

namespace ts::a11y {
namespace {

using testing::FileObject;

// A catalog (1), a page tree (2) and one page per content, each page n at
// object 10 + 2n with its content stream after it; a null content gives a
// page without /Contents.
std::vector<FileObject> pages_file(const std::vector<std::optional<std::string>>& contents,
                                   std::string catalog_entries = "",
                                   std::string page_entries = "") {
    std::string kids;
    // Three contents give "10 0 R 12 0 R 14 0 R ", matching the numbers the second loop assigns.
    for (std::size_t i = 0; i < contents.size(); ++i) kids += fmt::format("{} 0 R ", 10 + 2 * i);
    // These three objects come first, so the first page sits at index 3 of the vector and its
    // content stream at index 4. The refusal test overwrites those two positions.
    std::vector<FileObject> objects = {
        {1, "<< /Type /Catalog /Pages 2 0 R " + catalog_entries + " >>"},
        {2, fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, contents.size())},
        {3, std::string(testing::kHelvetica)},
    };
    for (std::size_t i = 0; i < contents.size(); ++i) {
        const auto page = static_cast<std::uint32_t>(10 + 2 * i);
        const std::string stream =
            contents[i] ? fmt::format("/Contents {} 0 R ", page + 1) : std::string();
        objects.push_back({page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] " + stream +
                                     "/Resources << /Font << /F1 3 0 R >> >> " + page_entries +
                                     " >>"});
        // A null content leaves number page + 1 unused rather than closing the gap, so later pages
        // keep their numbers.
        if (contents[i]) objects.push_back({page + 1, "", *contents[i]});
    }
    return objects;
}

// Gives the page's content as one string. The dictionary is held by reference, so holder has to
// stay in scope until the bytes have been read.
std::string page_content(const cos::Document& document, std::uint32_t page) {
    cos::SharedObject holder;
    const cos::Dictionary& dict = testing::dict_at(document, page, holder);
    const cos::Bytes bytes = page_content_bytes(document, dict);
    return std::string(bytes.begin(), bytes.end());
}

TEST(AutoTag, TagsEveryTextObjectAndIndependentReadersAgree) {
    // The middle page has no content, so the expected figures tell skipped pages from tagged ones:
    // two pages tagged out of three, and three elements for the 2 + 0 + 1 text objects.
    cos::Document document = testing::open_file(pages_file(
        {"BT /F1 12 Tf 72 700 Td (Alpha) Tj ET BT /F1 12 Tf 72 680 Td (Beta) Tj ET", std::nullopt,
         "q 1 0 0 1 0 0 cm 0 g BT /F1 12 Tf 72 700 Td [(Gam) -20 (ma)] TJ ET Q"},
        "/MarkInfo << /Suspects true >>"));
    auto summary = auto_tag_text(document);
    ASSERT_TRUE(summary) << summary.error().message();
    EXPECT_EQ(summary->pages_tagged, 2u);
    EXPECT_EQ(summary->elements_tagged, 3u);

    // Content is written back with one operation per line, and each BDC and EMC pair encloses a
    // whole BT to ET object. The MCID counts up within the page, here 0 and then 1.
    EXPECT_EQ(page_content(document, 10),
              "/P <</MCID 0>> BDC\nBT\n/F1 12 Tf\n72 700 Td\n(Alpha) Tj\nET\nEMC\n"
              "/P <</MCID 1>> BDC\nBT\n/F1 12 Tf\n72 680 Td\n(Beta) Tj\nET\nEMC\n");
    // Keys go to tagged pages alone: object 12 gets none, and object 14 gets 1 although it is the
    // third page. Keys 0 and 1 are then taken, which makes 2 the value expected for
    // ParentTreeNextKey.
    EXPECT_EQ(testing::entry_text(document, 10, "StructParents"), "0");
    EXPECT_EQ(testing::entry_text(document, 12, "StructParents"), "(none)");
    EXPECT_EQ(testing::entry_text(document, 14, "StructParents"), "1");
    // The entry the file already had is kept, and Marked is added after it.
    EXPECT_EQ(testing::entry_text(document, 1, "MarkInfo"), "<</Suspects true/Marked true>>");
    const std::optional<cos::Dictionary> root = struct_tree_root(document);
    ASSERT_TRUE(root);
    EXPECT_EQ(cos::dict_get_int(*root, "ParentTreeNextKey"), 2);

    const cos::Bytes bytes = testing::saved(document);
    EXPECT_QPDF_ACCEPTS(bytes);
    const auto structure = testing::read_with("pdfinfo -struct-text", bytes);
    EXPECT_EQ(structure.exit_code, 0) << structure.output;
    const std::size_t alpha = structure.output.find("Alpha");
    const std::size_t beta = structure.output.find("Beta");
    // The third page splits this word as (Gam) -20 (ma) in a TJ array, so the search is for the
    // pieces joined.
    const std::size_t gamma = structure.output.find("Gamma");
    EXPECT_NE(alpha, std::string::npos) << structure.output;
    EXPECT_LT(alpha, beta) << structure.output;
    EXPECT_LT(beta, gamma) << structure.output;
    std::size_t paragraphs = 0;
    // Resuming at at + 1 steps past the match just counted; without it the loop would find the
    // same one forever. One paragraph is expected for each of the three text objects.
    for (std::size_t at = structure.output.find("P (block)"); at != std::string::npos;
         at = structure.output.find("P (block)", at + 1)) {
        ++paragraphs;
    }
    EXPECT_EQ(paragraphs, 3u) << structure.output;
}

TEST(AutoTag, RefusesWhatItCannotTagAndChangesNothing) {
    const std::string text = "BT /F1 12 Tf (A) Tj ET";
    struct Case {
        std::vector<FileObject> file;
        std::string message;
    };
    // The first page alone could be tagged, so the error has to name page 2, counted from 1, and
    // the good page before it must not be kept.
    std::vector<FileObject> mixed = pages_file({text, "BT (B) Tj ET 0 0 10 10 re f"});
    // The key is present but its value is null, and the page is still expected to be refused.
    std::vector<FileObject> null_annots = pages_file({text}, "", "/Annots null");
    std::vector<FileObject> bad_part = pages_file({text});
    // Index 3 is page object 10. Its /Contents becomes an array in which 11 is a stream but 3 is
    // the font dictionary.
    bad_part[3].body = "<< /Type /Page /Parent 2 0 R /Contents [11 0 R 3 0 R] >>";
    std::vector<FileObject> undecodable = pages_file({text});
    // Index 4 is content stream 11, whose bytes are not valid Flate data.
    undecodable[4] = FileObject(11, "/Filter /FlateDecode", "garbage");
    // The first case has both a structure tree and a form entry, which fixes the order of the
    // checks: the tree is reported. A BT and ET pair that shows no text does not count as a text
    // object, hence the refusal for the whole document rather than for one page.
    const std::vector<Case> cases = {
        {pages_file({text}, "/StructTreeRoot 5 0 R /AcroForm << >>"),
         "the document already has a structure tree; review its existing tags instead"},
        {pages_file({text}, "/AcroForm << /Fields [] >>"),
         "page 1: form fields need their own tags; this text-only action cannot tag them"},
        {pages_file({std::nullopt, "BT /F1 12 Tf ET"}), "the document has no text objects to tag"},
        {mixed, "page 2: unsupported or painted operator re"},
        {pages_file({"q /Im0 Do Q"}), "page 1: unsupported or painted operator Do"},
        {pages_file({"BT /GS0 gs (A) Tj ET"}), "page 1: unsupported or painted operator gs"},
        {pages_file({"BT q (A) Tj Q ET"}), "page 1: unsupported or painted operator q"},
        {pages_file({"(A) Tj"}), "page 1: unsupported or painted operator Tj"},
        {pages_file({"/P <</MCID 0>> BDC BT (A) Tj ET EMC"}),
         "page 1: unsupported or painted operator BDC"},
        {pages_file({"BT (A) Tj ET ET"}), "page 1: unmatched ET operator"},
        {pages_file({"BT (A) Tj"}), "page 1: unterminated BT text object"},
        {pages_file({"BT (A) Tj ET )"}), "page 1: content has malformed or too many operators"},
        {pages_file({text}, "", "/StructParents 0"),
         "page 1: page already has a structure parent key"},
        {null_annots, "page 1: annotations need separate structure tags"},
        {bad_part, "page 1: contents include a non-stream object"},
        {undecodable, "page 1: content cannot be decoded strictly: "},
    };
    for (const Case& c : cases) {
        cos::Document document = testing::open_file(c.file);
        auto result = auto_tag_text(document);
        ASSERT_FALSE(result) << c.message;
        // A prefix is compared because the decoding case ends in a colon followed by further
        // detail that the table leaves out.
        EXPECT_TRUE(result.error().message().starts_with(c.message)) << result.error().message();
        EXPECT_TRUE(document.changed_objects.empty()) << c.message;
    }
}

TEST(AutoTag, LimitsPagesTextObjectsAndContentSize) {
    // 1,000 pages are tagged; 1,001 are refused before any page is read.
    for (const std::size_t count : {std::size_t{1000}, std::size_t{1001}}) {
        std::vector<std::optional<std::string>> contents(count, std::string("BT (x) Tj ET"));
        cos::Document document = testing::open_file(pages_file(contents));
        auto result = auto_tag_text(document);
        if (count == 1000) {
            ASSERT_TRUE(result) << result.error().message();
            EXPECT_EQ(result->pages_tagged, 1000u);
        } else {
            ASSERT_FALSE(result);
            EXPECT_EQ(result.error().message(),
                      "the document has too many pages to auto-tag in one edit (maximum 1000)");
        }
    }
    for (const std::size_t objects : {std::size_t{4096}, std::size_t{4097}}) {
        std::string content;
        // Each object takes 13 bytes and three operations, so 4097 of them make 53,261 bytes and
        // 12,291 operations. Both are far below the other limits, which leaves the text object
        // limit as the one under test.
        for (std::size_t i = 0; i < objects; ++i) content += "BT (x) Tj ET\n";
        cos::Document document = testing::open_file(pages_file({content}));
        auto result = auto_tag_text(document);
        if (objects == 4096) {
            ASSERT_TRUE(result) << result.error().message();
            EXPECT_EQ(result->elements_tagged, 4096u);
        } else {
            ASSERT_FALSE(result);
            EXPECT_EQ(result.error().message(), "page 1: too many text objects (maximum 4096)");
        }
    }
    // 16 MiB of joined content, line feeds included, is the most a page holds.
    for (const std::size_t size : {std::size_t{16'777'215}, std::size_t{16'777'216}}) {
        std::string content = "BT (x) Tj ET";
        // Spaces add bytes but no operations. With the line feed that joining adds, 16,777,215
        // bytes come to exactly 16,777,216 and pass, while one more byte goes over.
        content.resize(size, ' ');
        cos::Document document = testing::open_file(pages_file({content}));
        auto result = auto_tag_text(document);
        if (size == 16'777'215) {
            EXPECT_TRUE(result) << result.error().message();
        } else {
            ASSERT_FALSE(result);
            EXPECT_EQ(result.error().message(), "page 1: decoded content exceeds 16 MiB");
        }
    }
}

TEST(AutoTag, AFailureOnTheLastPageLeavesTheDocumentAsItWas) {
    // The first two pages are good and the third ends in a path operator, so the failure comes as
    // late as it can.
    cos::Document document =
        testing::open_file(pages_file({"BT (a) Tj ET", "BT (b) Tj ET", "BT (c) Tj ET 0 0 m"}));
    // Tagging needs new objects, so an unchanged next_number afterwards shows that the failed run
    // used up no numbers in the caller's document.
    const std::uint32_t next = document.next_number;
    auto result = auto_tag_text(document);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message(), "page 3: unsupported or painted operator m");
    EXPECT_TRUE(document.changed_objects.empty());
    EXPECT_EQ(document.next_number, next);
}

TEST(AutoTag, MarkInfoBecomesDirectWithMarkedTrue) {
    // A referenced dictionary is copied into the catalog with its other entries kept, a value that
    // is not a dictionary is replaced, and a missing one is created.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/MarkInfo 5 0 R", "<</Marked true/UserProperties false>>"},
        {"/MarkInfo 7", "<</Marked true>>"},
        {"", "<</Marked true>>"},
    };
    for (const auto& [entry, expected] : cases) {
        std::vector<FileObject> file = pages_file({"BT (a) Tj ET"}, entry);
        // Object 5 is added in every case, though just the first case refers to it.
        file.push_back({5, "<< /Marked false /UserProperties false >>"});
        cos::Document document = testing::open_file(file);
        ASSERT_TRUE(auto_tag_text(document));
        EXPECT_EQ(testing::entry_text(document, 1, "MarkInfo"), expected) << entry;
    }
}

}  // namespace
}  // namespace ts::a11y
