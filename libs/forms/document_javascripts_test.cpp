/*
 * Builds small PDFs as text, opens them and checks both directions: what the listing returns for
 * sound, damaged, cyclic and oversized trees, and what the edit writes back. The listing tests
 * compare name and script pairs or bound their number and the time taken. The edit tests mostly
 * compare the stored text of the catalog, which also pins down key order and which parts are
 * direct or references.
 */
#include "forms/document_javascripts.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>

#include "forms/testing/form_pdf.hpp"
#include "forms/testing/stored_text.hpp"

namespace ts::forms {
namespace {

using testing::FormPdf;
using testing::stored_text;

// A one-page document whose catalog holds `names` as /Names; `extra` adds
// objects from 10 on.
FormPdf scripts_pdf(std::string_view names, std::vector<std::string> extra = {}) {
    // The first extra object gets number 10, so "10 0 R" in a test means extra[0] and "11 0 R"
    // means extra[1].
    FormPdf pdf;
    pdf.object(1, fmt::format("<< /Type /Catalog /Pages 2 0 R {} >>", names));
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3, "<< /Type /Page /Parent 2 0 R >>");
    for (std::uint32_t i = 0; i < extra.size(); ++i) pdf.object(10 + i, extra[i]);
    return pdf;
}

// In the cycle case object 11 is the root node, with kids 12 and 11. Node 12 names both again, but
// each is already visited, so its one pair is read once, with the key taken from object 13. The
// damaged case has one pair for each fault: a key that is a name, an action that is a number, a
// /JS that is a number and an action that is a string.
TEST(DocumentJavascripts, ListsAnyTreeSortedAndSkipsDamage) {
    struct Case {
        std::string name;
        std::string names;
        std::vector<std::string> extra;
        std::vector<DocumentScript> expected;
    };
    const std::string js = "<< /S /JavaScript /JS (b1) >>";
    const Case cases[] = {
        {"no names", "", {}, {}},
        {"flat, sorted, odd element ignored",
         "/Names << /JavaScript << /Names [(b) << /JS (b1) >> (a) 10 0 R (c)] >> >>",
         {"<< /S /JavaScript /JS (a1) >>"},
         {{"a", "a1"}, {"b", "b1"}}},
        {"same name ordered by script",
         "/Names << /JavaScript << /Names [(x) << /JS (2) >> (x) << /JS (1) >>] >> >>",
         {},
         {{"x", "1"}, {"x", "2"}}},
        {"damaged entries skipped",
         "/Names << /JavaScript << /Names [/n << /JS (1) >> (k) 5 (j) << /JS 7 >> (i) 11 0 R] >> "
         ">>",
         {"(x)", "(key)"},
         {}},
        {"indirect key and kids, cycle listed once",
         "/Names 10 0 R",
         {"<< /JavaScript 11 0 R >>", "<< /Kids [12 0 R 11 0 R] >>",
          "<< /Kids [11 0 R 12 0 R] /Names [13 0 R << /JS (k) >>] >>", "(kid)"},
         {{"kid", "k"}}},
        {"names of another kind", "/Names [1 2]", {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(document_javascripts(scripts_pdf(c.names, c.extra).open()), c.expected) << c.name;
    }
}

TEST(DocumentJavascripts, StreamScriptDecodedAndRootless) {
    FormPdf pdf = scripts_pdf("/Names << /JavaScript << /Names [(s) << /JS 10 0 R >>] >> >>");
    pdf.flate_stream(10, "", "var x = 1;");
    EXPECT_EQ(document_javascripts(pdf.open()), (std::vector<DocumentScript>{{"s", "var x = 1;"}}));
    cos::Document document = pdf.open();
    // The root entry is taken out of the opened document in memory, which leaves the listing
    // without a catalog to start from.
    cos::dict_remove(document.trailer, "Root");
    EXPECT_TRUE(document_javascripts(document).empty());
}

TEST(DocumentJavascripts, ManyEntriesNamingOneBombInflateItOnce) {
    // A 64 MiB run of spaces compresses to about 64 KiB; thousands of entries
    // name it, and the budget lets only a few of them through.
    FormPdf pdf;
    std::string names;
    // Each entry has its own action dictionary but the same script stream, so neither the name nor
    // the action can reveal the repetition; only the stream reference is shared.
    for (int i = 0; i < 10000; ++i) names += fmt::format("(n{}) << /JS 10 0 R >> ", i);
    pdf.object(
        1,
        fmt::format("<< /Type /Catalog /Pages 2 0 R /Names << /JavaScript << /Names [{}] >> >> >>",
                    names));
    pdf.object(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    pdf.flate_stream(10, "", std::string(64u << 20, ' '));
    const cos::Document document = pdf.open();
    const auto start = std::chrono::steady_clock::now();
    const std::vector<DocumentScript> scripts = document_javascripts(document);
    const auto took = std::chrono::steady_clock::now() - start;
    // Four copies of 64 MiB make 256 MiB of text.
    EXPECT_LE(scripts.size(), 4u);
    // A loose limit that leaves room for slow machines. Inflating the stream for each of the
    // 10,000 entries would produce about 625 GiB.
    EXPECT_LT(took, std::chrono::seconds(20));
}

TEST(DocumentJavascripts, SharedArraysReadOnceAndTextsWithinTheBudget) {
    // 1,000 kids share one /Names array object: its entry is listed once.
    std::string kids;
    // Object 10 is left empty here and filled in once the list of kids is known. Object 11 is the
    // shared array, so kid i lands at extra[2 + i], which is object 12 + i.
    std::vector<std::string> extra{"", "[(a) << /JS (x) >>]"};
    for (std::uint32_t i = 0; i < 1000; ++i) {
        kids += fmt::format("{} 0 R ", 12 + i);
        extra.push_back("<< /Names 11 0 R >>");
    }
    extra[0] = fmt::format("<< /Kids [{}] >>", kids);
    EXPECT_EQ(document_javascripts(scripts_pdf("/Names << /JavaScript 10 0 R >>", extra).open()),
              (std::vector<DocumentScript>{{"a", "x"}}));

    // 10,000 entries name one 1 MiB script: copying it for each would take
    // 10 GiB; the listing stops handing out text at its budget.
    std::string names;
    // Here the script is a string and not a stream, so the size check made before decoding is what
    // applies to it.
    for (int i = 0; i < 10000; ++i) names += fmt::format("(n{}) 10 0 R ", i);
    const cos::Document big =
        scripts_pdf(fmt::format("/Names << /JavaScript << /Names [{}] >> >>", names),
                    {"<< /JS 11 0 R >>", fmt::format("({})", std::string(1u << 20, 'x'))})
            .open();
    const std::vector<DocumentScript> scripts = document_javascripts(big);
    // The lower bound shows that the budget cuts the list short rather than emptying it; 256
    // scripts of 1 MiB are again 256 MiB.
    EXPECT_GT(scripts.size(), 0u);
    EXPECT_LE(scripts.size(), 256u);
}

TEST(SetDocumentJavascript, AddReplaceDeleteRebuildsAFlatSortedTree) {
    cos::Document document = scripts_pdf("").open();
    ASSERT_TRUE(set_document_javascript(document, "init", "go();"));
    // These pointers lead into the stored catalog and are last used before the next edit, which
    // stores a new catalog in its place.
    const cos::Dictionary* catalog = cos::get_object(document, 1)->as_dict();
    const cos::Dictionary* names = cos::dict_get(*catalog, "Names")->as_dict();
    const cos::Dictionary* tree = cos::dict_get(*names, "JavaScript")->as_dict();
    const cos::Array& pairs = *cos::dict_get(*tree, "Names")->as_array();
    ASSERT_EQ(pairs.size(), 2u);
    // The edit picks the number of the new action object, so the test reads it back instead of
    // assuming one.
    const cos::Reference action = *pairs[1].as_ref();
    EXPECT_EQ(stored_text(document, 1),
              fmt::format("<</Type /Catalog/Pages 2 0 R/Names <</JavaScript <</Names [(init) {} 0 "
                          "R]>>>>>>",
                          action.number));
    // The parentheses of the script come out escaped in the stored string, although they are
    // balanced.
    EXPECT_EQ(stored_text(document, action.number), "<</S /JavaScript/JS (go\\(\\);)>>");

    // Names are added out of order and "init" is set a second time, so the listing has to show
    // both the sorting and the replacement.
    ASSERT_TRUE(set_document_javascript(document, "c", "3"));
    ASSERT_TRUE(set_document_javascript(document, "a", "1"));
    ASSERT_TRUE(set_document_javascript(document, "init", "again"));
    EXPECT_EQ(document_javascripts(document),
              (std::vector<DocumentScript>{{"a", "1"}, {"c", "3"}, {"init", "again"}}));
    ASSERT_TRUE(set_document_javascript(document, "c", std::nullopt));
    ASSERT_TRUE(set_document_javascript(document, "init", std::nullopt));
    ASSERT_TRUE(set_document_javascript(document, "a", std::nullopt));
    // Deleting the last script leaves an empty /Names array; the tree itself is not removed.
    EXPECT_EQ(stored_text(document, 1),
              "<</Type /Catalog/Pages 2 0 R/Names <</JavaScript <</Names []>>>>>>");
}

TEST(SetDocumentJavascript, KeepsOtherKeysAndDropsAnOddTail) {
    cos::Document document =
        scripts_pdf("/Names 10 0 R",
                    {"<< /Dests 5 /JavaScript 11 0 R >>",
                     "<< /Limits [(a) (z)] /Names [(z) 12 0 R /k 4 (b) 13 0 R (odd)] >>",
                     "<< /JS (z1) >>", "<< /JS (b1) >>"})
            .open();
    // Deleting a name that is not there still rewrites the tree. The pair /k 4 has no string key
    // and sorts first, (b) and (z) follow, (odd) has no partner and goes, and so does /Limits.
    // Objects 10 and 11 end up written directly into the catalog, with /Dests kept.
    ASSERT_TRUE(set_document_javascript(document, "missing", std::nullopt));
    EXPECT_EQ(stored_text(document, 1),
              "<</Type /Catalog/Pages 2 0 R/Names <</Dests 5/JavaScript <</Names [/k 4 (b) 13 0 R "
              "(z) 12 0 R]>>>>>>");
}

TEST(SetDocumentJavascript, RefusesKidsAndRootless) {
    cos::Document document = scripts_pdf("/Names << /JavaScript << /Kids [10 0 R] >> >>",
                                         {"<< /Names [(a) << /JS (1) >>] >>"})
                                 .open();
    // Taken before the refused edit, to show that the catalog is the same afterwards.
    const std::string before = stored_text(document, 1);
    const auto refused = set_document_javascript(document, "b", "2");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(),
              "the document's JavaScript name tree has kids; edit it with a full editor");
    EXPECT_EQ(stored_text(document, 1), before);
    // The listing does follow /Kids, so the tree that the edit refuses can still be read.
    EXPECT_EQ(document_javascripts(document), (std::vector<DocumentScript>{{"a", "1"}}));

    cos::Document rootless = scripts_pdf("").open();
    cos::dict_remove(rootless.trailer, "Root");
    EXPECT_EQ(set_document_javascript(rootless, "a", "1").error(), FormError::no_form_fields());

    FormPdf odd = scripts_pdf("");
    odd.object(10, "[1]");
    cos::Document array_catalog = odd.open();
    // The loader replaces a /Root that is no dictionary; a document changed
    // in memory can still have one.
    cos::dict_set(array_catalog.trailer, "Root", cos::Object(cos::Reference{10, 0}));
    // The error comes from the final store and names object 10, the array that stands where the
    // catalog should be.
    EXPECT_EQ(set_document_javascript(array_catalog, "a", "1").error(),
              FormError::pdf(cos::PdfError::not_dictionary({10, 0})));
}

}  // namespace
}  // namespace ts::forms
