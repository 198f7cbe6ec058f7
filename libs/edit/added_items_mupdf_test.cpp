// Text boxes and pictures added, updated and deleted on test-built pages,
// saved and read by qpdf and MuPDF: the file checks clean, MuPDF's text gives
// each line's text, the glyphs and the picture's kept part are drawn inside
// the box, and a delete gives back the page as it was.
#include <gtest/gtest.h>

#include "cos/testing/save_oracle.hpp"
#include "edit/added_item_edits.hpp"
#include "edit/testing/edit_fixtures.hpp"
#include "edit/testing/mupdf_pages.hpp"
#include "edit/text_box_layout.hpp"

namespace ts::edit {
namespace {

using testing::open_pdf;
using testing::pdf_of;
using testing::stream_body;

constexpr int kPageSize = 300;

AddedText drawn_text_box(std::string text, std::array<double, 4> rect, double size = 16) {
    AddedText box;
    box.text = std::move(text);
    box.rect = rect;
    box.size = size;
    return box;
}

// A blank 300 × 300 page; object 5 a 2 × 2 picture: red and green above,
// blue and white below.
cos::Document blank_page() {
    return open_pdf(pdf_of({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 {0} {0}] /Contents 4 0 R >>",
                    kPageSize),
        stream_body("", "0.9 0.9 0.9 rg 0 0 5 5 re f"),
        stream_body("/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB "
                    "/BitsPerComponent 8 /Filter /ASCIIHexDecode",
                    "ff0000 00ff00 0000ff ffffff>"),
    }));
}

testing::ReferenceRaster rendered(const cos::Bytes& file) {
    testing::MupdfReference mupdf(file);
    return mupdf.render(0, 1.0f);
}

const std::uint8_t* pixel(const testing::ReferenceRaster& raster, int x, int y_from_bottom) {
    const int y = raster.height - 1 - y_from_bottom;
    return &raster.rgb[(static_cast<std::size_t>(y) * raster.width + x) * 3];
}

char colour_at(const testing::ReferenceRaster& raster, int x, int y) {
    const std::uint8_t* p = pixel(raster, x, y);
    auto high = [](std::uint8_t v) { return v > 200; };
    auto low = [](std::uint8_t v) { return v < 60; };
    if (high(p[0]) && low(p[1]) && low(p[2])) return 'R';
    if (low(p[0]) && high(p[1]) && low(p[2])) return 'G';
    if (low(p[0]) && low(p[1]) && high(p[2])) return 'B';
    if (high(p[0]) && high(p[1]) && high(p[2])) return 'W';
    return '?';
}

struct Ink {
    std::size_t pixels = 0;
    int x0 = kPageSize, y0 = kPageSize, x1 = -1, y1 = -1;  // from the bottom
};

Ink dark_ink(const testing::ReferenceRaster& raster) {
    Ink ink;
    for (int y = 0; y < raster.height; ++y) {
        for (int x = 0; x < raster.width; ++x) {
            const std::uint8_t* p = pixel(raster, x, y);
            if (p[0] > 128 || p[1] > 128 || p[2] > 128) continue;
            ++ink.pixels;
            ink.x0 = std::min(ink.x0, x), ink.y0 = std::min(ink.y0, y);
            ink.x1 = std::max(ink.x1, x), ink.y1 = std::max(ink.y1, y);
        }
    }
    return ink;
}

std::size_t differing_pixels(const testing::ReferenceRaster& a, const testing::ReferenceRaster& b) {
    if (a.width != b.width || a.height != b.height) return SIZE_MAX;
    std::size_t count = 0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i) count += a.rgb[i] != b.rgb[i];
    return count;
}

// Runs of white space (line ends included) as one space.
std::string collapsed(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const bool space = c == ' ' || c == '\n';
        if (space && (out.empty() || out.back() == ' ')) continue;
        out += space ? ' ' : c;
    }
    return out;
}

// MuPDF 1.21 reads the glyphs' ToUnicode text in the order they stand on the
// line (it does not take the spans' ActualText, which the writer's own tests
// check), so right-to-left lines come back in visual order.
TEST(AddedItemsInMupdf, TextBoxesReadBackLineByLine) {
    cos::Document document = blank_page();
    AddedText justified = drawn_text_box("aaa bbb ccc ddd eee fff ggg hhh iii", {20, 150, 110, 60}, 14);
    justified.align = 3;
    const std::vector<std::pair<AddedText, std::string>> boxes{
        {drawn_text_box("Hello caf\u00e9 world", {20, 290, 280, 260}), "Hello caf\u00e9 world"},
        {drawn_text_box("\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645",
                  {20, 250, 280, 220}),
         "\u0645\u0644\u0627\u0639\u0644\u0627\u0628 \u0627\u0628\u062d\u0631\u0645"},
        {drawn_text_box("\u05e9\u05dc\u05d5\u05dd 123 \u05e2\u05d5\u05dc\u05dd", {20, 210, 280, 180}),
         "\u05dd\u05dc\u05d5\u05e2 123 \u05dd\u05d5\u05dc\u05e9"},
        {justified, "aaa bbb ccc ddd eee fff ggg hhh iii"},
    };
    for (const auto& [box, shown] : boxes) ASSERT_TRUE(add_item(document, 0, box));
    ASSERT_GT(text_box_line_texts(justified).size(), 2u);
    const cos::Bytes file = testing::saved_bytes(document);
    EXPECT_QPDF_ACCEPTS(file);
    const std::string text = testing::mupdf_page_text(file, 0);
    for (const auto& [box, shown] : boxes) {
        EXPECT_NE(collapsed(text).find(shown), std::string::npos) << shown << " in\n" << text;
    }
    EXPECT_NE(text.find("Hello caf\u00e9 world\n"), std::string::npos);
    // The listing reads every box back as it was given.
    const std::vector<AddedItem> items = added_items(cos::testing::reload(file));
    ASSERT_EQ(items.size(), boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(std::get<AddedText>(items[i].content).text, boxes[i].first.text);
    }
}

TEST(AddedItemsInMupdf, ArabicGlyphsAreDrawnInsideTheBox) {
    for (const char* text :
         {"\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645",
          "\u05e9\u05dc\u05d5\u05dd 123 \u05e2\u05d5\u05dc\u05dd"}) {
        cos::Document document = blank_page();
        AddedText box = drawn_text_box(text, {60, 200, 240, 160}, 20);
        box.align = 2;
        ASSERT_TRUE(add_item(document, 0, box));
        const Ink ink = dark_ink(rendered(testing::saved_bytes(document)));
        EXPECT_GT(ink.pixels, 200u) << text;
        // Right-aligned: the ink ends at the right edge and stays in the box.
        EXPECT_GE(ink.x0, 60) << text;
        EXPECT_LE(ink.x1, 241) << text;
        EXPECT_GE(ink.x1, 232) << text;
        EXPECT_GE(ink.y0, 160) << text;
        EXPECT_LE(ink.y1, 200) << text;
    }
}

TEST(AddedItemsInMupdf, PicturesFillTheirBoxCroppedMirroredAndTurned) {
    struct Case {
        const char* what;
        void (*change)(AddedImage&);
        std::string quadrants;  // top left, top right, bottom left, bottom right
        char corner;            // just inside the top left corner
    };
    const Case cases[] = {
        {"plain", [](AddedImage&) {}, "RGBW", 'R'},
        {"mirrored", [](AddedImage& i) { i.flip_h = true; }, "GRWB", 'G'},
        {"upside down", [](AddedImage& i) { i.flip_v = true; }, "BWRG", 'B'},
        {"quarter turn", [](AddedImage& i) { i.quarter_turns = 1; }, "GWRB", 'G'},
        {"half turn", [](AddedImage& i) { i.quarter_turns = 2; }, "WBGR", 'W'},
        {"three quarter turns", [](AddedImage& i) { i.quarter_turns = 3; }, "BRWG", 'B'},
        // The kept part, the top right of the picture from 0.45 on (0.5
        // clamped), fills the box: a sliver of red stays at its left edge.
        {"cropped",
         [](AddedImage& i) {
             i.crop = {0.5, 0.5, 0, 0};
         },
         "GGGG", 'R'},
    };
    for (const Case& c : cases) {
        cos::Document document = blank_page();
        AddedImage image;
        image.rect = {40, 40, 200, 140};
        image.image = {5, 0};
        c.change(image);
        ASSERT_TRUE(add_item(document, 0, image)) << c.what;
        const cos::Bytes file = testing::saved_bytes(document);
        EXPECT_QPDF_ACCEPTS(file);
        const testing::ReferenceRaster raster = rendered(file);
        const std::string seen{colour_at(raster, 80, 115), colour_at(raster, 160, 115),
                               colour_at(raster, 80, 65), colour_at(raster, 160, 65)};
        EXPECT_EQ(seen, c.quadrants) << c.what;
        EXPECT_EQ(colour_at(raster, 42, 138), c.corner) << c.what;
        // Just outside the box the page stays white.
        for (const auto& [x, y] : {std::pair{37, 90}, {203, 90}, {120, 37}, {120, 143}}) {
            EXPECT_EQ(colour_at(raster, x, y), 'W') << c.what << " at " << x << "," << y;
        }
    }
}

TEST(AddedItemsInMupdf, UpdatesRedrawAndDeletesRestoreThePage) {
    cos::Document document = blank_page();
    const testing::ReferenceRaster before = rendered(testing::saved_bytes(document));
    ASSERT_TRUE(add_item(document, 0, drawn_text_box("\u05e9\u05dc\u05d5\u05dd", {20, 280, 280, 250})));
    AddedImage image;
    image.rect = {40, 40, 200, 140};
    image.image = {5, 0};
    ASSERT_TRUE(add_item(document, 0, image));

    // Moving the Hebrew box keeps its letters: it is shaped again, not "?".
    ASSERT_TRUE(update_added_item(document, 0, 0,
                                  drawn_text_box("\u05e9\u05dc\u05d5\u05dd", {20, 200, 280, 170})));
    image.quarter_turns = 2;
    ASSERT_TRUE(update_added_item(document, 0, 1, image));
    const cos::Bytes updated = testing::saved_bytes(document);
    EXPECT_QPDF_ACCEPTS(updated);
    const std::string updated_text = testing::mupdf_page_text(updated, 0);
    EXPECT_NE(updated_text.find("\u05dd\u05d5\u05dc\u05e9"), std::string::npos) << updated_text;
    const testing::ReferenceRaster turned = rendered(updated);
    EXPECT_EQ(colour_at(turned, 80, 115), 'W');
    EXPECT_GT(dark_ink(turned).pixels, 50u);
    EXPECT_LE(dark_ink(turned).y1, 200);

    ASSERT_TRUE(delete_added_item(document, 0, 1));
    ASSERT_TRUE(delete_added_item(document, 0, 0));
    const cos::Bytes deleted = testing::saved_bytes(document);
    EXPECT_QPDF_ACCEPTS(deleted);
    EXPECT_EQ(differing_pixels(rendered(deleted), before), 0u);
    EXPECT_TRUE(added_items(cos::testing::reload(deleted)).empty());
}

}  // namespace
}  // namespace ts::edit
