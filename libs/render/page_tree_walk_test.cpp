// Page trees MuPDF's own lookups misread are drawn as the object layer lists
// them: the same pages on every open, each with what it inherits.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "cos/open.hpp"
#include "cos/page_tree.hpp"
#include "render/mupdf_engine.hpp"
#include "render/page_renderer.hpp"
#include "render/render_document.hpp"
#include "render/testing/pdf_builder.hpp"

namespace ts::render {
namespace {

using fixtures::deep_page_tree;
using fixtures::PdfBuilder;

DocumentBytes shared_document(std::vector<std::uint8_t> bytes) {
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
}

RenderResult draw(PageRenderer& renderer, std::uint64_t page) {
    return run_render_request(renderer, {page, 0, WholePage{}, 1, false, false});
}

std::size_t object_layer_pages(const std::vector<std::uint8_t>& bytes) {
    auto document = cos::load_document(cos::share_bytes(cos::Bytes(bytes.begin(), bytes.end())),
                                       cos::OpenCredentials::password(), 1 << 20);
    EXPECT_TRUE(document);
    return document ? cos::collect_pages(*document).size() : 0;
}

// Half of blue (even pages) or red (odd pages) over white.
bool shows_page_colour(const RenderResult& r, std::uint64_t page) {
    const Rgba p = r.pixels.at(std::size_t{r.height / 2} * r.width + r.width / 2);
    const auto near = [](int value, int expected) { return std::abs(value - expected) <= 2; };
    const bool red = page % 2 == 1;
    return near(p.r, red ? 255 : 128) && near(p.g, 128) && near(p.b, red ? 128 : 255);
}

class DeepPageTree : public ::testing::TestWithParam<int> {};

// MuPDF 1.21 looked such pages up with a list of nodes that loses entries
// past eight levels, which reported cycles at random, and gives up on
// inherited entries past 100 levels.
TEST_P(DeepPageTree, GivesTheSamePagesOnEveryOpenAndDrawsEach) {
    constexpr int kPages = 3;
    const auto bytes = deep_page_tree(GetParam(), kPages, "/MediaBox [0 0 60 30] /Rotate 90");
    ASSERT_EQ(object_layer_pages(bytes), std::size_t{kPages});
    const DocumentBytes shared = shared_document(bytes);
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE(run);
        PageRenderer renderer = new_page_renderer(shared, {});
        ASSERT_TRUE(renderer.has_document());
        ASSERT_EQ(renderer.document()->page_count(), std::uint64_t{kPages});
        for (std::uint64_t page = 0; page < kPages; ++page) {
            const RenderResult r = draw(renderer, page);
            ASSERT_FALSE(r.error) << *r.error;
            // The inherited box, turned by the inherited rotation.
            EXPECT_EQ(r.width, 30u);
            EXPECT_EQ(r.height, 60u);
            // The inherited resources' graphics state halves the fill.
            EXPECT_TRUE(shows_page_colour(r, page)) << page;
        }
    }
}

// A second document of the same bytes, as each render worker opens, reads
// the same pages: its own flat copy when the first needed one, else the
// first one's count.
TEST_P(DeepPageTree, ADocumentOpenedBesideReadsTheSamePages) {
    const DocumentBytes bytes =
        shared_document(deep_page_tree(GetParam(), 2, "/MediaBox [0 0 60 30]"));
    const auto base = open_render_document(bytes, nullptr);
    ASSERT_TRUE(base);
    ASSERT_EQ(base->page_count(), 2u);
    const auto beside = open_render_document_beside(*base, nullptr);
    ASSERT_TRUE(beside);
    EXPECT_EQ(beside->page_count(), 2u);
    PageEntry entry;
    mupdf::ErrorText error;
    ASSERT_TRUE(mupdf::read_page_entry(beside->engine(), 1, &entry, &error)) << error.text;
    EXPECT_EQ(entry.media, (std::array<double, 4>{0, 0, 60, 30}));
}

INSTANTIATE_TEST_SUITE_P(Depths, DeepPageTree, ::testing::Values(2, 9, 100, 101, 1000));

// A tree whose counts or repeats MuPDF would look up otherwise than the
// object layer lists it gives the object layer's pages, in its order.
struct IrregularTree {
    const char* name;
    std::string kids;  // of the root, over pages 3 (50 wide), 4 (60) and node 5
    std::string node;  // object 5, a node listing page 6 (70 wide)
    std::vector<std::uint32_t> widths;
};

TEST(IrregularPageTree, DrawsThePagesTheObjectLayerLists) {
    const std::vector<IrregularTree> cases = {
        {"inner count too high",
         "3 0 R 5 0 R 4 0 R",
         "<< /Type /Pages /Parent 2 0 R /Kids [6 0 R] /Count 5 >>",
         {50, 70, 60}},
        {"inner count zero",
         "5 0 R 3 0 R",
         "<< /Type /Pages /Parent 2 0 R /Kids [6 0 R] /Count 0 >>",
         {70, 50}},
        {"node listing its parent",
         "3 0 R 5 0 R 4 0 R",
         "<< /Type /Pages /Parent 2 0 R /Kids [2 0 R 6 0 R] /Count 1 >>",
         {50, 70, 60}},
        {"page listed twice",
         "4 0 R 3 0 R 4 0 R",
         "<< /Type /Pages /Kids [] /Count 0 >>",
         {60, 50, 60}},
    };
    for (const IrregularTree& c : cases) {
        SCOPED_TRACE(c.name);
        PdfBuilder pdf;
        pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
        pdf.add("<< /Type /Pages /Kids [" + c.kids + "] /Count 9 >>");
        pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 50 10] >>");
        pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 60 10] >>");
        pdf.add(c.node);
        pdf.add("<< /Type /Page /Parent 5 0 R /MediaBox [0 0 70 10] >>");
        const auto bytes = pdf.finish(1);
        ASSERT_EQ(object_layer_pages(bytes), c.widths.size());
        PageRenderer renderer = new_page_renderer(shared_document(bytes), {});
        ASSERT_TRUE(renderer.has_document());
        ASSERT_EQ(renderer.document()->page_count(), c.widths.size());
        for (std::uint64_t page = 0; page < c.widths.size(); ++page) {
            const RenderResult r = draw(renderer, page);
            ASSERT_FALSE(r.error) << *r.error;
            EXPECT_EQ(r.width, c.widths[page]) << page;
        }
    }
}

// One page that /Kids lists more often than the object layer lists a
// repeated kid: both stop at the same number of pages.
TEST(IrregularPageTree, AKidRepeatedPastTheCapGivesTheObjectLayersCount) {
    constexpr std::size_t kRepeats = cos::kRepeatedPageTreeNodes + 5'000;
    std::string kids;
    for (std::size_t i = 0; i < kRepeats; ++i) kids += "3 0 R ";
    PdfBuilder pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /MediaBox [0 0 40 20] /Kids [" + kids + "] /Count " +
            std::to_string(kRepeats) + " >>");
    pdf.add("<< /Type /Page /Parent 2 0 R >>");
    const auto bytes = pdf.finish(1);
    const std::size_t listed = object_layer_pages(bytes);
    ASSERT_EQ(listed, cos::kRepeatedPageTreeNodes + 1);
    PageRenderer renderer = new_page_renderer(shared_document(bytes), {});
    ASSERT_TRUE(renderer.has_document());
    ASSERT_EQ(renderer.document()->page_count(), listed);
    const RenderResult last = draw(renderer, listed - 1);
    ASSERT_FALSE(last.error) << *last.error;
    EXPECT_EQ(last.width, 40u);
    EXPECT_TRUE(draw(renderer, listed).error);
}

}  // namespace
}  // namespace ts::render
