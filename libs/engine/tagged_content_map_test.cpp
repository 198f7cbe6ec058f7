/*
 * Builds small PDFs from structure tree text and checks which MCIDs come back for each page and
 * whether the map calls itself incomplete. Most cases go through tagged_file, which fixes the
 * object numbers that the tree text refers to. Further tests drive the walk into its limits, read
 * a file without a tree and bytes that are no PDF, and pass the sets on to the word count.
 */
#include "engine/tagged_content_map.hpp"

#include <gtest/gtest.h>

#include "render/page_renderer.hpp"
#include "render/testing/pdf_builder.hpp"
#include "text/word_count.hpp"

namespace ts::engine {
namespace {

using Sets = std::map<std::uint64_t, std::set<std::uint32_t>>;

const std::string kTaggedFont =
    "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";

// Two pages (objects 3 and 4); the structure tree root is object 5 with the
// given entries. Page 2 can carry a form XObject.
cos::SharedBytes tagged_file(const std::string& tree_entries, const std::vector<std::string>& extra,
                             bool form_on_page_two = false) {
    // Objects are numbered in the order they are reserved or added. The bodies below spell those
    // numbers out, as in 2 0 R and 5 0 R, so reordering these calls would break the references.
    render::fixtures::PdfBuilder pdf;
    const int catalog = pdf.reserve();  // 1
    const int tree = pdf.reserve();     // 2
    const int page1 = pdf.reserve();    // 3
    const int page2 = pdf.reserve();    // 4
    const int root = pdf.reserve();     // 5
    // MCID 0 marks the intro and MCID 1 the cell words, so the text that remains shows which
    // number was left out.
    const int content = pdf.add_stream(
        "",
        "BT /F1 12 Tf 10 80 Td /P <</MCID 0>> BDC (Intro words) Tj EMC 0 -20 Td /Span <</MCID "
        "1>> BDC (cell words here) Tj EMC ET");
    // Added even when no page uses it, which keeps the first extra object at 8. Without the flag
    // /X1 is null and page 2 offers no form.
    const int form = pdf.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "");
    pdf.set(page1, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 100] /Resources " +
                       kTaggedFont + " /Contents " + std::to_string(content) + " 0 R >>");
    pdf.set(page2,
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 100] /Resources << /XObject << "
            "/X1 " +
                (form_on_page_two ? std::to_string(form) + " 0 R" : std::string("null")) +
                " >> >> >>");
    pdf.set(tree, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
    pdf.set(root, "<< /Type /StructTreeRoot " + tree_entries + " >>");
    for (const std::string& body : extra) pdf.add(body);
    pdf.set(catalog, "<< /Type /Catalog /Pages 2 0 R /StructTreeRoot 5 0 R >>");
    const std::vector<std::uint8_t> bytes = pdf.finish(catalog);
    return cos::share_bytes(cos::Bytes(bytes.begin(), bytes.end()));
}

// Extra objects start at 8 (after the content stream 6 and form 7).
TEST(TaggedContentMap, Table) {
    const TaggedTypes tables{true, false, false};
    // The keys of sets are page positions, not object numbers: object 3 is page 0 and object 4 is
    // page 1.
    struct Case {
        const char* name;
        std::string tree;
        std::vector<std::string> extra;
        TaggedTypes types;
        bool form;
        Sets sets;
        bool incomplete;
    };
    // In the first case MCID 0 sits in a paragraph beside the table and stays out, while 1 in the
    // cell and 2 in the cell's paragraph inherit the exclusion. In the cycle, object 8 is met
    // again after 3 is recorded, so the set survives but the map is incomplete. The two form cases
    // differ only in the element type: /Table records a set that is then dropped, /P records none,
    // so its page is not checked.
    const Case cases[] = {
        {"table with a paragraph in a cell",
         "/K [<< /S /P /Pg 3 0 R /K 0 >> << /S /Table /Pg 3 0 R /K [<< /S /TR /K [<< /S /TD /K [1 "
         "<< /S /P /K 2 >>] >>] >>] >>]",
         {},
         tables,
         false,
         {{0, {1, 2}}},
         false},
        {"role map and a loop",
         "/RoleMap << /MyTable /Table /Loop1 /Loop2 /Loop2 /Loop1 >> /K [<< /S /MyTable /Pg 3 0 R "
         "/K 4 >> << /S /Loop1 /Pg 3 0 R /K 5 >>]",
         {},
         tables,
         false,
         {{0, {4}}},
         false},
        {"marked-content reference with its own page",
         "/K << /S /Table /Pg 3 0 R /K [7 << /Type /MCR /Pg 4 0 R /MCID 9.0 >>] >>",
         {},
         tables,
         false,
         {{0, {7}}, {1, {9}}},
         false},
        {"cycle back to an ancestor",
         "/K 8 0 R",
         {"<< /S /Table /Pg 3 0 R /K [3 8 0 R] >>"},
         tables,
         false,
         {{0, {3}}},
         true},
        {"form xobject drops the page's set",
         "/K << /S /Table /Pg 4 0 R /K 1 >>",
         {},
         tables,
         true,
         {},
         true},
        {"form xobject without excluded content",
         "/K << /S /P /Pg 4 0 R /K 1 >>",
         {},
         tables,
         true,
         {},
         false},
        {"code and figures",
         "/K [<< /S /Code /Pg 3 0 R /K 1 >> << /S /Figure /Pg 3 0 R /K 2 >>]",
         {},
         TaggedTypes{false, true, true},
         false,
         {{0, {1, 2}}},
         false},
        {"content in another stream",
         "/K << /S /Table /Pg 3 0 R /K << /Type /MCR /Stm 6 0 R /MCID 1 >> >>",
         {},
         tables,
         false,
         {},
         true},
        {"MCIDs out of range",
         "/K << /S /Table /Pg 3 0 R /K [-1 2147483648 2147483647] >>",
         {},
         tables,
         false,
         {{0, {2147483647}}},
         true},
        {"no page", "/K << /S /Table /K 1 >>", {}, tables, false, {}, true},
        {"page outside the page list",
         "/K << /S /Table /Pg 1 0 R /K 1 >>",
         {},
         tables,
         false,
         {},
         true},
        {"no K", "", {}, tables, false, {}, false},
    };
    for (const Case& c : cases) {
        const auto map =
            tagged_content_map(tagged_file(c.tree, c.extra, c.form), std::nullopt, c.types);
        // Stops the table at the first file that does not load, since the checks below read the
        // map; a mismatch there lets later cases run.
        ASSERT_TRUE(map.has_value()) << c.name << ": " << map.error();
        EXPECT_EQ(map->excluded_by_page, c.sets) << c.name;
        EXPECT_EQ(map->incomplete, c.incomplete) << c.name;
    }
}

TEST(TaggedContentMap, HostileTreesEndInIncomplete) {
    std::string deep = "1";
    // The outermost element has depth 0 and the integer depth 200. The walk ends at depth 129,
    // before it reaches the only MCID, so the set stays empty.
    for (int i = 0; i < 200; ++i) deep = "<< /S /Table /Pg 3 0 R /K " + deep + " >>";
    const auto nested =
        tagged_content_map(tagged_file("/K " + deep, {}), std::nullopt, {true, false, false});
    ASSERT_TRUE(nested.has_value());
    EXPECT_TRUE(nested->incomplete);
    EXPECT_TRUE(nested->excluded_by_page.empty());

    std::string wide = "/K << /S /Table /Pg 3 0 R /K [";
    // More items than the walk's stack may hold: the array is refused whole, before a single item
    // is pushed.
    for (int i = 0; i < 120'000; ++i) wide += "1 ";
    const auto many =
        tagged_content_map(tagged_file(wide + "] >>", {}), std::nullopt, {true, false, false});
    ASSERT_TRUE(many.has_value());
    EXPECT_TRUE(many->incomplete);
}

TEST(TaggedContentMap, WithoutTreeOrReadableBytes) {
    const std::vector<std::uint8_t> plain =
        render::fixtures::make_pdf({render::fixtures::TestPage{}});
    const auto bytes = cos::share_bytes(cos::Bytes(plain.begin(), plain.end()));
    // The file has no structure tree, which leaves a request for figures complete and, further
    // down, one for tables incomplete.
    const auto figures = tagged_content_map(bytes, std::nullopt, {false, false, true});
    ASSERT_TRUE(figures.has_value());
    EXPECT_TRUE(figures->excluded_by_page.empty());
    EXPECT_FALSE(figures->incomplete);
    EXPECT_TRUE(tagged_content_map(bytes, std::nullopt, {true, false, false})->incomplete);
    EXPECT_EQ(
        tagged_content_map(cos::share_bytes(cos::Bytes{'x'}), std::nullopt, {true, false, false})
            .error(),
        "not a PDF file (no %PDF- header)");
}

std::string page_words(const cos::SharedBytes& bytes, const std::set<std::uint32_t>& excluded) {
    render::PageRenderer renderer = render::new_page_renderer(bytes, render::RenderOptions{});
    text::TextExclusions exclusions;
    exclusions.excluded_mcids.insert(excluded.begin(), excluded.end());
    // Set on both calls of the last test, so their results can differ only through the excluded
    // MCIDs.
    exclusions.exclude_tables = true;
    const auto text = text::extract_word_count_page(renderer, 0, exclusions);
    EXPECT_TRUE(text.has_value());
    std::string joined;
    if (text) {
        // Runs are joined without a separator, so callers should look for single words rather than
        // phrases.
        for (const render::TextRun& run : text->runs()) joined += run.text;
    }
    return joined;
}

TEST(TaggedContentMap, WordCountLeavesOutTheTable) {
    const cos::SharedBytes bytes =
        tagged_file("/K [<< /S /P /Pg 3 0 R /K 0 >> << /S /Table /Pg 3 0 R /K 1 >>]", {});
    const auto map = tagged_content_map(bytes, std::nullopt, {true, false, false});
    ASSERT_TRUE(map.has_value());
    const std::string all = page_words(bytes, {});
    // at throws when page 0 has no set, so a map that missed the table fails the test here.
    const std::string without_table = page_words(bytes, map->excluded_by_page.at(0));
    // Shows that the cell words are found when nothing is excluded; without this, their absence
    // below would prove nothing.
    EXPECT_NE(all.find("cell"), std::string::npos);
    EXPECT_NE(without_table.find("Intro"), std::string::npos);
    EXPECT_EQ(without_table.find("cell"), std::string::npos);
}

}  // namespace
}  // namespace ts::engine
