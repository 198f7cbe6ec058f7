/*
 * Checks watermarks and backgrounds at two levels. The first tests compare the layer text, stream
 * marks and resources of small generated pages, which pins down sizes, positions, refusals and
 * replacement. The DecorationFiles tests save the document, run qpdf over the file and measure the
 * ink MuPDF renders, so they catch a layer that is well formed but lands in the wrong place. Each
 * test builds its own documents, so no state passes between tests.
 */
#include "edit/watermarks.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "cos/testing/save_oracle.hpp"
#include "edit/page_content_list.hpp"
#include "edit/page_layers.hpp"
#include "edit/testing/edit_fixtures.hpp"
#include "edit/testing/mupdf_pages.hpp"
#include "edit/testing/sample_pages.hpp"

namespace ts::edit {
namespace {

using testing::contents_of;
using testing::decoded;

const double kNotANumber = std::numeric_limits<double>::quiet_NaN();
const double kInfinity = std::numeric_limits<double>::infinity();

// The decoded layer marked `mark` on a page (the last one).
std::string layer_of(const cos::Document& document, std::size_t page, std::string_view mark) {
    std::string found;
    for (const cos::Object& element : contents_of(document, page)) {
        if (read_stream_mark(document, element) == mark) found = decoded(document, element);
    }
    return found;
}

// The marks in stream order, so tests can check both how many there are and what is drawn first;
// "-" stands for a stream without a mark.
std::vector<std::string> marks(const cos::Document& document, std::size_t page) {
    std::vector<std::string> out;
    for (const cos::Object& element : contents_of(document, page)) {
        out.push_back(read_stream_mark(document, element).value_or("-"));
    }
    return out;
}

WatermarkSettings text_watermark(std::string text) {
    WatermarkSettings settings;
    settings.text = std::move(text);
    return settings;
}

// The blanks and the line feed around COPY are trimmed. COPY is 2.834 em wide, so its size is
// 500.45 / 2.834 = 176.588, x is -2.834 * 176.588 / 2 = -250.226 and y is -0.35 * 176.588 =
// -61.806. The origin 306 396 is the middle of a 612 x 792 page.
TEST(AddWatermark, WritesTheTextLayerExactly) {
    cos::Document document = testing::pages_document(1);
    WatermarkSettings settings = text_watermark(" COPY \n");
    const std::vector<std::uint64_t> pages{0};
    ASSERT_TRUE(add_watermark(document, pages, settings, false));
    EXPECT_EQ(layer_of(document, 0, "Watermark"),
              "q\n/Artifact <</Type /Pagination /Subtype /Watermark /TSMark /Watermark>> BDC\n"
              "1 0 0 1 0 0 cm\n/TSGS50 gs\n0.707 0.707 -0.707 0.707 306 396 cm\nBT\n"
              "/TSHelv 176.588 Tf\n0.5 0.5 0.5 rg\n1 0 0 1 -250.226 -61.806 Tm (COPY) Tj\n"
              "ET\nEMC\nQ\n");
}

// Each expected piece is searched for on its own. AB is 1.334 em wide and C 0.722, which at size
// 20 gives x = -13.34 and -7.22. Without the limits a lone i would come out above 2000 and 400 W's
// below 2.
TEST(AddWatermark, SizesAndPlacesLines) {
    struct Case {
        std::string text;
        double font_size;
        std::vector<std::string_view> expected;
    };
    const Case cases[] = {
        // Two lines 1.15 x size apart around the centre.
        {"AB\r\nC",
         20,
         {"/TSHelv 20 Tf", "1 0 0 1 -13.34 4.5 Tm (AB) Tj", "1 0 0 1 -7.22 -18.5 Tm (C) Tj"}},
        // Automatic sizes stay within 6 and 300.
        {"i", 0, {"/TSHelv 300 Tf"}},
        {std::string(400, 'W'), 0, {"/TSHelv 6 Tf"}},
        // A tab is drawn as a space.
        {"a\tb", 10, {"(a b) Tj"}},
    };
    for (const Case& c : cases) {
        cos::Document document = testing::pages_document(1);
        WatermarkSettings settings = text_watermark(c.text);
        settings.font_size = c.font_size;
        settings.rotation = 0;
        const std::vector<std::uint64_t> pages{0};
        ASSERT_TRUE(add_watermark(document, pages, settings, false)) << c.text;
        const std::string layer = layer_of(document, 0, "Watermark");
        for (std::string_view piece : c.expected) {
            EXPECT_NE(layer.find(piece), std::string::npos) << piece << "\n" << layer;
        }
    }
}

// Each refused case must give its exact message and leave changed_objects empty. replace_existing
// is on, so a removal that changed the document before the refusal would show up too.
TEST(AddWatermark, RefusesBadSettingsBeforeChangingAnything) {
    struct Case {
        std::string name;
        WatermarkSettings settings;
        std::vector<std::uint64_t> pages;
        std::string message;
    };
    // Starts from settings that would be accepted and applies the given change, so the refusal can
    // come only from that change.
    auto with = [](auto change) {
        WatermarkSettings s = text_watermark("DRAFT");
        change(s);
        return s;
    };
    const std::string invalid = "invalid watermark settings";
    // Page indices count from 0 and messages from 1, so index 1 on a one-page document is reported
    // as page 2. DRAFT is 3.333 em wide, so at size 1e308 its width passes the largest double,
    // about 1.8e308.
    const Case cases[] = {
        {"page", text_watermark("DRAFT"), {0, 1}, "page 2 does not exist"},
        {"blank", text_watermark(" \n \n"), {0}, "type the watermark text first"},
        {"alpha",
         text_watermark("\xCE\xB1"),
         {0},
         "the standard fonts can't draw \"\xCE\xB1\" (U+03B1); only Western European characters "
         "can be added as text for now"},
        {"negative size", with([](auto& s) { s.font_size = -1; }), {0}, invalid},
        {"infinite size", with([](auto& s) { s.font_size = kInfinity; }), {0}, invalid},
        {"infinite rotation", with([](auto& s) { s.rotation = kInfinity; }), {0}, invalid},
        {"nan opacity", with([](auto& s) { s.opacity = kNotANumber; }), {0}, invalid},
        {"nan offset", with([](auto& s) { s.offset_y = kNotANumber; }), {0}, invalid},
        // Finite but so large that widths and positions overflow.
        {"huge size", with([](auto& s) { s.font_size = 1e308; }), {0}, invalid},
        {"huge three-line size",
         with([](auto& s) {
             s.text = "A\nB\nC";  // one letter fits; the third line's place overflows
             // With three lines (count - 1) * 1.15 * size is 2.3e308, which overflows before it is
             // halved, while the width of one letter, about 0.7e308, still fits.
             s.font_size = 1e308;
         }),
         {0},
         invalid},
        {"huge scale",
         with([](auto& s) {
             s.graphic = PlacedGraphic{{5, 0}, 10, 10, true};
             s.scale = 1e308;
         }),
         {0},
         invalid},
    };
    for (const Case& c : cases) {
        cos::Document document = testing::pages_document(1);
        const auto result = add_watermark(document, c.pages, c.settings, true);
        ASSERT_FALSE(result) << c.name;
        EXPECT_EQ(result.error().message(), c.message) << c.name;
        EXPECT_TRUE(document.changed_objects.empty()) << c.name;
    }
    // A picture watermark needs no text.
    cos::Document document = testing::pages_document(1);
    // The text stays empty here, which would be refused without the graphic.
    WatermarkSettings picture;
    picture.graphic = PlacedGraphic{{5, 0}, 10, 10, false};
    const std::vector<std::uint64_t> pages{0};
    EXPECT_TRUE(add_watermark(document, pages, picture, false));
}

// Runs three additions on one document, so each step depends on the one before: opacity 1.7 is
// clamped and gives TSGS100, then the replacement at 0.5 must leave one watermark per page.
TEST(AddWatermark, OpacityStatesAndReplacement) {
    cos::Document document = testing::pages_document(2);
    const std::vector<std::uint64_t> pages{0, 1};
    WatermarkSettings settings = text_watermark("A");
    settings.opacity = 1.7;
    ASSERT_TRUE(add_watermark(document, pages, settings, false));
    EXPECT_NE(layer_of(document, 1, "Watermark").find("/TSGS100 gs"), std::string::npos);
    settings.opacity = 0.5;
    ASSERT_TRUE(add_watermark(document, pages, settings, true));
    for (std::size_t page : {0u, 1u}) {
        const auto m = marks(document, page);
        EXPECT_EQ(std::count(m.begin(), m.end(), "Watermark"), 1) << page;
        // Two wrapper streams, an opener and a closer, surround the page's own content; the second
        // addition must not wrap it again.
        EXPECT_EQ(std::count(m.begin(), m.end(), "Wrap"), 2) << page;
    }
    const cos::Dictionary resources =
        *cos::dict_get(cos::collect_pages(document)[0].dict, "Resources")->as_dict();
    const cos::Dictionary state =
        *cos::dict_get(*cos::dict_get(resources, "ExtGState")->as_dict(), "TSGS50")->as_dict();
    // ca is the alpha for fills and CA the one for strokes; both must carry the opacity that the
    // layer selects by name.
    EXPECT_EQ(cos::dict_get(state, "ca")->as_number(), 0.5);
    EXPECT_EQ(cos::dict_get(state, "CA")->as_number(), 0.5);
    // Drawn behind: the first stream of the page.
    settings.behind = true;
    ASSERT_TRUE(add_watermark(document, std::vector<std::uint64_t>{0}, settings, true));
    EXPECT_EQ(marks(document, 0).front(), "Watermark");
}

// Colour parts are clamped to the range 0 to 1, so 1.5 0.25 -1 is written as 1 0.25 0, and the NaN
// opacity counts as 1, hence TSGS100.
TEST(AddBackground, ColoursOrPicturesUnderThePage) {
    cos::Document document = testing::pages_document(1);
    BackgroundSettings settings;
    settings.color = {1.5, 0.25, -1};
    settings.opacity = kNotANumber;
    const std::vector<std::uint64_t> pages{0};
    ASSERT_TRUE(add_background(document, pages, settings, false));
    // No Wrap streams appear: a layer drawn before the page's content isn't affected by the state
    // that content leaves behind.
    EXPECT_EQ(marks(document, 0), (std::vector<std::string>{"Background", "-"}));
    EXPECT_EQ(layer_of(document, 0, "Background"),
              "q\n/Artifact <</Type /Pagination /Subtype /Background /TSMark /Background>> BDC\n"
              "1 0 0 1 0 0 cm\n/TSGS100 gs\n1 0.25 0 rg\n0 0 612 792 re f\nEMC\nQ\n");
    // A picture whose scale can't be written counts as scale 1.
    settings.graphic = PlacedGraphic{{7, 0}, 306, 396, true};
    settings.scale = 1e308;
    ASSERT_TRUE(add_background(document, pages, settings, true));
    EXPECT_EQ(marks(document, 0), (std::vector<std::string>{"Background", "-"}));
    const std::string layer = layer_of(document, 0, "Background");
    EXPECT_NE(layer.find("1 0 0 1 306 396 cm\n612 0 0 792 -306 -396 cm\n/TSPic7 Do\n"),
              std::string::npos)
        << layer;
    const auto out = add_background(document, std::vector<std::uint64_t>{3}, settings, false);
    ASSERT_FALSE(out);
    EXPECT_EQ(out.error().message(), "page 4 does not exist");
}

// The watermark's ink is centred on the page as MuPDF shows it, whatever the
// page's own content leaves behind, its rotation or its user unit.
TEST(DecorationFiles, WatermarkIsCentredAsShownAndRemovable) {
    cos::Document document = testing::open_pdf(testing::sample_pages_pdf());
    // Kept to show later that removal restores the content lists element by element, with the
    // wrapping gone as well.
    std::vector<std::vector<cos::Object>> before;
    for (const cos::PageEntry& page : cos::collect_pages(document)) {
        before.push_back(page_contents_elements(document, page.dict));
    }
    // H is nearly symmetrical, so its ink centre should match the page centre. It is 0.718 em high
    // with its middle at 0.359 em against a shift of 0.35 em, which leaves 0.009 * 80 = 0.7 units
    // of error, well within the tolerance of 4.
    WatermarkSettings settings = text_watermark("H");
    settings.font_size = 80;
    settings.color = {0, 0, 0};
    settings.opacity = 1;
    settings.rotation = 0;
    const std::vector<std::uint64_t> pages = testing::all_sample_pages();
    ASSERT_TRUE(add_watermark(document, pages, settings, false));

    const cos::Bytes file = testing::saved_bytes(document);
    const auto check = cos::testing::qpdf_check(file);
    EXPECT_EQ(check.exit_code, 0) << check.output;
    testing::MupdfReference mupdf(file);
    for (int page : {0, 1, 2, 3, 4, 5}) {
        const testing::ReferenceRaster raster = mupdf.render(page, 1);
        const testing::InkCentre ink = testing::ink_centre(raster);
        EXPECT_GT(ink.pixels, 500u) << page;
        EXPECT_NEAR(ink.x, raster.width / 2.0, 4) << page;
        EXPECT_NEAR(ink.y, raster.height / 2.0, 4) << page;
    }
    EXPECT_EQ(mupdf.render(3, 1).width, 200);  // turned: 200 wide, 400 high
    EXPECT_EQ(mupdf.render(3, 1).height, 400);

    EXPECT_EQ(remove_page_decorations(document, pages, DecorationKind::Watermark), 10u);
    const std::vector<cos::PageEntry> after = cos::collect_pages(document);
    for (std::size_t i = 0; i < after.size(); ++i) {
        const std::vector<cos::Object> now = page_contents_elements(document, after[i].dict);
        // Stops here when the lengths differ, since the loop below indexes both lists.
        ASSERT_EQ(now.size(), before[i].size()) << i;
        for (std::size_t k = 0; k < now.size(); ++k) {
            EXPECT_TRUE(cos::objects_equal(now[k], before[i][k])) << i;
        }
    }
    // Saved once more, since removal changes the document again and the file must still be sound.
    EXPECT_EQ(cos::testing::qpdf_check(testing::saved_bytes(document)).exit_code, 0);
}

TEST(DecorationFiles, PicturesAreFittedAndCentred) {
    struct Case {
        bool is_image;
        double scale;
        double expected_side;  // drawn on a 200 x 300 page
    };
    const Case cases[] = {{false, 0.5, 100}, {true, 0.25, 50}, {true, 0, 200}};
    for (const Case& c : cases) {
        cos::Document document = testing::open_pdf(testing::sample_pages_pdf());
        cos::Dictionary dict;
        std::uint32_t number = 0;
        if (c.is_image) {
            cos::dict_set(dict, "Type", cos::Object::name("XObject"));
            cos::dict_set(dict, "Subtype", cos::Object::name("Image"));
            cos::dict_set(dict, "Width", cos::Object::integer(1));
            cos::dict_set(dict, "Height", cos::Object::integer(1));
            cos::dict_set(dict, "ColorSpace", cos::Object::name("DeviceGray"));
            cos::dict_set(dict, "BitsPerComponent", cos::Object::integer(8));
            // One zero sample in DeviceGray is black, so the whole image area counts as ink.
            number = cos::add_object(document, cos::Object(cos::new_stream(dict, cos::Bytes{0})));
        } else {
            cos::dict_set(dict, "Type", cos::Object::name("XObject"));
            cos::dict_set(dict, "Subtype", cos::Object::name("Form"));
            cos::dict_set(
                dict, "BBox",
                cos::Object(cos::Array{cos::Object::integer(0), cos::Object::integer(0),
                                       cos::Object::integer(10), cos::Object::integer(10)}));
            // The black square fills the BBox, so the ink area equals the placed area of the form.
            const std::string_view square = "0 g 0 0 10 10 re f";
            number = cos::add_object(
                document,
                cos::Object(cos::new_stream(dict, cos::Bytes(square.begin(), square.end()))));
        }
        WatermarkSettings settings;
        settings.graphic = PlacedGraphic{{number, 0}, 10, 10, c.is_image};
        settings.scale = c.scale;
        settings.opacity = 1;
        settings.rotation = 0;
        // Index 6 is the 200 x 300 page, so the ink centre is expected at 100, 150.
        const std::vector<std::uint64_t> pages{6};
        ASSERT_TRUE(add_watermark(document, pages, settings, false));
        const cos::Bytes file = testing::saved_bytes(document);
        EXPECT_EQ(cos::testing::qpdf_check(file).exit_code, 0);
        testing::MupdfReference mupdf(file);
        const testing::InkCentre ink = testing::ink_centre(mupdf.render(6, 1));
        EXPECT_NEAR(ink.x, 100, 1.5) << c.is_image;
        EXPECT_NEAR(ink.y, 150, 1.5) << c.is_image;
        // The ink is a filled square, so the root of its pixel count is its side: 10000 pixels
        // give 100.
        EXPECT_NEAR(std::sqrt(static_cast<double>(ink.pixels)), c.expected_side, 3) << c.is_image;
    }
}

}  // namespace
}  // namespace ts::edit

namespace ts::edit {
namespace {

// A page written straight into /Kids is given its own object first: nothing
// is ever stored under object 0, and the saved file reads back sound.
TEST(DecorationFiles, DirectPagesAreGivenAnObjectBeforeTheirWatermark) {
    // The first page is object 3; the second stands directly in /Kids and has no object number of
    // its own. Both use content stream 4, so the two pages also share their content.
    cos::Document document = testing::open_pdf(testing::pdf_of({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R << /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] "
        "/Contents 4 0 R >>] /Count 2 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>",
        testing::stream_body("", "0 0 1 rg 10 10 20 20 re f"),
    }));
    WatermarkSettings settings = text_watermark("H");
    settings.color = {0, 0, 0};
    settings.opacity = 1;
    settings.rotation = 0;
    settings.font_size = 60;
    const std::vector<std::uint64_t> pages{0, 1};
    ASSERT_TRUE(add_watermark(document, pages, settings, false));
    // Object 0 heads the free list of a PDF's cross-reference table and can never hold a page.
    EXPECT_EQ(document.changed_objects.count(0), 0u);
    EXPECT_NE(cos::collect_pages(document)[1].number, 0u);
    const cos::Bytes file = testing::saved_bytes(document);
    const auto check = cos::testing::qpdf_check(file);
    EXPECT_EQ(check.exit_code, 0) << check.output;
    testing::MupdfReference mupdf(file);
    // Index 1 is the page that was written directly into /Kids.
    const testing::InkCentre ink = testing::ink_centre(mupdf.render(1, 1));
    EXPECT_GT(ink.pixels, 300u);
    EXPECT_NEAR(ink.x, 100, 3);
    EXPECT_NEAR(ink.y, 100, 3);
    EXPECT_EQ(remove_page_decorations(document, pages, DecorationKind::Watermark), 2u);
}

}  // namespace
}  // namespace ts::edit
