/*
 * Checks page pictures, page text, embedded images and image-only printing on small PDFs built in
 * memory. Apart from the plain arithmetic test, the tests open a document in an Engine, find its
 * session by id and export from a snapshot or from the session itself. Finished pictures and
 * printed PDFs are judged through PrintOracle, largely by outside tools such as identify,
 * pdfimages and pdfinfo.
 */
#include "engine/page_picture_export.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <sstream>

#include "engine/print_preparation.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "print/testing/print_oracle.hpp"
#include "render/testing/pdf_builder.hpp"

namespace ts::engine {
namespace {

using print::testing::PrintOracle;

// A Letter page and a square page of 2000 points, each with a red square.
cos::SharedBytes letter_and_large() {
    std::vector<render::fixtures::TestPage> pages(2);
    pages[0].entries = "/MediaBox [0 0 612 792]";
    pages[1].entries = "/MediaBox [0 0 2000 2000]";
    for (auto& page : pages) page.content = "1 0 0 rg 20 20 400 400 re f";
    return testing::shared(render::fixtures::make_pdf(pages));
}

TEST(PagePictureExport, EffectiveResolutionFollowsTheRasterLimits) {
    struct Case {
        std::array<float, 2> size;
        double dpi;
        double effective;
    };
    // The first two rows ask for a scale of 16.67 and are cut to 10.34 by the side limit and to 4
    // by the pixel limit. The third stays under both limits and comes back unchanged.
    const Case cases[] = {
        {{612, 792}, 1200, 8192.0 / 792 * 72},  // the longest side limits
        {{2000, 2000}, 1200, 288},              // the pixel count limits
        {{200, 100}, 150, 150},
        {{NAN, 0}, 300, 300},  // sizes below one point count as one
    };
    // The tolerance covers rounding, as the scale is held in a float before it is turned back into
    // dpi.
    for (const Case& c : cases)
        EXPECT_NEAR(effective_resolution(c.size, c.dpi), c.effective, 0.01) << c.size[0];
}

// The resolution is clamped before drawing; the pixels show it.
TEST(PagePictureExport, PagePicturesAreClampedAndRecordTheirDrawnResolution) {
    Engine engine;
    const DocumentId id = testing::open_in(engine, letter_and_large());
    PagePictureSource source = page_picture_source(render_snapshot(*find_session(engine, id)));
    PrintOracle oracle;
    struct Case {
        double dpi;
        PictureFormat format;
        std::string identified;
    };
    // At 18 dpi the scale is 0.25, so 612 x 792 points give 153 x 198 pixels. At 1200 the long
    // side stops at 8192 and the short one works out at 6330.2, counted as 6331. JPEG stores a
    // whole-number density, hence 745 where TIFF keeps 744.73.
    const Case cases[] = {
        {5, PictureFormat::Png, "PNG 153 198"},  // 18 dpi
        {1200, PictureFormat::Jpeg, "JPEG 6331 8192 745 PixelsPerInch"},
        {1200, PictureFormat::Tiff, "TIFF 6331 8192 744.73 PixelsPerInch LZW"},
    };
    for (const Case& c : cases) {
        const auto file = export_page_picture(source, 0, c.dpi, c.format, 80);
        ASSERT_TRUE(file) << file.error();
        oracle.file("page", *file);
        // PNG is asked for its size alone because the export passes it no resolution.
        const std::string format = c.format == PictureFormat::Png    ? "%m %w %h"
                                   : c.format == PictureFormat::Jpeg ? "%m %w %h %x %U"
                                                                     : "%m %w %h "
                                                                       "%[fx:resolution.x] %U %C";
        EXPECT_EQ(
            PrintOracle::run("identify -format '" + format + "' " + oracle.quoted("page")).out,
            c.identified);
    }
    // Index 2 is one past the end of the two-page document; the text counts from one.
    EXPECT_EQ(export_page_picture(source, 2, 72, PictureFormat::Png, 80).error(),
              "page 3 does not exist");
}

TEST(PagePictureExport, PageTextsJoinInTheOrderGiven) {
    Engine engine;
    const DocumentId id = testing::open_in(engine, testing::shared(testing::text_pages(3)));
    PagePictureSource source = page_picture_source(render_snapshot(*find_session(engine, id)));
    EXPECT_EQ(page_plain_text(source, 1).value(), "Page 2");
    // The list runs backwards, so a result in document order would fail.
    const std::vector<std::uint64_t> pages{2, 0};
    EXPECT_EQ(pages_plain_text(source, pages).value(), "Page 3\n\fPage 1\n");
    // Page 0 is valid and read first, yet the call must still end in the error.
    const std::vector<std::uint64_t> past{0, 3};
    EXPECT_EQ(pages_plain_text(source, past).error(), "page 4 does not exist");
}

TEST(PagePictureExport, EmbeddedImagesComeFromTheSnapshot) {
    Engine engine;
    const DocumentId id = testing::open_in(engine, testing::shared(testing::text_pages(1)));
    const std::vector<std::uint64_t> first{0};
    // A page with text but no images is a success with an empty list, not a failure.
    const auto none = export_embedded_images(render_snapshot(*find_session(engine, id)), first, 1);
    ASSERT_TRUE(none) << none.error();
    EXPECT_TRUE(none->images.empty());
    RenderSnapshot broken = render_snapshot(*find_session(engine, id));
    // The session still holds a good document, so a failure here shows that loading uses the
    // snapshot's bytes.
    broken.bytes = testing::shared(std::string("not a pdf"));
    EXPECT_FALSE(export_embedded_images(broken, first, 1));
}

// Every page of the image-only PDF is drawn at the one resolution the
// largest page allows, so each keeps its size.
TEST(PagePictureExport, PrintedPicturesShareTheLowestResolutionAndKeepTheirSizes) {
    Engine engine;
    const DocumentId id = testing::open_in(engine, letter_and_large());
    const Session& session = *find_session(engine, id);
    // The 1200 dpi is clamped to 600, which the Letter page alone could be drawn at, but the 2000
    // point page allows 288 and sets the value for both. Putting the larger page first also checks
    // that list order is kept.
    const auto printed =
        print_pages_as_images(session, {1, 0}, print::ImagePrint{1200, false}, false);
    ASSERT_TRUE(printed) << printed.error();
    PrintOracle oracle;
    EXPECT_TRUE(oracle.qpdf_check(*printed));
    const std::string path = oracle.file("printed.pdf", *printed);
    const std::string list = PrintOracle::run("pdfimages -list " + path).out;
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi
    std::vector<std::string> rows;
    std::istringstream lines(list);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::vector<std::string> f{std::istream_iterator<std::string>(fields), {}};
        // The header and ruler lines fail the test on the third field. Object and ID are separate
        // columns, which puts x-ppi at index 12.
        if (f.size() >= 14 && f[2] == "image")
            rows.push_back(fmt::format("{} {}x{} {}", f[0], f[3], f[4], f[12]));
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"1 8000x8000 288", "2 2448x3168 288"})) << list;
    const std::string info = PrintOracle::run("pdfinfo -f 1 -l 2 " + path).out;
    EXPECT_NE(info.find("Page    1 size:  2000 x 2000 pts"), std::string::npos) << info;
    EXPECT_NE(info.find("Page    2 size:  612 x 792 pts"), std::string::npos) << info;
}

TEST(PagePictureExport, PrintingAPageThatDoesNotExistPrintsNothing) {
    Engine engine;
    const DocumentId id = testing::open_in(engine, testing::shared(testing::text_pages(8)));
    // The list starts with a page that exists, so a later missing one must fail the whole print.
    const auto printed = print_pages_as_images(*find_session(engine, id), {0, 9},
                                               print::ImagePrint{300, false}, false);
    EXPECT_EQ(printed.error(), "page 10 does not exist");
}

TEST(PagePictureExport, GreyPrintingLeavesNoColour) {
    Engine engine;
    const DocumentId id = testing::open_in(engine, testing::shared(testing::text_pages(1)));
    const auto printed =
        print_pages_as_images(*find_session(engine, id), {0}, print::ImagePrint{72, true}, false);
    ASSERT_TRUE(printed) << printed.error();
    PrintOracle oracle;
    const auto picture = oracle.draw(*printed, 1, "grey");
    ASSERT_TRUE(picture);
    bool dark = false;
    for (std::size_t i = 0; i + 2 < picture->rgb.size(); i += 3) {
        EXPECT_NEAR(picture->rgb[i], picture->rgb[i + 1], 2);
        EXPECT_NEAR(picture->rgb[i], picture->rgb[i + 2], 2);
        // Equal channels would also be found on a blank white page, so at least one dark pixel is
        // required; pure red turns into 76, under the 128 mark.
        dark = dark || picture->rgb[i] < 128;
        // Stops at the first differing pixel, so a coloured page doesn't print a message per
        // pixel.
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_TRUE(dark);  // the red square became grey, not white
}

}  // namespace
}  // namespace ts::engine
