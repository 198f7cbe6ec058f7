/*
 * Opens one-page files built around short content strings, scans them and checks the counts, fonts
 * and flags that come back. scan_test_file supplies fixed resources to which a test adds its own
 * forms, and scan_test_pages runs the scan as a caller would, with a fresh context for each page
 * scanned. The first tests cover what counts as painting and what is recorded. The later ones
 * cover forms: drawing themselves, being drawn repeatedly, and nesting down to the depth limit.
 */
#include "a11y/checker_content_scan.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "a11y/testing/tagged_files.hpp"
#include "base/testing/cpu_time.hpp"
#include "cos/page_tree.hpp"

namespace ts::a11y {
namespace {

using testing::FileObject;

// One page (10) whose content is `content`; resources name the font /F1
// (20), the image /Im0 (21), the forms /Fm0.. (30..) and /Pr (a property
// list with MCID).
std::vector<FileObject> scan_test_file(std::string content, std::vector<FileObject> extra = {}) {
    // The resources name forms 30 and 31, but those objects exist only if the test passes them in
    // extra. The /Direct entries hold dictionaries in place instead of references, for the
    // branches that skip such entries, and /Lang is a property list without MCID.
    std::vector<FileObject> objects = {
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2, "<< /Type /Pages /Kids [10 0 R] /Count 1 >>"},
        {10,
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 11 0 R /Resources << "
         "/Font << /F1 20 0 R /Direct << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> "
         "/XObject << /Im0 21 0 R /Fm0 30 0 R /Fm1 31 0 R /Direct << /Subtype /Form >> >> "
         "/Properties << /Pr << /MCID 0 >> /PrRef 22 0 R /Lang << /Lang (en) >> >> >> >>"},
        {11, "", content},
        {20, std::string(testing::kHelvetica)},
        {21,
         "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
         "/BitsPerComponent 8",
         "x"},
        {22, "<< /MCID 4 >>"},
    };
    objects.insert(objects.end(), extra.begin(), extra.end());
    return objects;
}

ContentScanResults scan_test_pages(const cos::Document& document,
                                   std::vector<std::uint64_t> indexes) {
    const std::vector<cos::PageEntry> pages = cos::collect_pages(document);
    ContentScanResults results;
    // An index given twice scans that page twice with separate contexts, but both runs add to the
    // same results.
    for (std::uint64_t index : indexes) {
        ContentScanContext context{document, results, index, {}, {}, {}};
        auto resources = std::make_shared<const cos::Dictionary>(
            dict_get_dictionary(document, pages.at(index).dict, "Resources"));
        // The temporary content bytes live until this call returns, which is as long as the scan
        // reads them.
        scan_untagged_content(context, page_content_bytes(document, pages.at(index).dict),
                              resources, false, 0);
    }
    return results;
}

// The map has no entry for a page without untagged painting, so a missing entry reads as 0.
std::uint64_t untagged_on_page(const ContentScanResults& results, std::uint64_t page = 0) {
    const auto found = results.untagged_by_page.find(page);
    return found == results.untagged_by_page.end() ? 0 : found->second;
}

TEST(CheckerContentScan, CountsPaintingOutsideTaggedAndArtifactContent) {
    // Drawn uncovered, this form counts 2: the fill, and the Tj, because /Span BMC is neither
    // tagged nor an artifact.
    const FileObject form{30, "/Type /XObject /Subtype /Form /BBox [0 0 1 1]",
                          "0 0 1 1 re f /Span BMC (x) Tj EMC"};
    struct Case {
        std::string content;
        std::uint64_t count;
    };
    // The case expecting 10 runs through every path painting and shading operator once; its m and
    // l build the path and add nothing. The case with a surplus EMC after a closed artifact
    // expects 1, as the stray operator must not affect the fill after it.
    const std::vector<Case> cases = {
        {"/Artifact BMC 0 0 1 1 re f BT /F1 1 Tf (a) Tj ET EMC", 0},
        {"/P <</MCID 3>> BDC BT (a) Tj ET EMC", 0},
        {"/P <</MCID (any)>> BDC BT (a) Tj ET EMC", 0},
        {"/P <</Lang (en)>> BDC BT (a) Tj ET EMC", 1},
        {"/P /Pr BDC 0 0 1 1 re f EMC", 0},
        {"/P /PrRef BDC 0 0 1 1 re f EMC", 0},
        {"/P /Lang BDC 0 0 1 1 re f EMC", 1},
        {"/P /Missing BDC 0 0 1 1 re f EMC", 1},
        {"/Artifact <</Type /Pagination>> BDC 0 0 1 1 re f EMC", 0},
        {"/Artifact BMC /Span BMC 0 0 1 1 re f EMC EMC", 0},
        {"0 0 m 1 1 l n 0 0 1 1 re W n", 0},
        {"0 0 1 1 re f", 1},
        {"0 0 m 1 1 l S s f f* F B B* b b* /Sh sh", 10},
        {"BT [(a) 2 (b)] TJ (c) ' 1 2 (d) \" ET", 3},
        {"EMC 0 0 1 1 re f", 1},
        {"/Artifact BMC /Fm0 Do EMC", 0},
        {"/Fm0 Do", 2},
        {"/Im0 Do BI /W 1 /H 1 /CS /G /BPC 8 ID x EI", 2},
        {"/Artifact BMC BI /W 1 /H 1 /CS /G /BPC 8 ID x EI EMC", 0},
        {"/Direct Do /Missing Do", 0},
        {"/Artifact BMC EMC EMC 0 0 1 1 re f", 1},
    };
    for (const Case& c : cases) {
        const cos::Document document = testing::open_file(scan_test_file(c.content, {form}));
        EXPECT_EQ(untagged_on_page(scan_test_pages(document, {0})), c.count) << c.content;
    }
}

TEST(CheckerContentScan, TextImageAndFontFacts) {
    const cos::Document document = testing::open_file(scan_test_file(
        "/Artifact BMC BI /W 1 /H 1 /CS /G /BPC 8 ID x EI EMC BT /F1 1 Tf /Direct 1 Tf ET"));
    // The image is drawn inside an artifact and still sets shows_images, while selecting fonts
    // without showing a string leaves shows_text false.
    const ContentScanResults images = scan_test_pages(document, {0, 0});
    EXPECT_TRUE(images.shows_images);
    EXPECT_FALSE(images.shows_text);
    ASSERT_TRUE(images.fonts_by_page.contains(0));
    // The /Direct font was selected too, but it has no object number to record.
    EXPECT_EQ(images.fonts_by_page.at(0), (std::set<cos::Reference>{{20, 0}}));

    const cos::Document text =
        testing::open_file(scan_test_file("/Artifact BMC BT (a) Tj ET EMC 0 0 1 1 re f"));
    const ContentScanResults twice = scan_test_pages(text, {0, 0});
    EXPECT_TRUE(twice.shows_text);
    EXPECT_FALSE(twice.shows_images);
    EXPECT_EQ(untagged_on_page(twice), 2u);  // a page scanned twice adds both counts
    EXPECT_TRUE(twice.fonts_by_page.empty());
}

TEST(CheckerContentScan, FormsThatDrawThemselvesAreEnteredOncePerPath) {
    // Both forms meet one that is already on the path, so neither outcome is kept in the memo.
    const cos::Document document = testing::open_file(scan_test_file(
        "/Fm0 Do",
        {{30,
          "/Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources << /XObject << "
          "/Self 30 0 R /Next 31 0 R >> >>",
          "0 0 1 1 re f /Self Do /Next Do"},
         {31, "/Type /XObject /Subtype /Form /BBox [0 0 1 1]", "0 0 1 1 re f /Self Do"}}));
    // 30 paints once, draws itself (nothing), then 31 which inherits 30's
    // resources and paints once, its /Self (30) being on the path.
    EXPECT_EQ(untagged_on_page(scan_test_pages(document, {0})), 2u);
}

TEST(CheckerContentScan, FormsDrawnAgainAddTheirCountsEachTime) {
    // The first drawing is scanned and adds 1, and the second and fourth reuse it for 1 each. The
    // third is covered, which makes a different key, and adds 0, so the total is 3.
    const cos::Document document = testing::open_file(scan_test_file(
        "/Fm0 Do /Fm0 Do /Artifact BMC /Fm0 Do EMC /Fm0 Do",
        {{30,
          "/Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources << /Font << /G 20 0 R >> >>",
          "BT /G 1 Tf (a) Tj ET"}}));
    const ContentScanResults results = scan_test_pages(document, {0});
    EXPECT_EQ(untagged_on_page(results), 3u);
    EXPECT_TRUE(results.shows_text);
    EXPECT_EQ(results.fonts_by_page.at(0), (std::set<cos::Reference>{{20, 0}}));
}

// Forms 30.. each drawing the next `draws` times; the page draws the first.
std::vector<FileObject> nested_test_forms(int count, int draws) {
    std::vector<FileObject> forms;
    for (int i = 0; i < count; ++i) {
        std::string content = "0 0 1 1 re f ";
        // The last form draws nothing, because i + 1 < count fails for it. Its /Next names an
        // object that the file lacks: 43 when count is 13.
        for (int d = 0; d < draws && i + 1 < count; ++d) content += "/Next Do ";
        forms.push_back({static_cast<std::uint32_t>(30 + i),
                         fmt::format("/Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources << "
                                     "/XObject << /Next {} 0 R >> >>",
                                     31 + i),
                         content});
    }
    return forms;
}

TEST(CheckerContentScan, ThirteenNestedFormsStopAtTheDepthLimit) {
    const cos::Document document =
        testing::open_file(scan_test_file("/Fm0 Do", nested_test_forms(13, 1)));
    // The page draws form 30 at depth 0, and form 30 + k is drawn at depth k. Form 41 is drawn at
    // depth 11 and still entered; form 42 would need depth 12 and is skipped, leaving 12 fills.
    EXPECT_EQ(untagged_on_page(scan_test_pages(document, {0})), 12u);
}

TEST(CheckerContentScan, FormsDrawnManyTimesOverAreScannedOnceEach) {
    const cos::Document document =
        testing::open_file(scan_test_file("/Fm0 Do", nested_test_forms(13, 10)));
    // CPU time is measured rather than elapsed time, so that other load on the machine weighs less
    // on the limit below.
    const double start = base::testing::process_cpu_seconds();
    const ContentScanResults results = scan_test_pages(document, {0});
    const double seconds = base::testing::process_cpu_seconds() - start;
    // Form k (0-based, k < 12) is drawn 10^k times and paints once each.
    std::uint64_t expected = 0;
    // The sum of 10^0 to 10^11 is 111,111,111,111, and draws ends at 10^12, well within 64 bits.
    for (std::uint64_t k = 0, draws = 1; k < 12; ++k, draws *= 10) expected += draws;
    EXPECT_EQ(untagged_on_page(results), expected);
    // Each form is drawn at a single depth with its own resources, so it has one key and is
    // scanned once; the other nine drawings in a stream just add the remembered count. Scanning
    // each of the 111 billion drawings could not finish within this limit.
    EXPECT_LT(seconds, 0.1);
}

}  // namespace
}  // namespace ts::a11y
