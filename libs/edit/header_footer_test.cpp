/*
 * Checks headers and footers from the exact bytes of one layer up to a saved file read by other
 * tools. The first tests work on small generated documents and read the layer back through its
 * mark with header_layer. They cover the layout, the refusal of bad settings and the numbering.
 * The last test saves the sample pages, checks the file with qpdf and uses MuPDF to extract the
 * text and render the pages.
 */
#include "edit/header_footer.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "cos/testing/save_oracle.hpp"
#include "edit/layer_marker.hpp"
#include "edit/testing/edit_fixtures.hpp"
#include "edit/testing/mupdf_pages.hpp"
#include "edit/testing/sample_pages.hpp"

namespace ts::edit {
namespace {

using testing::contents_of;
using testing::decoded;

// Returns the decoded content of the page's stream marked HeaderFooter, or an empty string if
// there is none. With several, the last one wins, so a test for duplicates has to count them
// itself.
std::string header_layer(const cos::Document& document, std::size_t page) {
    std::string found;
    for (const cos::Object& element : contents_of(document, page)) {
        if (read_stream_mark(document, element) == "HeaderFooter")
            found = decoded(document, element);
    }
    return found;
}

// A fixed date keeps the expected text independent of the day the tests run.
const DecorationDate kDate{2026, 3, 7};

TEST(AddHeaderFooter, WritesTheLayerExactly) {
    cos::Document document = testing::pages_document(1);
    HeaderFooterSettings settings;
    // Fills header left, footer centre and footer right. The "\r\n" counts as one line break, and
    // "<<1>>" becomes the page number, 7 with the start set below.
    settings.texts = {"L", "", "", "", "two\r\nlines", "<<1>>"};
    settings.font_size = 10;
    settings.color = {1, 0, 0};
    settings.underline = true;
    settings.start_page_number = 7;
    const std::vector<std::uint64_t> pages{0};
    ASSERT_TRUE(add_header_footer(document, pages, settings, false, kDate));
    // Helvetica widths: "two" 15.56, "lines" 20.56, "7" and "L" 5.56 at size 10.
    EXPECT_EQ(header_layer(document, 0),
              "q\n/Artifact <</Type /Pagination /Subtype /Header /TSMark /HeaderFooter>> BDC\n"
              "1 0 0 1 0 0 cm\n"
              "BT\n/TSHelv 10 Tf\n1 0 0 rg\n"
              "1 0 0 1 72 748 Tm (L) Tj\n"
              "1 0 0 1 298.22 48 Tm (two) Tj\n"
              "1 0 0 1 295.72 36 Tm (lines) Tj\n"
              "1 0 0 1 534.44 36 Tm (7) Tj\n"
              "ET\n1 0 0 rg\n"
              "72 746.5 5.56 0.6 re f\n"
              "298.22 46.5 15.56 0.6 re f\n"
              "295.72 34.5 20.56 0.6 re f\n"
              "534.44 34.5 5.56 0.6 re f\n"
              "EMC\nQ\n");
}

TEST(AddHeaderFooter, RefusesBadSettingsBeforeChangingAnything) {
    // change is applied to settings that are otherwise valid, so each message comes from the one
    // thing the row alters.
    struct Case {
        std::string name;
        std::function<void(HeaderFooterSettings&)> change;
        std::vector<std::uint64_t> pages;
        std::string message;
    };
    const std::string invalid = "invalid font size or margins";
    // The document has two pages, so index 2 is the missing page 3. The two rows on number ranges
    // start at the largest value and need two pages to fail: with one page no further number is
    // used.
    const Case cases[] = {
        {"page", [](auto&) {}, {0, 2}, "page 3 does not exist"},
        {"blank",
         [](auto& s) { s.texts = {" ", "\n", "", "\t", "", " \r\n"}; },
         {0},
         "type the header or footer text first"},
        {"alpha",
         [](auto& s) { s.texts[5] = "x\xCE\xB1"; },
         {0},
         "the standard fonts can't draw \"\xCE\xB1\" (U+03B1); only Western European characters "
         "can be added as text for now"},
        {"size 0", [](auto& s) { s.font_size = 0; }, {0}, invalid},
        {"size 200.5", [](auto& s) { s.font_size = 200.5; }, {0}, invalid},
        {"size nan", [](auto& s) { s.font_size = std::nan(""); }, {0}, invalid},
        {"negative margin", [](auto& s) { s.left_margin = -1; }, {0}, invalid},
        {"infinite margin", [](auto& s) { s.top_margin = INFINITY; }, {0}, invalid},
        {"page numbers",
         [](auto& s) { s.start_page_number = 4294967295u; },
         {0, 1},
         "the header start number 4294967295 leaves no room for 2 pages (page numbers stop at "
         "4294967295)"},
        {"Bates numbers",
         [](auto& s) { s.texts[0] = "<<Bates Number#6#18446744073709551615>>"; },
         {0, 1},
         "the Bates start number 18446744073709551615 leaves no room for 2 pages (Bates numbers "
         "stop at 18446744073709551615)"},
    };
    for (const Case& c : cases) {
        // A new document for each row, so that a change made by one could not show up in the next.
        cos::Document document = testing::pages_document(2);
        HeaderFooterSettings settings;
        settings.texts[1] = "<<Page 1 of n>>";
        c.change(settings);
        const auto result = add_header_footer(document, c.pages, settings, true, kDate);
        // ASSERT and not EXPECT, because error() may only be read from a failed result.
        ASSERT_FALSE(result) << c.name;
        EXPECT_EQ(result.error().message(), c.message) << c.name;
        // Shows that the refusal came before any object was touched.
        EXPECT_TRUE(document.changed_objects.empty()) << c.name;
    }
}

TEST(AddHeaderFooter, NumbersPagesAndBatesFromTheirStarts) {
    cos::Document document = testing::pages_document(3);
    HeaderFooterSettings settings;
    // Both Bates placeholders count from the first one's start: the footer shows P-100 although
    // its own text says 5. The digits are a minimum width, so 100 becomes 000100 with six and
    // stays 100 with three.
    settings.texts = {"<<Bates Number#6#100##>>", "", "", "<<Bates Number#3#5#P-#>>", "", "<<1>>"};
    settings.font_size = 200;  // the largest size is allowed
    // One below the largest page number, so two pages just fit: the second gets 4294967295.
    settings.start_page_number = 4294967294u;
    // Listed out of order on purpose. Page index 2 comes first and gets 100, index 0 gets 101.
    const std::vector<std::uint64_t> pages{2, 0};
    ASSERT_TRUE(add_header_footer(document, pages, settings, false, kDate));
    EXPECT_NE(header_layer(document, 2).find("(000100) Tj"), std::string::npos);
    EXPECT_NE(header_layer(document, 2).find("(P-100) Tj"), std::string::npos);
    EXPECT_NE(header_layer(document, 2).find("(4294967294) Tj"), std::string::npos);
    EXPECT_NE(header_layer(document, 0).find("(000101) Tj"), std::string::npos);
    EXPECT_NE(header_layer(document, 0).find("(4294967295) Tj"), std::string::npos);
    // A page that isn't listed gets no layer.
    EXPECT_EQ(header_layer(document, 1), "");
    // Replacing leaves one header layer per page.
    ASSERT_TRUE(add_header_footer(document, pages, settings, true, kDate));
    for (std::size_t page : {0u, 2u}) {
        // Counted here because header_layer would hide a second layer. Without the removal of the
        // old one, each page would have two.
        int count = 0;
        for (const cos::Object& element : contents_of(document, page)) {
            count += read_stream_mark(document, element) == "HeaderFooter";
        }
        EXPECT_EQ(count, 1) << page;
    }
}

TEST(DecorationFiles, HeaderAndBatesNumbersReadBackThroughMupdf) {
    cos::Document document = testing::open_pdf(testing::sample_pages_pdf());
    HeaderFooterSettings settings;
    settings.texts[1] = "<<Page 1 of n>>";
    settings.texts[3] = "<<mmmm d, yyyy>>";
    settings.texts[5] = "<<Bates Number#6#1#ACME##>>";
    settings.font_size = 9;
    // With margin 12 and size 9 the header baseline is 12 + 0.8 × 9 = 19.2 below the top edge,
    // which the search of the top 30 rows below relies on.
    settings.top_margin = settings.bottom_margin = settings.left_margin = settings.right_margin =
        12;
    const std::vector<std::uint64_t> pages = testing::all_sample_pages();
    ASSERT_TRUE(add_header_footer(document, pages, settings, false, kDate));
    const cos::Bytes file = testing::saved_bytes(document);
    const auto check = cos::testing::qpdf_check(file);
    EXPECT_EQ(check.exit_code, 0) << check.output;
    // Page indexes count from 0, so index 2 reads "Page 3 of 10" and ACME000003. The pattern
    // writes five zeros and one digit, which holds only for page numbers below 10.
    for (int page : {2, 3, 4}) {
        const std::string text = testing::mupdf_page_text(file, page);
        EXPECT_NE(text.find(fmt::format("Page {} of 10", page + 1)), std::string::npos) << text;
        EXPECT_NE(text.find(fmt::format("ACME00000{}", page + 1)), std::string::npos) << text;
        EXPECT_NE(text.find("March 7, 2026"), std::string::npos) << text;
    }
    // The header sits at the top of the page as shown, also on the turned
    // page and on the page with a user unit.
    testing::MupdfReference mupdf(file);
    for (int page : {1, 3, 4}) {
        const testing::ReferenceRaster raster = mupdf.render(page, 1);
        bool top_ink = false;
        // Only the middle third of the columns is searched, since the header is centred. A pixel
        // counts as ink if all three channels are below 100, which suits the default black text.
        for (int y = 0; y < 30 && !top_ink; ++y) {
            for (int x = raster.width / 3; x < 2 * raster.width / 3; ++x) {
                const std::uint8_t* p =
                    &raster.rgb[(static_cast<std::size_t>(y) * raster.width + x) * 3];
                if (p[0] < 100 && p[1] < 100 && p[2] < 100) top_ink = true;
            }
        }
        EXPECT_TRUE(top_ink) << page;
    }
}

}  // namespace
}  // namespace ts::edit
