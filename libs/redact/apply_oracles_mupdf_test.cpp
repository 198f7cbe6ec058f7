// Marks over content that a quick reading gets wrong, applied and saved
// here and read back by poppler's pdftotext and by MuPDF: neither may find
// a marked word, both must find every other one, and MuPDF's rendering may
// change only under the marks.
#include <gtest/gtest.h>

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "cos/full_save.hpp"
#include "cos/stream.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "cos/testing/save_oracle.hpp"
#include "filters/jpeg_encode.hpp"
#include "redact/apply_redactions.hpp"
#include "redact/testing/xfa_removal.hpp"

namespace ts::redact {
namespace {

// Without /Widths or an embedded font program, each reader falls back on its own metrics for the
// standard font.
constexpr const char* kHelvetica = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
// Its baseline at y = 700 lies above the marks of the cases that draw it, whose tops reach 522 at
// most, so it has to survive them.
const std::string kKeeper = "BT /F1 20 Tf 72 700 Td (Keeper) Tj ET\n";

struct Fixture {
    std::string content;
    std::string resources;  // the page's /Resources entries; font F1 is object 20
    // Numbers have to stay below 40, the /Size that fixture_file writes to the trailer.
    std::vector<std::pair<std::uint32_t, std::string>> objects{};  // from 21 on
    // The test takes a non-empty value to mean the crop box [100 100 500 700] when it maps pixels
    // to page points, so another entry here needs that mapping changed too.
    std::string page_entries{};
};

// The data go in by their size, so binary bytes such as a JPEG's pass through whole. /Length
// leaves out the line break written before endstream, which is not part of the data.
std::string stream_object(std::string_view entries, std::string_view data) {
    return fmt::format("<< {} /Length {} >>\nstream\n{}\nendstream", entries, data.size(), data);
}

// Catalog 1, pages 2, page 3 (with the Redact annotation 4 over `mark`
// when asked), content 5.
cos::Bytes fixture_file(const Fixture& fixture, const std::optional<cos::Rect>& mark) {
    cos::testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3,
               fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] {} "
                           "/Resources << {} >> /Contents 5 0 R {} >>",
                           fixture.page_entries, fixture.resources, mark ? "/Annots [4 0 R]" : ""));
    // The files with and without a mark differ only in this annotation and the page's /Annots, so
    // the unmarked one serves as the reading before.
    if (mark) {
        pdf.object(4, fmt::format("<< /Type /Annot /Subtype /Redact /Rect [{} {} {} {}] >>",
                                  mark->x0, mark->y0, mark->x1, mark->y1));
    }
    pdf.object(5, stream_object("", fixture.content));
    pdf.object(20, kHelvetica);
    for (const auto& [number, body] : fixture.objects) pdf.object(number, body);
    pdf.startxref(pdf.table(pdf.all_objects(), "/Size 40 /Root 1 0 R"));
    return cos::testing::bytes_of(pdf.str());
}

// The closing "-" makes pdftotext write to standard output, where its text is collected. A failed
// run is recorded with EXPECT, because ASSERT can't be used in a function that returns a value.
std::string pdftotext(const cos::Bytes& file) {
    cos::testing::TempFile temp(file);
    const auto result = cos::testing::run_command("pdftotext -q " + temp.path().string() + " -");
    EXPECT_EQ(result.exit_code, 0) << result.output;
    return result.output;
}

struct MupdfReading {
    std::string text;
    // Rows run from the top down, three bytes a pixel without padding, so a pixel starts at (row *
    // width + column) * 3.
    std::vector<std::uint8_t> rgb;  // the page content at one pixel per point
    int width = 0;
    int height = 0;
};

// Reads the first page twice, once as structured text and once as pixels. `file` has to stay alive
// throughout, since MuPDF reads from its memory instead of copying it; everything opened on it is
// dropped before the return.
MupdfReading mupdf_reading(const cos::Bytes& file) {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    fz_stream* stream = fz_open_memory(ctx, file.data(), file.size());
    pdf_document* doc = pdf_open_document_with_stream(ctx, stream);
    // The document holds its own reference to the stream, so only this function's reference ends
    // here.
    fz_drop_stream(ctx, stream);
    fz_page* page = fz_load_page(ctx, &doc->super, 0);
    MupdfReading reading;
    fz_stext_page* text = fz_new_stext_page_from_page(ctx, page, nullptr);
    for (fz_stext_block* block = text->first_block; block; block = block->next) {
        if (block->type != FZ_STEXT_BLOCK_TEXT) continue;
        for (fz_stext_line* line = block->u.t.first_line; line; line = line->next) {
            for (fz_stext_char* ch = line->first_char; ch; ch = ch->next) {
                // Characters outside ASCII are left out, which is enough for the words searched
                // for. Each line ends with a line break, so a word is found only when MuPDF places
                // it on one line.
                if (ch->c < 128) reading.text += static_cast<char>(ch->c);
            }
            reading.text += '\n';
        }
    }
    fz_drop_stext_page(ctx, text);
    // The identity matrix gives one pixel per point, and without alpha the page lies on white with
    // three bytes a pixel. Only the page contents are drawn, not the annotations.
    fz_pixmap* pixmap =
        fz_new_pixmap_from_page_contents(ctx, page, fz_identity, fz_device_rgb(ctx), 0);
    reading.width = pixmap->w;
    reading.height = pixmap->h;
    for (int y = 0; y < pixmap->h; ++y) {
        // A row in MuPDF's memory may be longer than its pixels, so each start comes from the
        // stride and only w * 3 bytes are copied.
        const unsigned char* row = pixmap->samples + static_cast<std::size_t>(y) * pixmap->stride;
        reading.rgb.insert(reading.rgb.end(), row, row + static_cast<std::size_t>(pixmap->w) * 3);
    }
    fz_drop_pixmap(ctx, pixmap);
    fz_drop_page(ctx, page);
    pdf_drop_document(ctx, doc);
    fz_drop_context(ctx);
    return reading;
}

// A gradient, as JPEG at quality 90, in RGB (3 components) or CMYK (4).
std::string jpeg_image_object(int side, int components) {
    std::vector<std::uint8_t> samples;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // For the side of 64 used here the samples stay within a byte: this one runs from 40
            // to 229, the next from 200 down to 74, and the fourth from 30 to 156. A larger side
            // could wrap around and put hard edges into the gradient.
            samples.push_back(static_cast<std::uint8_t>(40 + x * 3));
            samples.push_back(static_cast<std::uint8_t>(200 - y * 2));
            samples.push_back(static_cast<std::uint8_t>(120));
            if (components == 4) samples.push_back(static_cast<std::uint8_t>(30 + x + y));
        }
    }
    const auto side32 = static_cast<std::uint32_t>(side);
    const std::optional<cos::Bytes> jpeg =
        filters::encode_jpeg_samples(samples, components, side32, side32, 90);
    EXPECT_TRUE(jpeg.has_value());
    return stream_object(fmt::format("/Type /XObject /Subtype /Image /Width {0} /Height {0} "
                                     "/ColorSpace /{1} /BitsPerComponent 8 /Filter /DCTDecode",
                                     side, components == 4 ? "DeviceCMYK" : "DeviceRGB"),
                         std::string(jpeg->begin(), jpeg->end()));
}

// One page, one mark and what both readers must report. A word in `gone` has to be readable before
// the run and unreadable after it; a word in `kept` has to stay readable for each reader that
// found it. Either list may be empty, which leaves the pixel comparison to do the work.
struct OracleCase {
    std::string name;
    Fixture fixture;
    cos::Rect mark;
    std::vector<std::string> gone;
    std::vector<std::string> kept;
    int pixel_tolerance = 0;  // a JPEG written again differs a little
};

// Marks are sized from where the words really land. At 20 points Helvetica's Secret is 57.8 wide,
// from 72 to 129.8; with the lone minus read as 0, Public starts right there, past the mark's edge
// at 128. The pattern's matrix moves its cell by (72, 400), so Hidden starts at (82, 440), inside
// the mark, and Shown at (282, 440), well outside.
std::vector<OracleCase> oracle_cases() {
    const std::string font = "/Font << /F1 20 0 R >>";
    // A Type 3 glyph advances 100 * 0.01 * 20 = 20 points, so abab spans 72 to 152. With the
    // flipped matrix, glyph y from -90 to -50 lands 18 to 10 points above the baseline, at 310 to
    // 318, and the mark starts at 309: taking the matrix as upright would put the glyphs below it.
    // The images cover 72 to 272, so the marks take their left half. In the crop box cases Outside
    // starts at (20, 20), hidden from view but still to be removed.
    return {
        {"a lone minus sign in a TJ array, drawn as 0",
         {"BT /F1 20 Tf 72 500 Td [(Secret) - (Public)] TJ ET\n" + kKeeper, font},
         {70, 494, 128, 522},
         {"Secret"},
         {"Public", "Keeper"}},
        {"text in a tiling pattern's cell painted under the mark",
         {"q /Pattern cs /P1 scn 72 400 400 100 re f Q\n" + kKeeper,
          font + " /Pattern << /P1 21 0 R >>",
          {{21, stream_object("/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 "
                              "/BBox [0 0 400 100] /XStep 400 /YStep 100 "
                              "/Matrix [1 0 0 1 72 400] /Resources << /Font << /F1 20 0 R >> >>",
                              "BT /F1 20 Tf 10 40 Td (Hidden) Tj 200 0 Td (Shown) Tj ET")}}},
         {78, 434, 150, 462},
         {"Hidden"},
         {"Shown", "Keeper"}},
        {"Type 3 glyphs placed by the font's widths and matrix",
         {"BT /T3 20 Tf 72 300 Td (abab) Tj ET BT /T3 20 Tf 300 300 Td (baba) Tj ET\n" + kKeeper,
          "/Font << /F1 20 0 R /T3 21 0 R >>",
          {{21,
            "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 100 100] "
            "/FontMatrix [0.01 0 0 0.01 0 0] /CharProcs << /a 22 0 R /b 23 0 R >> "
            "/Encoding << /Type /Encoding /Differences [97 /a /b] >> /FirstChar 97 "
            "/LastChar 98 /Widths [100 100] /Resources << >> >>"},
           {22, stream_object("", "100 0 0 0 100 100 d1 10 0 80 90 re f")},
           {23, stream_object("", "100 0 0 0 100 100 d1 10 0 30 90 re f")}}},
         {70, 296, 154, 322},
         {"abab"},
         {"baba", "Keeper"}},
        {"Type 3 glyphs of a flipped font matrix, drawn in the upper half of their box",
         {"BT /T3 20 Tf 72 300 Td (abab) Tj ET BT /T3 20 Tf 300 300 Td (baba) Tj ET\n" + kKeeper,
          "/Font << /F1 20 0 R /T3 21 0 R >>",
          {{21,
            "<< /Type /Font /Subtype /Type3 /FontBBox [0 -100 100 0] "
            "/FontMatrix [0.01 0 0 -0.01 0 0] /CharProcs << /a 22 0 R /b 23 0 R >> "
            "/Encoding << /Type /Encoding /Differences [97 /a /b] >> /FirstChar 97 "
            "/LastChar 98 /Widths [100 100] /Resources << >> >>"},
           {22, stream_object("", "100 0 0 -100 100 0 d1 10 -90 80 40 re f")},
           {23, stream_object("", "100 0 0 -100 100 0 d1 10 -90 30 40 re f")}}},
         {70, 309, 154, 322},
         {"abab"},
         {"baba", "Keeper"}},
        {"a JPEG image half under the mark",
         {"q 200 0 0 200 72 300 cm /Im1 Do Q\n" + kKeeper,
          font + " /XObject << /Im1 21 0 R >>",
          {{21, jpeg_image_object(64, 3)}}},
         {72, 300, 172, 500},
         {},
         {"Keeper"},
         12},
        {"a CMYK JPEG image half under the mark",
         {"q 200 0 0 200 72 300 cm /Im1 Do Q\n" + kKeeper,
          font + " /XObject << /Im1 21 0 R >>",
          {{21, jpeg_image_object(64, 4)}}},
         {72, 300, 172, 500},
         {},
         {"Keeper"},
         12},
        {"a mark over the whole crop box, with text outside it",
         {"BT /F1 20 Tf 20 20 Td (Outside) Tj ET BT /F1 20 Tf 200 400 Td (Inside) Tj ET",
          font,
          {},
          "/CropBox [100 100 500 700]"},
         {100, 100, 500, 700},
         {"Outside", "Inside"},
         {}},
        {"a whole-page mark over text outside a smaller crop box",
         {"BT /F1 20 Tf 20 20 Td (Outside) Tj ET BT /F1 20 Tf 200 400 Td (Inside) Tj ET",
          font,
          {},
          "/CropBox [100 100 500 700]"},
         {0, 0, 612, 792},
         {"Outside", "Inside"},
         {}},
    };
}

// Widens the mark by `margin` on each side. The two points used by the test take in smoothed edges
// and the end of a glyph that reaches past the mark, such as Secret ending at 129.8 beside an edge
// at 128.
bool near_mark(const cos::Rect& m, double x, double y, double margin) {
    return x > m.x0 - margin && x < m.x1 + margin && y > m.y0 - margin && y < m.y1 + margin;
}

TEST(ApplyRedactionsOracles, MarkedWordsAreGoneForPopplerAndMupdfAndTheRestIsUntouched) {
    // The renders cover the crop box; page space starts at its corner.
    for (const OracleCase& c : oracle_cases()) {
        SCOPED_TRACE(c.name);
        const cos::Bytes plain = fixture_file(c.fixture, std::nullopt);
        const cos::Bytes marked = fixture_file(c.fixture, c.mark);
        const std::string poppler_before = pdftotext(plain);
        const MupdfReading mupdf_before = mupdf_reading(plain);
        // Each marked word is there for at least one reader before.
        for (const std::string& word : c.gone) {
            // A word that no reader found beforehand would make the later check for its absence
            // pass without proving anything.
            ASSERT_TRUE(poppler_before.find(word) != std::string::npos ||
                        mupdf_before.text.find(word) != std::string::npos)
                << word << "\n"
                << mupdf_before.text;
        }

        // The run gets the marked file, while the readings before came from the unmarked one, so
        // the two sets of readings can be compared directly.
        cos::Document document = cos::testing::open_pdf(marked);
        const auto applied = apply_redactions(document, std::nullopt, testing::xfa_removal());
        ASSERT_TRUE(applied.has_value()) << redaction_error_text(applied.error());
        // The readers get the saved bytes and not the document in memory, so content that the save
        // would still write out is caught as well.
        const auto saved = cos::save_document(document, {});
        ASSERT_TRUE(saved.has_value());
        EXPECT_QPDF_ACCEPTS(*saved);

        const std::string poppler_after = pdftotext(*saved);
        const MupdfReading mupdf_after = mupdf_reading(*saved);
        for (const std::string& word : c.gone) {
            EXPECT_EQ(poppler_after.find(word), std::string::npos) << word << "\n" << poppler_after;
            EXPECT_EQ(mupdf_after.text.find(word), std::string::npos) << word;
        }
        // Poppler leaves out what tiling patterns draw: each reader must
        // still find what it found before.
        for (const std::string& word : c.kept) {
            const bool poppler_found = poppler_before.find(word) != std::string::npos;
            const bool mupdf_found = mupdf_before.text.find(word) != std::string::npos;
            ASSERT_TRUE(poppler_found || mupdf_found) << word;
            if (poppler_found) {
                EXPECT_NE(poppler_after.find(word), std::string::npos) << word;
            }
            if (mupdf_found) {
                EXPECT_NE(mupdf_after.text.find(word), std::string::npos) << word;
            }
        }

        // Equal sizes are required before the loop, because one index is used for both pixel
        // buffers.
        ASSERT_EQ(mupdf_after.width, mupdf_before.width);
        ASSERT_EQ(mupdf_after.height, mupdf_before.height);
        // The page point at the top left corner of the rendering: (0, 792) for the full media box,
        // (100, 700) for the crop box.
        const double left = c.fixture.page_entries.empty() ? 0 : 100;
        const double top = c.fixture.page_entries.empty() ? 792 : 700;
        int worst = 0;
        for (int row = 0; row < mupdf_after.height; ++row) {
            for (int column = 0; column < mupdf_after.width; ++column) {
                // Pixel rows run down while page y runs up, and 0.5 leads to the pixel's centre:
                // row 0, column 0 is (0.5, 791.5) on the full page and (100.5, 699.5) with the
                // crop box. A mark over the whole visible page skips every pixel, so those cases
                // rest on their words alone.
                if (near_mark(c.mark, left + column + 0.5, top - row - 0.5, 2)) continue;
                const std::size_t at =
                    (static_cast<std::size_t>(row) * mupdf_after.width + column) * 3;
                for (std::size_t k = 0; k < 3; ++k) {
                    // Keeps the largest difference of a single colour channel, so one changed
                    // pixel outside the mark is enough to fail a case whose tolerance is 0.
                    worst = std::max(worst, std::abs(int{mupdf_after.rgb[at + k]} -
                                                     int{mupdf_before.rgb[at + k]}));
                }
            }
        }
        EXPECT_LE(worst, c.pixel_tolerance);
    }
}

}  // namespace
}  // namespace ts::redact
