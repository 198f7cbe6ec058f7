/*
 * Runs the outline reader on small PDFs built in memory from maps of object number to object body.
 * The parameterized tests read each file through both source kinds and check absent outlines,
 * repeated bookmarks, the two limits and the fields of single bookmarks. The last test flattens
 * our tree and MuPDF's own outline into the same kind of rows and expects them to be equal.
 */
#include "inspect/bookmark_outline.hpp"

#include <gtest/gtest.h>

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <fmt/format.h>

#include "inspect/testing/sources.hpp"

namespace ts::inspect {
namespace {

using testing::SourceKind;
using Objects = std::map<std::uint32_t, std::string>;

// Three pages 3, 4, 5; the catalog carries `catalog_entries`.
Objects document(std::string_view catalog_entries, Objects more = {}) {
    // The fixed objects are written over `more`, so numbers 1 to 5 are taken; the tests put their
    // own objects at 9 and above.
    more[1] = fmt::format("<< /Type /Catalog /Pages 2 0 R {} >>", catalog_entries);
    more[2] = "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>";
    for (std::uint32_t n : {3, 4, 5})
        more[n] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>";
    return more;
}

// A chain of `count` bookmarks from object `first` on, each the /First of
// the one before (`nested`) or its /Next.
Objects chain(std::uint32_t count, bool nested) {
    Objects objects = document("/Outlines 9 0 R");
    objects[9] = "<< /First 10 0 R >>";
    // A count of 3 gives objects 10, 11 and 12 titled b0, b1 and b2. The last one has no link, so
    // the chain ends by itself and only a limit can make the result truncated.
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t n = 10 + i;
        objects[n] = i + 1 < count ? fmt::format("<< /Title (b{}) /{} {} 0 R >>", i,
                                                 nested ? "First" : "Next", n + 1)
                                   : fmt::format("<< /Title (b{}) >>", i);
    }
    return objects;
}

// Follows the first child only, which is enough for a nested chain, where a node has at most one
// child. An empty list has depth 0.
std::size_t depth_of(const std::vector<OutlineNode>& nodes) {
    std::size_t depth = 0;
    for (const std::vector<OutlineNode>* level = &nodes; !level->empty();
         level = &level->front().children)
        ++depth;
    return depth;
}

class OutlineTest : public ::testing::TestWithParam<SourceKind> {
  protected:
    // The file bytes and the source are kept in the fixture, so they outlive the context that
    // refers to the source. The next call replaces both.
    StructureSummary read(const Objects& objects) {
        file_ = testing::pdf_of(objects);
        source_ = testing::open_source(GetParam(), file_);
        EXPECT_NE(source_, nullptr);
        InspectContext context = build_inspect_context(*source_);
        StructureSummary summary;
        read_bookmark_outline(context, *source_->catalog(), summary);
        return summary;
    }

    std::string file_;
    std::unique_ptr<InspectSource> source_;
};

// Three ways to have no outline: no /Outlines at all, a dictionary without /First, and a reference
// to object 7, which the file does not define.
TEST_P(OutlineTest, NoOutline) {
    for (const Objects& objects :
         {document(""), document("/Outlines << /Count 0 >>"), document("/Outlines 7 0 R")}) {
        const StructureSummary summary = read(objects);
        EXPECT_TRUE(summary.outline.empty());
        EXPECT_FALSE(summary.outline_truncated);
    }
}

TEST_P(OutlineTest, RepeatsEndTheirChain) {
    // 10 -> 11 -> 10 again; 11's /First is itself.
    Objects objects = document("/Outlines << /First 10 0 R >>");
    objects[10] = "<< /Title (one) /Next 11 0 R >>";
    // 11 is already marked as visited when its own /First is read, so the child level yields
    // nothing. Its /Next then meets 10 again and ends the top level. A repeat is not a cut, so
    // truncated stays false, and /Count 2 opens the node although it has no children.
    objects[11] = "<< /Title (two) /Next 10 0 R /First 11 0 R /Count 2 >>";
    const StructureSummary summary = read(objects);
    ASSERT_EQ(summary.outline.size(), 2u);
    EXPECT_EQ(summary.outline[1].title, "two");
    EXPECT_TRUE(summary.outline[1].children.empty());
    EXPECT_TRUE(summary.outline[1].open);
    EXPECT_FALSE(summary.outline_truncated);
}

TEST_P(OutlineTest, AtMost10000Bookmarks) {
    // The 10,001st bookmark is what sets the flag. Titles count from 0, so the last one kept is
    // b9999.
    const StructureSummary summary = read(chain(10'001, false));
    EXPECT_EQ(summary.outline.size(), 10'000u);
    EXPECT_EQ(summary.outline.back().title, "b9999");
    EXPECT_TRUE(summary.outline_truncated);

    const StructureSummary exact = read(chain(10'000, false));
    EXPECT_EQ(exact.outline.size(), 10'000u);
    EXPECT_FALSE(exact.outline_truncated);
}

TEST_P(OutlineTest, AtMost33Levels) {
    // The bookmark on the 33rd level still has a /First here, which is dropped and sets the flag.
    // In the chain of 33 below, the last bookmark has none, so the same depth comes out
    // untruncated.
    const StructureSummary deep = read(chain(34, true));
    EXPECT_EQ(depth_of(deep.outline), 33u);
    EXPECT_TRUE(deep.outline_truncated);

    const StructureSummary fits = read(chain(33, true));
    EXPECT_EQ(depth_of(fits.outline), 33u);
    EXPECT_FALSE(fits.outline_truncated);
}

TEST_P(OutlineTest, FieldsOfOneBookmark) {
    Objects objects = document(
        "/Outlines << /First 10 0 R >> /Names << /Dests << /Names [(n) [5 0 R /Fit]] >> >>");
    // Pages 3, 4 and 5 have indexes 0, 1 and 2, so this destination is page index 1.
    objects[10] = "<< /Title (count -3) /Count -3 /Next 11 0 R /Dest [4 0 R /Fit] >>";
    // A URI action has no /D, so the bookmark ends up without a destination.
    objects[11] = "<< /Title (count 0) /Count 0 /Next 12 0 R /A << /S /URI /URI (http://x) >> >>";
    // Object 20 holds 5, yet the node stays closed because the reader takes /Count as it stands.
    // The name n leads through the /Names tree to page index 2.
    objects[12] =
        "<< /Title (indirect count) /Count 20 0 R /Next 13 0 R "
        "/A << /S /GoTo /D (n) >> >>";
    // The name in /Dest is not defined, so the reader falls back to /A, here an indirect action
    // that leads to page index 0. Without a /Title the title is empty.
    objects[13] = "<< /Count 1 /Next 14 0 R /Dest (missing) /A 21 0 R >>";
    // The title is UTF-16 with a byte order mark. /nowhere is in neither name table and there is
    // no /A to fall back to.
    objects[14] = "<< /Title <FEFF00480069> /Dest /nowhere >>";
    objects[20] = "5";
    objects[21] = "<< /S /GoTo /D [3 0 R /XYZ 1 2 3] >>";
    const StructureSummary summary = read(objects);
    ASSERT_EQ(summary.outline.size(), 5u);
    const auto& b = summary.outline;
    EXPECT_EQ(b[0].title, "count -3");
    EXPECT_FALSE(b[0].open);
    EXPECT_EQ(b[0].destination, (Destination{1, {DestinationView::Fit{}}}));
    EXPECT_FALSE(b[1].open);
    EXPECT_EQ(b[1].destination, std::nullopt);
    EXPECT_FALSE(b[2].open);
    EXPECT_EQ(b[2].destination, (Destination{2, {DestinationView::Fit{}}}));
    EXPECT_TRUE(b[3].open);
    EXPECT_EQ(b[3].title, "");
    EXPECT_EQ(b[3].destination, (Destination{0, {DestinationView::Xyz{1, 2, 3}}}));
    EXPECT_EQ(b[4].title, "Hi");
    EXPECT_EQ(b[4].destination, std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(BothSources, OutlineTest,
                         ::testing::Values(SourceKind::Layer, SourceKind::Reader),
                         testing::source_name);

// MuPDF's own outline as (level, title, page, open) rows.
struct Row {
    std::size_t level;
    std::string title;
    int page;
    bool open;
    friend bool operator==(const Row&, const Row&) = default;
};

// Siblings by loop and children by recursion, a parent before its children. Order and level
// together fix the shape of the tree, so equal rows mean equal nesting.
void mupdf_rows(fz_context* ctx, fz_outline* node, std::size_t level, std::vector<Row>& rows) {
    for (; node; node = node->next) {
        rows.push_back(
            {level, node->title ? node->title : "", node->page.page, node->is_open != 0});
        mupdf_rows(ctx, node->down, level + 1, rows);
    }
}

// Visits nodes in the same order as mupdf_rows, as the rows are compared by position. A node
// without a destination gets page -1.
void our_rows(const std::vector<OutlineNode>& nodes, std::size_t level, std::vector<Row>& rows) {
    for (const OutlineNode& node : nodes) {
        const int page = node.destination ? static_cast<int>(node.destination->page_index) : -1;
        rows.push_back({level, node.title, page, node.open});
        our_rows(node.children, level + 1, rows);
    }
}

TEST(OutlineAgainstMupdf, TitlesNestingAndPages) {
    Objects objects =
        document("/Outlines 9 0 R /Names << /Dests << /Names [(third) [5 0 R /Fit]] >> >>");
    // /Last, /Parent and /Prev complete the links for MuPDF; our reader does not use them.
    objects[9] = "<< /Type /Outlines /First 10 0 R /Last 13 0 R /Count 5 >>";
    objects[10] =
        "<< /Title (Chapter 1) /Parent 9 0 R /Next 13 0 R /First 11 0 R /Last 12 0 R "
        "/Count 2 /Dest [3 0 R /XYZ 0 200 0] >>";
    objects[11] = "<< /Title (Section 1.1) /Parent 10 0 R /Next 12 0 R /Dest [4 0 R /Fit] >>";
    objects[12] =
        "<< /Title (Section 1.2) /Parent 10 0 R /Prev 11 0 R "
        "/A << /S /GoTo /D (third) >> >>";
    objects[13] =
        "<< /Title (Chapter 2) /Parent 9 0 R /Prev 10 0 R /First 14 0 R /Last 14 0 R "
        "/Count -1 /Dest (third) >>";
    // The doubled backslash leaves the PDF octal escape \351 in the file, so both readers must
    // decode a byte outside ASCII.
    objects[14] = "<< /Title (Caf\\351) /Parent 13 0 R /Dest [3 0 R /FitH 10] >>";
    const std::string file = testing::pdf_of(objects);

    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_register_document_handlers(ctx);
    fz_stream* stream =
        fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(file.data()), file.size());
    fz_document* doc = fz_open_document_with_stream(ctx, "application/pdf", stream);
    fz_outline* outline = fz_load_outline(ctx, doc);
    std::vector<Row> expected;
    mupdf_rows(ctx, outline, 0, expected);
    // The rows own copies of the titles, so the outline can go before the comparison. The context
    // is dropped last because the other drops need it.
    fz_drop_outline(ctx, outline);
    fz_drop_document(ctx, doc);
    fz_drop_stream(ctx, stream);
    fz_drop_context(ctx);
    // Without this check, two empty outlines would compare equal and the test would prove nothing.
    ASSERT_EQ(expected.size(), 5u);

    for (SourceKind kind : {SourceKind::Layer, SourceKind::Reader}) {
        auto source = testing::open_source(kind, file);
        InspectContext context = build_inspect_context(*source);
        StructureSummary summary;
        read_bookmark_outline(context, *source->catalog(), summary);
        std::vector<Row> rows;
        our_rows(summary.outline, 0, rows);
        EXPECT_EQ(rows, expected);
    }
}

}  // namespace
}  // namespace ts::inspect
