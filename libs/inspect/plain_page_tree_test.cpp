/*
 * Checks the plain page tree walk against MuPDF over a shared table of small generated PDFs. The
 * builders assemble files from numbered objects, and cases() pairs them with a password and the
 * expected verdict. renderer_records must run before plain_walk, because the page count it reports
 * is what the walk is told to expect. The table also drives the checks that an already loaded
 * document, and the document an inspection hands back, give the same pages as a fresh open. Page
 * count and depth limits have tests of their own.
 */
#include "inspect/plain_page_tree.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cos/testing/qpdf_tool.hpp"
#include "inspect/page_records.hpp"
#include "inspect/structure_inspection.hpp"
#include "inspect/testing/sources.hpp"
#include "render/engine_document.hpp"
#include "render/mupdf_engine.hpp"
#include "render/page_tree_walk.hpp"
#include "render/render_document.hpp"

namespace ts::inspect {
namespace {

using testing::bytes_of;
using testing::pdf_of;

namespace mupdf = render::mupdf;

struct Renderer {
    // Stays 0 when the file cannot be opened. It is filled even when the records fail, since
    // plain_walk needs a count either way.
    int page_count = 0;
    // The page records as the rendering parser alone gives them: its page
    // map and its page entries. The error text when it fails.
    std::expected<std::vector<SummaryPage>, std::string> records;
};

// Opens the file in an engine of its own, loads the page map and turns each page entry into a
// record with page_record, the same conversion the tests apply to the plain walk's entries. The
// first failure replaces the records gathered so far by its error text.
Renderer renderer_records(const std::string& file, const std::optional<std::string>& password) {
    mupdf::ErrorText error;
    mupdf::Engine* engine =
        mupdf::open_engine(reinterpret_cast<const unsigned char*>(file.data()), file.size(),
                           password ? password->c_str() : "", &error);
    if (!engine) return {0, std::unexpected(std::string("open: ") + error.text)};
    std::expected<std::vector<SummaryPage>, std::string> pages;
    if (!mupdf::load_page_map(engine, &error)) pages = std::unexpected(error.text);
    // The test of `pages` skips the loop when the page map failed to load; without it the
    // push_back below would reach into a result that holds an error.
    for (int i = 0; pages && i < mupdf::engine_page_count(engine); ++i) {
        render::PageEntry entry;
        if (!mupdf::read_page_entry(engine, i, &entry, &error)) {
            pages = std::unexpected(error.text);
            break;
        }
        pages->push_back(page_record(entry, static_cast<std::size_t>(i)));
    }
    // Read before the engine is closed, as it is gone afterwards.
    const int count = mupdf::engine_page_count(engine);
    mupdf::close_engine(engine);
    return {count, std::move(pages)};
}

// A catalog (1), a root node (2) whose entries are `root_entries`, and the
// given objects; `kids` lists the root's kids.
std::string tree_file(const std::string& kids, std::size_t count, const std::string& root_entries,
                      std::map<std::uint32_t, std::string> objects) {
    // Objects 1 and 2 belong to this builder: entries a caller gives under those numbers are
    // overwritten. `count` is written as given, so a case can claim a /Count that differs from its
    // kids.
    objects[1] = "<< /Type /Catalog /Pages 2 0 R >>";
    objects[2] =
        fmt::format("<< /Type /Pages /Kids [{}] /Count {} {} >>", kids, count, root_entries);
    return pdf_of(objects);
}

// Pages 10, 11, ... directly under the root, each with its entries.
std::string flat_file(const std::vector<std::string>& pages, const std::string& root_entries = "") {
    std::map<std::uint32_t, std::string> objects;
    std::string kids;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // Starting at 10 keeps the pages clear of the catalog and the root. The numbers run in
        // page order, so page index 2 is object 12.
        const auto number = static_cast<std::uint32_t>(10 + i);
        objects[number] = "<< /Type /Page /Parent 2 0 R " + pages[i] + " >>";
        kids += fmt::format("{} 0 R ", number);
    }
    return tree_file(kids, pages.size(), root_entries, objects);
}

std::string many_pages_file() {
    std::vector<std::string> pages;
    for (int i = 0; i < 300; ++i) {
        // The rotations cycle through -90, -45, 0, 45, 90, 135 and 180, so negative values and
        // ones that are no quarter turn are read too. The media boxes go from 100 by 700 to 399 by
        // 401, and every fifth page has a crop box with real numbers that lies inside its media
        // box.
        pages.push_back(fmt::format("/MediaBox [0 0 {} {}] /Rotate {}{}", 100 + i, 700 - i,
                                    (i % 7) * 45 - 90,
                                    i % 5 == 0 ? " /CropBox [10 10.5 80 90.25]" : ""));
    }
    return flat_file(pages);
}

// Inner nodes carry the boxes and rotation their pages inherit.
std::string inherited_file() {
    // Page order is 10, 11, 13, 12, because node 5 comes before page 12 in the kids of node 4.
    // Page 10 takes its media box and rotation from the root and its crop box from node 3, whose
    // corners are given in reverse and read as 20, 30, 300, 400. Page 13 finds its media box on
    // node 5 but overrides the rotation -180 of node 4 with its own 44.
    return tree_file(
        "3 0 R 4 0 R", 4, "/MediaBox [0 0 612 792] /Rotate 90",
        {{3,
          "<< /Type /Pages /Parent 2 0 R /Kids [10 0 R 11 0 R] /Count 2 /CropBox [300 400 "
          "20 30] >>"},
         {4, "<< /Type /Pages /Parent 2 0 R /Kids [5 0 R 12 0 R] /Count 2 /Rotate -180 >>"},
         {5,
          "<< /Type /Pages /Parent 4 0 R /Kids [13 0 R] /Count 1 /MediaBox [-5 -5 5.5 "
          "0.125] >>"},
         {10, "<< /Type /Page /Parent 3 0 R >>"},
         {11, "<< /Type /Page /Parent 3 0 R /Rotate 270.0 /UserUnit 2.5 /CropBox null >>"},
         {12, "<< /Type /Page /Parent 4 0 R /MediaBox [200 100 0 0] /UserUnit 3 >>"},
         {13, "<< /Type /Page /Parent 5 0 R /Rotate 44 >>"}});
}

// A chain of `depth` inner nodes below the root, ending in a single page. With depth 3 the nodes
// are 3, 4 and 5, and page 1000 has node 5 as its parent. `depth` must be at least 1, or the
// root's kid 3 would not exist, and small enough that the chain's numbers stay below 1000.
std::string deep_file(int depth) {
    std::map<std::uint32_t, std::string> objects;
    for (int i = 0; i < depth; ++i) {
        const int number = 3 + i;
        // The last node of the chain lists the page instead of another node.
        const int kid = i + 1 < depth ? number + 1 : 1000;
        objects[static_cast<std::uint32_t>(number)] = fmt::format(
            "<< /Type /Pages /Parent {} 0 R /Kids [{} 0 R] /Count 1 >>", number - 1, kid);
    }
    objects[1000] =
        fmt::format("<< /Type /Page /Parent {} 0 R /MediaBox [0 0 50 60] >>", depth + 2);
    return tree_file("3 0 R", 1, "", objects);
}

struct Case {
    const char* name;
    std::string file;
    // None opens the file with no password; the renderer is then given an empty string.
    std::optional<std::string> password;
    // This says only whether the plain walk gives a result. A plain tree may still have
    // lookups_as_is false, as with a wrong inner /Count.
    bool plain;  // read from the object layer
};

// The files are built anew on each call, including the qpdf runs, so a test calls this once and
// loops over the result.
std::vector<Case> cases() {
    cos::testing::QpdfTool qpdf;
    const std::string inherited = inherited_file();
    // Cases marked false break one rule of the plain walk: 3000000000 lies above the int maximum
    // of 2147483647, a root listed as its own kid repeats a number already seen, and a /Parent
    // naming node 11 is not the node that listed the page. Cases marked true may still have odd
    // counts. In "count above the pages" the root claims 3, but the walk is told to expect the
    // renderer's count.
    return {
        {"many pages", many_pages_file(), std::nullopt, true},
        {"comments",
         flat_file({"/MediaBox [0 0 300 400] /Annots [<< /Type /Annot /Subtype /Text /Rect [10 "
                    "20 30 40] /Contents (note) /T (me) >>]",
                    "/MediaBox [0 0 300 400] /Dur 3"}),
         std::nullopt, true},
        {"inherited entries", inherited, std::nullopt, true},
        {"object streams", qpdf.transform(inherited, "--object-streams=generate").value(),
         std::nullopt, true},
        {"encrypted AES R6", qpdf.transform(inherited, "--encrypt u o 256 --").value(), "u", true},
        {"encrypted RC4, owner password",
         qpdf.transform(inherited, "--allow-weak-crypto --encrypt u o 128 --use-aes=n --").value(),
         "o", true},
        {"nested 63 deep", deep_file(kPlainTreeDepth - 1), std::nullopt, true},
        // MuPDF's lookups track paths of up to eight nodes.
        {"nested 7 deep", deep_file(7), std::nullopt, true},
        {"nested 8 deep", deep_file(8), std::nullopt, true},
        {"an inner /Count below its pages",
         tree_file("3 0 R 12 0 R", 3, "/MediaBox [0 0 30 40]",
                   {{3, "<< /Type /Pages /Parent 2 0 R /Kids [10 0 R 11 0 R] /Count 1 >>"},
                    {10, "<< /Type /Page /Parent 3 0 R >>"},
                    {11, "<< /Type /Page /Parent 3 0 R /Rotate 90 >>"},
                    {12, "<< /Type /Page /Parent 2 0 R >>"}}),
         std::nullopt, true},
        {"an inner /Count not an integer",
         tree_file("3 0 R", 1, "/MediaBox [0 0 30 40]",
                   {{3, "<< /Type /Pages /Parent 2 0 R /Kids [10 0 R] /Count /One >>"},
                    {10, "<< /Type /Page /Parent 3 0 R >>"}}),
         std::nullopt, true},
        // Values carried down one branch must not reach its sibling.
        {"siblings inherit only from their own path",
         tree_file("3 0 R 4 0 R 12 0 R", 3, "/MediaBox [0 0 612 792] /Rotate 270",
                   {{3,
                     "<< /Type /Pages /Parent 2 0 R /Kids [10 0 R] /Count 1 /Rotate 90 "
                     "/MediaBox [0 0 10 20] /CropBox [1 1 5 5] >>"},
                    {4, "<< /Type /Pages /Parent 2 0 R /Kids [11 0 R] /Count 1 >>"},
                    {10, "<< /Type /Page /Parent 3 0 R >>"},
                    {11, "<< /Type /Page /Parent 4 0 R >>"},
                    {12, "<< /Type /Page /Parent 2 0 R /Rotate 180 >>"}}),
         std::nullopt, true},
        // A null entry on an inner node, which MuPDF's model holds otherwise.
        {"a null entry between a page and the root",
         tree_file("3 0 R", 1, "/MediaBox [0 0 612 792] /CropBox [0 0 300 300] /Rotate 90",
                   {{3,
                     "<< /Type /Pages /Parent 2 0 R /Kids [10 0 R] /Count 1 /CropBox null "
                     "/Rotate null >>"},
                    {10, "<< /Type /Page /Parent 3 0 R >>"}}),
         std::nullopt, true},
        {"page entries repeated, by reference and missing",
         tree_file("10 0 R 11 0 R 12 0 R", 3, "/MediaBox [0 0 30 40] /Resources 30 0 R",
                   {{10,
                     "<< /Type /Page /Parent 2 0 R /Resources << /Font << >> >> /Resources 30 0 "
                     "R /Annots 31 0 R /Trans << /S /Wipe >> /Dur 2.5 /Dur 4 >>"},
                    {11, "<< /Type /Page /Parent 2 0 R /Annots [] /Trans 32 0 R /Dur 30 0 R >>"},
                    {12, "<< /Type /Page /Parent 2 0 R >>"},
                    {30, "<< /ProcSet [/PDF] >>"},
                    {31, "[]"},
                    {32, "<< /S /Split >>"}}),
         std::nullopt, true},
        {"a kid listing the root",
         tree_file("10 0 R 2 0 R", 2, "/MediaBox [0 0 30 40]",
                   {{10, "<< /Type /Page /Parent 2 0 R >>"}}),
         std::nullopt, false},
        {"a kid naming no object",
         tree_file("10 0 R 99 0 R", 2, "/MediaBox [0 0 30 40]",
                   {{10, "<< /Type /Page /Parent 2 0 R >>"}}),
         std::nullopt, false},
        {"box by reference",
         tree_file(
             "10 0 R", 1, "",
             {{10, "<< /Type /Page /Parent 2 0 R /MediaBox 20 0 R >>"}, {20, "[0 0 300 400]"}}),
         std::nullopt, false},
        {"box of three numbers", flat_file({"/MediaBox [0 0 300]"}), std::nullopt, false},
        {"integer past int range", flat_file({"/MediaBox [0 0 3000000000 400]"}), std::nullopt,
         false},
        {"real past int range", flat_file({"/MediaBox [0 0 3000000000.5 400]"}), std::nullopt,
         false},
        {"rotation a name", flat_file({"/MediaBox [0 0 30 40]"}, "/Rotate /Left"), std::nullopt,
         false},
        {"page without /Type",
         tree_file("10 0 R 11 0 R", 2, "/MediaBox [0 0 30 40]",
                   {{10, "<< /Type /Page /Parent 2 0 R >>"}, {11, "<< /Parent 2 0 R >>"}}),
         std::nullopt, false},
        {"a page listed twice",
         tree_file("10 0 R 10 0 R", 2, "/MediaBox [0 0 30 40]",
                   {{10, "<< /Type /Page /Parent 2 0 R >>"}}),
         std::nullopt, false},
        // The root's /Count is only a hint: the renderer counts the one page.
        {"count above the pages",
         tree_file("10 0 R", 3, "/MediaBox [0 0 30 40]", {{10, "<< /Type /Page /Parent 2 0 R >>"}}),
         std::nullopt, true},
        {"a direct kid",
         tree_file("10 0 R << /Type /Page /MediaBox [0 0 1 2] >>", 2, "/MediaBox [0 0 30 40]",
                   {{10, "<< /Type /Page /Parent 2 0 R >>"}}),
         std::nullopt, false},
        {"a page with kids",
         tree_file("10 0 R", 1, "/MediaBox [0 0 30 40]",
                   {{10, "<< /Type /Page /Parent 2 0 R /Kids [] >>"}}),
         std::nullopt, false},
        {"parent cycle",
         tree_file("10 0 R", 1, "",
                   {{10, "<< /Type /Page /Parent 11 0 R /MediaBox [0 0 30 40] >>"},
                    {11, "<< /Type /Pages /Parent 11 0 R >>"}}),
         std::nullopt, false},
        // The page inherits from the tree that lists it, not from its /Parent.
        {"parent another node",
         tree_file("10 0 R", 1, "/MediaBox [0 0 30 40]",
                   {{10, "<< /Type /Page /Parent 11 0 R >>"},
                    {11, "<< /Type /Pages /MediaBox [0 0 70 80] /Kids [] /Count 0 >>"}}),
         std::nullopt, false},
        {"parent not a reference",
         tree_file("10 0 R", 1, "", {{10, "<< /Type /Page /Parent << /MediaBox [0 0 5 5] >> >>"}}),
         std::nullopt, false},
    };
}

// The case's object-layer source and its plain walk over the pages MuPDF counts.
struct PlainWalk {
    // Kept together with the walk's result, because a test reads the same pages again from this
    // very layer and compares the views. Null when the file could not be opened.
    std::unique_ptr<LayerSource> layer;
    std::optional<PlainTreePages> plain;
};

// Takes the expected page count from the renderer and not from the root's /Count. A renderer that
// failed to open reports 0, for which the walk gives none.
PlainWalk plain_walk(const Case& c, const Renderer& renderer) {
    PlainWalk walk{testing::open_layer(c.file, c.password), std::nullopt};
    // Without a layer the result stays empty; the tests assert the layer before they look at it.
    if (walk.layer)
        walk.plain =
            plain_tree_page_entries(*walk.layer, static_cast<std::size_t>(renderer.page_count));
    return walk;
}

// Makes two comparisons with the renderer's records: first the pages of the whole inspection, then
// the entries of the plain walk alone. The first holds for trees that are not plain as well, since
// the renderer is asked about those.
TEST(PlainPageTree, RecordsMatchTheRenderingParser) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const Renderer renderer = renderer_records(c.file, c.password);
        const std::expected<std::vector<SummaryPage>, std::string>& reference = renderer.records;
        const auto summary = inspect_structure(bytes_of(c.file), c.password);
        // A renderer that succeeds with no pages counts as a failure here, because the inspection
        // must give no summary for such a file.
        ASSERT_EQ(summary.has_value(), reference.has_value() && !reference->empty())
            << (summary ? std::string() : summary.error().message())
            << (reference ? std::string() : reference.error());
        if (summary) {
            EXPECT_EQ(summary->pages, *reference);
        }

        const PlainWalk walk = plain_walk(c, renderer);
        ASSERT_TRUE(walk.layer);
        const std::optional<PlainTreePages>& plain = walk.plain;
        // Checked in both directions. The summary comes out right even when the walk gives up
        // needlessly, so only this line notices a tree that has stopped being read as plain.
        EXPECT_EQ(plain.has_value(), c.plain);
        if (!plain) continue;
        const std::vector<render::PageEntry>& entries = plain->entries;
        // Both assertions guard the loop below, which dereferences the reference and indexes it by
        // the walk's positions.
        ASSERT_TRUE(reference) << reference.error();
        ASSERT_EQ(entries.size(), reference->size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // Compares finished records, so page order, label and object number are checked along
            // with the box, size and rotation.
            EXPECT_EQ(page_record(entries[i], i), (*reference)[i]) << i;
        }
    }
}

// Two absent entries are the same, and an absent one differs from any present one. Present views
// must agree in raw, kind and value.
bool same_view(const std::optional<ObjectView>& a, const std::optional<ObjectView>& b) {
    if (!a || !b) return a.has_value() == b.has_value();
    return a->raw == b->raw && a->kind == b->kind && a->value == b->value;
}

// The walk hands over each page's entries; they must be the very values a
// read of the page dictionaries finds.
TEST(PlainPageTree, PageEntriesAreThoseOfAFreshRead) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const PlainWalk walk = plain_walk(c, renderer_records(c.file, c.password));
        ASSERT_TRUE(walk.layer);
        const std::optional<PlainTreePages>& plain = walk.plain;
        if (!plain) continue;
        // The ids are taken from the walk in its own order, so index i means the same page in both
        // lists.
        std::vector<ObjectId> ids;
        for (const render::PageEntry& entry : plain->entries)
            ids.push_back({entry.number, entry.generation});
        const std::vector<PageEntries> fresh = read_page_entries(*walk.layer, ids);
        ASSERT_EQ(plain->page_entries.size(), fresh.size());
        for (std::size_t i = 0; i < fresh.size(); ++i) {
            SCOPED_TRACE(i);
            const PageEntries& handed = plain->page_entries[i];
            // Asserted first because same_view also accepts two missing views, which would let a
            // page without a dictionary pass.
            ASSERT_TRUE(handed.dict);
            EXPECT_TRUE(same_view(handed.dict, fresh[i].dict));
            // One case gives /Resources and /Dur twice on a page, so these lines also check that
            // both readers settle on the same one of the repeated entries.
            EXPECT_TRUE(same_view(handed.resources, fresh[i].resources));
            EXPECT_TRUE(same_view(handed.parent, fresh[i].parent));
            EXPECT_TRUE(same_view(handed.annots, fresh[i].annots));
            EXPECT_TRUE(same_view(handed.trans, fresh[i].trans));
            EXPECT_TRUE(same_view(handed.dur, fresh[i].dur));
        }
    }
}

// Opening hands the inspection the document it has loaded (with its own,
// larger decode limit); the summary is the one a fresh load gives.
TEST(InspectStructure, ALoadedDocumentGivesTheSameSummary) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const cos::SharedBytes bytes = bytes_of(c.file);
        auto loaded =
            cos::load_document(bytes, cos::OpenCredentials::password(c.password), 1'073'741'824);
        // Loading has to succeed for every case, even those whose tree is not plain: the tree's
        // shape is judged later, by the inspection.
        ASSERT_TRUE(loaded);
        const auto fresh = inspect_structure(bytes, c.password);
        const auto shared = inspect_structure(bytes, c.password, *loaded);
        // Both must succeed or both must fail. The messages streamed here show which side failed
        // and why.
        ASSERT_EQ(shared.has_value(), fresh.has_value())
            << (fresh ? std::string() : fresh.error().message())
            << (shared ? std::string() : shared.error().message());
        if (fresh) {
            EXPECT_EQ(*shared, *fresh);
        } else {
            // A failure must also read the same, so a caller cannot tell from the error whether
            // the document was loaded beforehand.
            EXPECT_EQ(shared.error().message(), fresh.error().message());
        }
    }
}

TEST(PlainPageTree, AnotherPageCountGivesNone) {
    // The pages have no /MediaBox at all. That is still plain, since a missing box is accepted and
    // reads as zeros.
    std::unique_ptr<LayerSource> layer = testing::open_layer(flat_file({"", "", ""}));
    ASSERT_TRUE(layer);
    EXPECT_TRUE(plain_tree_page_entries(*layer, 3));
    // With 2 expected, the walk stops on meeting the third page. With 4 it runs to the end and
    // finds one too few, and 0 is refused before the tree is read.
    EXPECT_FALSE(plain_tree_page_entries(*layer, 2));
    EXPECT_FALSE(plain_tree_page_entries(*layer, 4));
    EXPECT_FALSE(plain_tree_page_entries(*layer, 0));
}

// Deeper trees are read through the rendering parser's page map.
TEST(PlainPageTree, TreesPastThePlainDepthGiveNone) {
    // The depths are 62, 63, 64 and 70, around the limit of 64. The root is at depth 0, so 63 is
    // the last one accepted.
    for (const int depth :
         {kPlainTreeDepth - 2, kPlainTreeDepth - 1, kPlainTreeDepth, kPlainTreeDepth + 6}) {
        SCOPED_TRACE(depth);
        std::unique_ptr<LayerSource> layer = testing::open_layer(deep_file(depth));
        ASSERT_TRUE(layer);
        // The deepest inner node sits at `depth`.
        EXPECT_EQ(plain_tree_page_entries(*layer, 1).has_value(), depth < kPlainTreeDepth);
    }
}

// Whether MuPDF's own walk finds that its lookups by index read the tree as
// it stands.
bool renderer_walk_as_is(const std::string& file, const std::optional<std::string>& password) {
    mupdf::ErrorText error;
    mupdf::Engine* engine =
        mupdf::open_engine(reinterpret_cast<const unsigned char*>(file.data()), file.size(),
                           password ? password->c_str() : "", &error);
    // No engine means nothing to close, so returning early leaks nothing.
    if (!engine) return false;
    mupdf::DrawSettings settings;
    mupdf::PageRun run;
    mupdf::PageTreeWalk walk;
    bool as_is = false;
    // The run supplies the context and document that the walk needs; if it cannot be opened, the
    // answer stays false.
    if (mupdf::open_page_run(engine, &settings, &run, &error)) {
        // MuPDF reports errors by a long jump, which has to land in a matching fz_catch. The catch
        // assigns the result itself, so it does not depend on what the variable held when the jump
        // was taken.
        fz_try(run.ctx) { as_is = mupdf::walk_page_tree(run.ctx, run.doc, walk); }
        fz_catch(run.ctx) { as_is = false; }
    }
    mupdf::close_engine(engine);
    return as_is;
}

TEST(PlainPageTree, LookupsAsIsAgreeWithTheRenderersWalk) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const PlainWalk walk = plain_walk(c, renderer_records(c.file, c.password));
        ASSERT_TRUE(walk.layer);
        const std::optional<PlainTreePages>& plain = walk.plain;
        if (!plain) continue;
        // Compared for equality, so a flag that is too strict fails just like one that is too lax.
        // With 7 nested nodes it is true; with 8 the deepest node reaches the lookup bound and it
        // is false. An inner /Count of 1 over two pages also makes it false.
        EXPECT_EQ(plain->lookups_as_is, renderer_walk_as_is(c.file, c.password));
    }
}

// The document the inspection hands on finds every page a fresh open of the
// bytes finds, by MuPDF's own lookup: a page count taken without the walk
// must only be taken where the lookups read the tree as it stands.
TEST(InspectStructure, TheHandedDocumentFindsThePagesAFreshOpenFinds) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const cos::SharedBytes bytes = bytes_of(c.file);
        auto loaded =
            cos::load_document(bytes, cos::OpenCredentials::password(c.password), 1'073'741'824);
        ASSERT_TRUE(loaded);
        FieldCarry carry;
        render::OpenedDocument opened;
        const auto summary = inspect_structure(bytes, c.password, *loaded, carry, &opened);
        if (!summary) {
            // A failed inspection must leave the caller's document empty.
            EXPECT_FALSE(opened.document);
            continue;
        }
        ASSERT_TRUE(opened.document);
        EXPECT_EQ(opened.document->bytes(), bytes);
        // A missing password is handed on as an empty string, not as an absent value.
        EXPECT_EQ(opened.password, c.password.value_or(""));
        const std::unique_ptr<render::RenderDocument> fresh =
            render::open_render_document(bytes, c.password ? &*c.password : nullptr);
        ASSERT_TRUE(fresh);
        // Must hold before the loop, which uses one index to look up pages in both documents.
        ASSERT_EQ(opened.document->page_count(), fresh->page_count());
        EXPECT_EQ(opened.document->page_count(), summary->pages.size());
        for (int i = 0; i < static_cast<int>(fresh->page_count()); ++i) {
            mupdf::ErrorText error;
            render::PageEntry handed_entry;
            render::PageEntry fresh_entry;
            ASSERT_TRUE(mupdf::read_page_entry(opened.document->engine(), i, &handed_entry, &error))
                << error.text;
            ASSERT_TRUE(mupdf::read_page_entry(fresh->engine(), i, &fresh_entry, &error))
                << error.text;
            // The records include the object number and generation, so a lookup that lands on
            // another page of the same shape is told apart.
            EXPECT_EQ(page_record(handed_entry, i), page_record(fresh_entry, i)) << i;
        }
    }
}

}  // namespace
}  // namespace ts::inspect
