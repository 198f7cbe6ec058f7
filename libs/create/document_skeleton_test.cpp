/*
 * Checks the builders by reading back the dictionaries they leave in a fresh in-memory document;
 * the blank page is also saved and put through the QPDF check. Several expectations compare
 * keys_of strings, which depend on key order, so reordering the dict_set calls in the builders can
 * fail a test even when the PDF means the same. Object numbers are compared as well, which fixes
 * the order in which objects are added.
 */
#include "create/document_skeleton.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "cos/open.hpp"
#include "create/testing/pdf_checks.hpp"

namespace ts::create {
namespace {

using testing::dict_of;
using testing::keys_of;

TEST(NewBlankDocument, OneLetterPageWithoutInfo) {
    auto document = new_blank_document(612, 792, 1);
    ASSERT_TRUE(document);
    const auto pages = cos::collect_pages(*document);
    ASSERT_EQ(pages.size(), 1u);
    const cos::SharedObject page = cos::get_object(*document, pages[0].number);
    EXPECT_EQ(keys_of(dict_of(page)), "/Type/Parent/MediaBox/Resources");
    // The sides are stored as reals, yet whole values are expected without a decimal point.
    EXPECT_EQ(cos::testing::written(*cos::dict_get(dict_of(page), "MediaBox")), "[0 0 612 792]");
    EXPECT_TRUE(cos::dict_get(dict_of(page), "Resources")->as_dict()->empty());
    // new_blank_document leaves /Info to a separate set_document_info call.
    EXPECT_FALSE(cos::dict_contains(document->trailer, "Info"));
    EXPECT_QPDF_ACCEPTS(testing::saved(*document));
}

TEST(NewBlankDocument, SizeAndCountLimits) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double width, height;
        std::uint64_t count;
        bool made;
    };
    // The first row sits on both side limits and the highest count at once. Each later row breaks
    // a single limit, so a wrong result points to one check. The lowest count, 1, is covered by
    // the test above.
    const Case cases[] = {
        {3, 14400, 10000, true},  {2.99, 792, 1, false}, {612, 14400.01, 1, false},
        {inf, 792, 1, false},     {612, nan, 1, false},  {612, 792, 0, false},
        {612, 792, 10001, false},
    };
    for (const Case& c : cases) {
        auto document = new_blank_document(c.width, c.height, c.count);
        EXPECT_EQ(document.has_value(), c.made) << c.width << " " << c.height << " " << c.count;
        if (!document) {
            EXPECT_EQ(document.error().display(), "invalid page size or count");
        }
    }
}

TEST(AddPage, FlatTreeInCallOrderContentFirst) {
    cos::Document document = cos::new_document();
    const std::string content = "0 0 m 1 1 l S";
    // A page without content takes one number and a page with content two: if `first` is n, the
    // stream is n+1, `second` n+2 and `third` n+3.
    const std::uint32_t first = add_page(document, 100, 200, {}).value();
    const std::uint32_t second =
        add_page(document, 100, 200, {},
                 std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size()))
            .value();
    const std::uint32_t third = add_page(document, 100, 200, {}).value();
    // The content stream takes the number before its page.
    EXPECT_EQ(second, first + 2);
    EXPECT_EQ(third, second + 1);
    const cos::Dictionary page = dict_of(cos::get_object(document, second));
    const cos::Reference contents = *cos::dict_get(page, "Contents")->as_ref();
    EXPECT_EQ(contents.number, first + 1);
    // The filter is the sole key expected in the stream's dictionary in memory; no /Length is held
    // there.
    EXPECT_EQ(keys_of(dict_of(cos::get_object(document, contents.number))), "/Filter");
    EXPECT_EQ(testing::page_content(document, cos::collect_pages(document)[1]), content);
    // Relies on cos::new_document giving the page tree object number 1.
    const cos::Dictionary tree = dict_of(cos::get_object(document, 1));
    // link_pages sets /Count before /Kids, so this order holds only if both keys are already in
    // the new tree and keep their places when overwritten.
    EXPECT_EQ(keys_of(tree), "/Type/Kids/Count");
    EXPECT_EQ(cos::testing::written(*cos::dict_get(tree, "Kids")),
              fmt::format("[{} 0 R {} 0 R {} 0 R]", first, second, third));
    EXPECT_EQ(cos::dict_get_int(tree, "Count"), 3);
}

TEST(AddPage, NoPageTreeLeavesTheDocumentAlone) {
    cos::Document document = cos::new_document();
    // An integer where a reference belongs, so page_tree_of cannot reach a catalog.
    cos::dict_set(document.trailer, "Root", cos::Object::integer(2));
    // Counted after the trailer edit, so the comparison below covers add_page alone.
    const auto before = document.changed_objects.size();
    auto page = add_page(document, 100, 100, {});
    ASSERT_FALSE(page);
    EXPECT_EQ(page.error().display(), "the new document has no page tree");
    EXPECT_EQ(document.changed_objects.size(), before);
}

TEST(SetDocumentInfo, TitleAndProducer) {
    struct Case {
        std::string title;
        std::string written;
    };
    // Plain ASCII stays a literal string, and an empty title is still written, as (). The accented
    // one becomes UTF-16BE in hex: the byte order mark FEFF, then 0043, 0061, 0066 and 00E9 for
    // its four letters.
    const Case cases[] = {
        {"Report", "(Report)"},
        {"", "()"},
        {"Caf\u00e9", "<FEFF00430061006600E9>"},
    };
    for (const Case& c : cases) {
        // A new document for each row keeps one title's /Info from being mistaken for the next
        // one's.
        cos::Document document = cos::new_document();
        set_document_info(document, c.title);
        const cos::Reference info = *cos::dict_get(document.trailer, "Info")->as_ref();
        const cos::Dictionary dict = dict_of(cos::get_object(document, info.number));
        EXPECT_EQ(keys_of(dict), "/Title/Producer");
        EXPECT_EQ(cos::testing::written(*cos::dict_get(dict, "Title")), c.written) << c.title;
        EXPECT_EQ(cos::testing::written(*cos::dict_get(dict, "Producer")), "(Tessolan)");
    }
}

}  // namespace
}  // namespace ts::create
