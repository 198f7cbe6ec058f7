/*
 * Checks text extraction end to end on small PDF files built in memory. Most tests hand a content
 * stream to extract or read, which wrap it in a one-page file, run capture and assembly on it, and
 * compare the joined text, the boxes or the directions of the runs. Tests that need forms,
 * annotations, patterns or fonts of their own lay out the objects with PdfBuilder and give the
 * finished file to a TextPageRunner. A few stop at capture, where glyphs are still in drawing
 * order and assembly has not yet grouped them into lines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "fonts/testing/builtin_encoding_font.hpp"
#include "render/page_renderer.hpp"
#include "render/testing/pdf_builder.hpp"
#include "text/page_text_extraction.hpp"
#include "text/testing/font_pages.hpp"
#include "text/testing/text_page_runner.hpp"
#include "text/text_queries.hpp"

namespace ts::text {
namespace {

using fixtures::TestPage;
using fixtures::TextPageRunner;

// A bare /Font entry without the enclosing brackets, so a test can put further entries such as
// /Properties or /Pattern beside it in the same resource dictionary. No font is embedded and no
// widths are given, so MuPDF supplies both.
const std::string kFonts =
    "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"
    " /F2 << /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >>"
    " /F3 << /Type /Font /Subtype /Type1 /BaseFont /Courier >> >>";

// Covers the full range of runs, so the expected strings below also pin the spaces and line breaks
// that assembly puts between them.
std::string joined(const PageText& text) { return join_text_runs(text, 0, text.size()); }

// Builds a file with this single page and reads page index 0. The result is returned by value and
// outlives the runner. Exclusions left at their default leave nothing out.
std::expected<PageText, std::string> extract(const TestPage& page, TextExclusions exclusions = {}) {
    TextPageRunner runner(fixtures::make_pdf({page}));
    return runner.extract(0, std::move(exclusions));
}

// For tests that care about the text alone. A failed extraction is recorded here and also returned
// as "<error>", so the caller's comparison fails too and an empty result is never dereferenced.
std::string read(const std::string& content, const std::string& extra_resources = "",
                 const std::string& entries = "/MediaBox [0 0 400 300]") {
    auto text = extract({entries, "<< " + kFonts + " " + extra_resources + " >>", content});
    // The streamed operand is evaluated only when the check fails, so error() is not called on an
    // expected that holds a value. The same pattern is used throughout these tests.
    EXPECT_TRUE(text.has_value()) << text.error();
    return text ? joined(*text) : "<error>";
}

// Each call writes a text object of its own, so Td starts from the origin and x, y are absolute
// user space coordinates with y pointing up. The text goes into a PDF literal string unescaped: a
// backslash or an unbalanced parenthesis in it would change the content stream. The closing
// newline lets calls be concatenated.
std::string line(float x, float y, const std::string& text, int size = 10,
                 const char* font = "/F1") {
    std::ostringstream out;
    out << "BT " << font << " " << size << " Tf " << x << " " << y << " Td (" << text
        << ") Tj ET\n";
    return out.str();
}

TEST(TextExtract, TwoColumnsReadLeftColumnFirst) {
    std::string content;
    for (int i = 0; i < 3; ++i) content += line(20, 250 - 12.0f * i, "left " + std::to_string(i));
    // The right column has baselines 262, 250, 238 and 226, the left one 250, 238 and 226. Three
    // baselines are shared and the topmost line is on the right, so reading straight across or
    // simply from the top would give another order.
    for (int i = 0; i < 4; ++i) content += line(220, 262 - 12.0f * i, "right " + std::to_string(i));
    EXPECT_EQ(read(content), "left 0\nleft 1\nleft 2\nright 0\nright 1\nright 2\nright 3");
}

TEST(TextExtract, RotatedPageReadsUprightInItsOwnSpace) {
    // A quarter turn clockwise takes the user space point (20, 250) to (250, 20) in page space,
    // where y points down. The second line, at y 236, therefore lands to the left of the first,
    // and lines must be ordered relative to the writing direction rather than by their height on
    // the page.
    auto text = extract({"/MediaBox [0 0 400 300] /Rotate 90", "<< " + kFonts + " >>",
                         line(20, 250, "Hello world") + line(20, 236, "second line")});
    ASSERT_TRUE(text.has_value()) << text.error();
    EXPECT_EQ(joined(*text), "Hello world\nsecond line");
    for (const TextRun& run : text->runs()) {
        // Page space of a page turned a quarter: 300 wide, 400 tall.
        EXPECT_GE(run.bbox[0], 0);
        EXPECT_LE(run.bbox[2], 300);
        EXPECT_LE(run.bbox[3], 400);
        EXPECT_NEAR(run.direction32.y, 1, 1e-6);  // the text runs down the page
    }
}

TEST(TextExtract, TextTurnedByThirtyDegreesIsOneLine) {
    auto text = extract({"/MediaBox [0 0 400 300]", "<< " + kFonts + " >>",
                         "BT /F1 12 Tf 0.866 0.5 -0.5 0.866 100 100 Tm (Rotated text) Tj ET"});
    ASSERT_TRUE(text.has_value()) << text.error();
    EXPECT_EQ(joined(*text), "Rotated text");
    EXPECT_NEAR(text->runs()[0].direction32.x, 0.866, 1e-3);
    // The text matrix turns the text counterclockwise, upwards in user space. Page space has y
    // pointing down, so the sign of the y component flips from 0.5 to -0.5.
    EXPECT_NEAR(text->runs()[0].direction32.y, -0.5, 1e-3);
}

TEST(TextExtract, Type3GlyphsTakeTheirWidths) {
    const std::string type3 =
        "/T3 << /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 "
        "0 0]"
        " /CharProcs << /a 10 0 R /b 10 0 R >> /Encoding << /Type /Encoding /Differences [97 /a "
        "/b] >>"
        " /FirstChar 97 /LastChar 98 /Widths [500 750] >>";
    fixtures::PdfBuilder pdf;
    // The first two reservations become objects 1 and 2, which the dictionaries below rely on
    // where they write 2 0 R literally. Their contents are set last, because the page tree needs
    // the page's object number.
    const int catalog = pdf.reserve();
    const int pages = pdf.reserve();
    // Seven null objects take the numbers 3 to 9, so the glyph procedure added next becomes object
    // 10, the number already written into /CharProcs above.
    for (int i = 3; i < 10; ++i) pdf.add("null");
    const std::string glyph = "500 0 0 0 500 700 d1 0 0 500 700 re f";
    pdf.add_stream("", glyph);  // object 10
    const int content = pdf.add_stream("", "BT /T3 12 Tf 10 50 Td (abab) Tj ET");
    const int page =
        pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Resources << /Font << " +
                type3 + " >> >> /Contents " + std::to_string(content) + " 0 R >>");
    pdf.set(catalog, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.set(pages, "<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>");
    TextPageRunner runner(pdf.finish(catalog));
    auto text = runner.extract(0);
    ASSERT_TRUE(text.has_value()) << text.error();
    EXPECT_EQ(joined(*text), "abab");
    // There is one run for each glyph, so run 0 is the first a and run 1 the first b. The size is
    // asserted before the runs are indexed.
    ASSERT_EQ(text->size(), 4u);
    // The width is the /Widths entry times the font matrix times the size: 500 * 0.001 * 12 = 6
    // for a, and 750 * 0.001 * 12 = 9 for b. Both letters share one procedure whose d1 declares
    // 500, so the 9 cannot have come from there.
    EXPECT_NEAR(text->runs()[0].bbox[2] - text->runs()[0].bbox[0], 6, 1e-4);
    EXPECT_NEAR(text->runs()[1].bbox[2] - text->runs()[1].bbox[0], 9, 1e-4);
    EXPECT_NEAR(text->runs()[0].bbox[3] - text->runs()[0].bbox[1], 12, 1e-4);  // one em tall
}

// Capture remembers the advances it asked of a font; fonts taking turns on
// one line must each keep their own widths.
TEST(TextExtract, GlyphWidthsFollowTheirFontWhenFontsTakeTurns) {
    const std::string content =
        "BT /F1 10 Tf 10 50 Td (ii) Tj /F3 10 Tf (ii) Tj /F1 10 Tf (ii) Tj /F3 10 Tf (ii) Tj ET";
    auto text = extract({"/MediaBox [0 0 200 100]", "<< " + kFonts + " >>", content});
    ASSERT_TRUE(text.has_value()) << text.error();
    // Besides guarding the indexing below, this shows that a change of font inside a line adds no
    // space between the glyphs.
    ASSERT_EQ(joined(*text), "iiiiiiii");
    const auto width = [&](std::size_t r) {
        return text->runs()[r].bbox[2] - text->runs()[r].bbox[0];
    };
    for (std::size_t r = 0; r < 8; ++r) {
        // The glyphs come in pairs, Helvetica first: r = 2 and 3 give 1 and are Courier, r = 4 and
        // 5 give 2, which is even, and are Helvetica again.
        const bool courier = (r / 2) % 2 == 1;
        if (courier)
            EXPECT_NEAR(width(r), 6.0, 1e-3) << r;  // every Courier glyph is 600 units
        else
            EXPECT_LT(width(r), 3.0f) << r;  // Helvetica's i is narrow
        // Compares with the first glyph of the same font, so a width must come back unchanged
        // after the other font has been used in between.
        EXPECT_NEAR(width(r), width(courier ? 2 : 0), 1e-4) << r;
    }
}

TEST(TextExtract, Type3GlyphsDrawnInTheirOwnColoursAreNoImageText) {
    // A d0 glyph painting in the colour of the text is drawn directly by the
    // interpreter, which then reports it as invisible text.
    fixtures::PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int pages = pdf.reserve();
    // d0 lets a glyph procedure choose its own colours. This one sets none, so it paints in the
    // red that the page selected before showing the text.
    const int glyph = pdf.add_stream("", "500 0 d0 0 0 500 700 re f");
    const int content = pdf.add_stream("", "BT /T3 12 Tf 1 0 0 rg 10 50 Td (aa) Tj ET");
    const int page = pdf.add(
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Resources << /Font << /T3 << /Type "
        "/Font"
        " /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0] /CharProcs "
        "<< /a " +
        std::to_string(glyph) +
        " 0 R >> /Encoding << /Differences [97 /a] >> /FirstChar 97 /LastChar 97"
        " /Widths [500] >> >> >> /Contents " +
        std::to_string(content) + " 0 R >>");
    pdf.set(catalog, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.set(pages, "<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>");
    TextPageRunner runner(pdf.finish(catalog));
    TextExclusions exclusions;
    // This exclusion also drops invisible text. The two glyphs survive only if a glyph painted by
    // its own procedure is told apart from text that was really shown invisibly.
    exclusions.exclude_image_text = true;
    auto text = runner.extract(0, std::move(exclusions));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(joined(*text), "aa");
}

TEST(TextExtract, ActualTextReplacesTheGlyphsItCovers) {
    const std::string properties = "/Properties << /P1 << /ActualText (named) >> >>";
    // The property dictionary is written inline here and looked up by name in /Properties in the
    // next check. The z shown after EMC keeps its own letter, so a replacement must end with its
    // span.
    EXPECT_EQ(read("BT /F1 10 Tf 20 200 Td /Span << /ActualText (fi) >> BDC (xy) Tj EMC (z) Tj ET",
                   properties),
              "fiz");
    EXPECT_EQ(read("BT /F1 10 Tf 20 200 Td /Span /P1 BDC (xy) Tj EMC ET", properties), "named");
    // The same glyphs drawn again outside the span stand for the replacement too.
    EXPECT_EQ(read("BT /F1 10 Tf 20 200 Td /Span << /ActualText (R) >> BDC (xy) Tj EMC ET " +
                   line(20, 200, "xy") + line(20, 180, "next")),
              "R\nnext");
}

TEST(TextExtract, MarkedContentInsideFormsReachesTheDevice) {
    fixtures::PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int pages = pdf.reserve();
    // The form carries its own fonts because the page's resources hold nothing but the XObject.
    // The span is opened and closed within the form's stream, so reading "inside" rather than
    // "xyz" requires the marked-content operators of nested streams to be seen as well.
    const int form = pdf.add_stream(
        "/Type /XObject /Subtype /Form /BBox [0 0 400 300] /Resources << " + kFonts + " >>",
        "/Span << /ActualText (inside) >> BDC BT /F1 10 Tf 20 200 Td (xyz) Tj ET EMC");
    const int content = pdf.add_stream("", "q /X1 Do Q");
    const int page = pdf.add(
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] /Resources << /XObject << /X1 " +
        std::to_string(form) + " 0 R >> >> /Contents " + std::to_string(content) + " 0 R >>");
    pdf.set(catalog, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.set(pages, "<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>");
    TextPageRunner runner(pdf.finish(catalog));
    auto text = runner.extract(0);
    ASSERT_TRUE(text.has_value()) << text.error();
    EXPECT_EQ(joined(*text), "inside");
}

TEST(TextExtract, RenderingModes) {
    struct Case {
        int mode;
        bool exclude_image_text;
        const char* text;
    };
    // Invisible text appears with and without the exclusion, because it is read by default and
    // dropped only on request. Clipped text is missing even though nothing is excluded, since it
    // is never painted.
    const Case cases[] = {
        {0, false, "shown"}, {2, false, "shown"},  // fill then stroke: read once
        {3, false, "shown"}, {3, true, ""},        // invisible (OCR) text
        {7, false, ""},                            // clip only
    };
    for (const Case& c : cases) {
        TextExclusions exclusions;
        exclusions.exclude_image_text = c.exclude_image_text;
        auto text =
            extract({"/MediaBox [0 0 400 300]", "<< " + kFonts + " >>",
                     "BT /F1 10 Tf " + std::to_string(c.mode) + " Tr 20 200 Td (shown) Tj ET"},
                    std::move(exclusions));
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(joined(*text), c.text) << "mode " << c.mode;
    }
    // Mode 2 reaches the device twice; the stroke pass is not captured
    // again, even when every word is a text object of its own.
    TextPageRunner runner(fixtures::make_pdf({{"/MediaBox [0 0 400 300]", "<< " + kFonts + " >>",
                                               "BT /F1 10 Tf 2 Tr 20 200 Td (ab) Tj ET"}}));
    // One glyph for a and one for b. If the stroke pass were captured as well there would be four,
    // which assembly could hide, so the count is taken before it.
    EXPECT_EQ(runner.capture(0).glyphs.size(), 2u);
    // No space characters are drawn between the words. "This" is about 18.9 wide at size 10 and
    // ends near 38.9, so the word starting at 41 leaves a gap of about 2.1, which must be read as
    // a space. The stroked word is drawn twice at the same place and must come out once.
    EXPECT_EQ(read("BT /F1 10 Tf 2 Tr 20 200 Td (This) Tj ET BT /F1 10 Tf 2 Tr 41 200 Td "
                   "(agreement) Tj ET BT /F1 10 Tf 2 Tr 92 200 Td (binds) Tj ET "
                   "BT /F1 10 Tf 1 Tr 20 180 Td (stroked) Tj ET BT /F1 10 Tf 1 Tr 20 180 Td "
                   "(stroked) Tj ET"),
              "This agreement binds\nstroked");
}

TEST(TextExtract, PatternFilledTextIsReadAndClipTextIsNot) {
    fixtures::PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    // A tiling cell drawn in its own colour, and a shading.
    const int tile = pdf.add_stream(
        "/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 4 4] /XStep 4 /YStep 4 "
        "/Resources << >>",
        "0 0.5 0 rg 0 0 2 2 re f");
    // /S is a shading running from red to blue across the page width and /T is the tile above. The
    // content selects them by these names, for filling with scn and for stroking with SCN.
    const std::string patterns =
        "/Pattern << /S << /PatternType 2 /Shading << /ShadingType 2 /ColorSpace /DeviceRGB "
        "/Coords [0 0 400 0] /Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] "
        "/N 1 >> >> >> /T " +
        std::to_string(tile) + " 0 R >>";
    // The first three lines paint text with a pattern as fill or stroke and must be read. The
    // fourth uses text as a clip for an ordinary rectangle, and the fifth clips with a pattern
    // selected but paints nothing; neither shows its words. The last changes from clipping to
    // filling inside one text object, so "left" is dropped and "right" is kept.
    const std::string content =
        "q /Pattern cs /S scn BT /F1 10 Tf 20 250 Td (shaded words) Tj ET Q\n"
        "q /Pattern cs /T scn BT /F1 10 Tf 20 230 Td (tiled words) Tj ET Q\n"
        "q /Pattern CS /S SCN BT /F1 10 Tf 1 Tr 20 210 Td (stroked shading) Tj ET Q\n"
        "q BT /F1 10 Tf 7 Tr 20 190 Td (clip only) Tj ET 0 0 400 300 re f Q\n"
        "q /Pattern cs /S scn BT /F1 10 Tf 7 Tr 20 170 Td (clip pattern) Tj ET Q\n"
        "BT /F1 10 Tf 7 Tr 20 150 Td (left) Tj 0 Tr (right) Tj ET\n";
    const int contents = pdf.add_stream("", content);
    const int page = pdf.add("<< /Type /Page /Parent " + std::to_string(tree) +
                             " 0 R /MediaBox [0 0 400 300] /Resources << " + kFonts + " " +
                             patterns + " >> /Contents " + std::to_string(contents) + " 0 R >>");
    pdf.set(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
    pdf.set(tree, "<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>");
    TextPageRunner runner(pdf.finish(catalog));
    auto text = runner.extract(0);
    ASSERT_TRUE(text.has_value()) << text.error();
    EXPECT_EQ(joined(*text), "shaded words\ntiled words\nstroked shading\nright");
}

// A mode set inside a text object applies from there on: each run is
// captured as it would be in a text object of its own, whether the new mode
// is captured otherwise or alike, painted with a pattern (a clip followed by
// the paint) or not.
TEST(TextExtract, ModeSwitchedInsideTextObjectCapturesEachRunInItsOwnMode) {
    const std::string resources =
        "<< " + kFonts +
        " /Pattern << /S << /PatternType 2 /Shading << /ShadingType 2 /ColorSpace /DeviceRGB "
        "/Coords [0 0 400 0] /Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] "
        "/N 1 >> >> >> >> >>";
    // Joins the glyph texts straight from capture, in the order they were captured. Assembly is
    // left out so that positions cannot affect the result: cd starts at x 20 when shown alone but
    // after ab when both are shown.
    const auto texts = [&](const std::string& shown, bool pattern) {
        // Sets the pattern for filling and for stroking, so that it applies whichever of the two a
        // rendering mode uses.
        const std::string paint = pattern ? "/Pattern cs /S scn /Pattern CS /S SCN " : "";
        // The rectangle filled after ET is painted through any clip the text has left behind, and
        // must not make clipped text count as shown. The surrounding q and Q confine that clip.
        TextPageRunner runner(fixtures::make_pdf(
            {{"/MediaBox [0 0 400 300]", resources,
              "q " + paint + "BT /F1 10 Tf 20 200 Td " + shown + " ET 0 0 400 300 re f Q"}}));
        std::string out;
        for (const TextGlyph& g : runner.capture(0).glyphs) out += g.text;
        return out;
    };
    for (const bool pattern : {false, true}) {
        for (int first = 0; first < 8; ++first) {
            for (int second = 0; second < 8; ++second) {
                const std::string a = std::to_string(first) + " Tr (ab) Tj ";
                const std::string b = std::to_string(second) + " Tr (cd) Tj";
                // The expected text comes from showing each half alone. For mode 0 followed by 7
                // that is "ab" plus an empty string, so the pair must give "ab". What the single
                // modes should yield is pinned by RenderingModes, for the modes listed there.
                EXPECT_EQ(texts(a + b, pattern), texts(a, pattern) + texts(b, pattern))
                    << "modes " << first << " then " << second
                    << (pattern ? " with a pattern" : "");
            }
        }
    }
}

TEST(TextExtract, TablesAndMixedSpansUnderExclusions) {
    // The cell is excluded through its tags, Table and TD; the MCID on it plays no part, as no
    // MCIDs are excluded in this first check.
    const std::string content = line(20, 250, "before") +
                                "/Table << >> BDC /TD << /MCID 4 >> BDC " + line(20, 236, "cell") +
                                "EMC EMC " + line(20, 222, "after");
    TextExclusions tables;
    tables.exclude_tables = true;
    auto text =
        extract({"/MediaBox [0 0 400 300]", "<< " + kFonts + " >>", content}, std::move(tables));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(joined(*text), "before\nafter");

    // One replacement text covers both a line excluded through MCID 4 and a line that is kept. It
    // cannot be divided between them, so extraction has to report an error rather than choose to
    // keep or drop the whole.
    const std::string mixed = "/Span << /ActualText (both) >> BDC /P << /MCID 4 >> BDC " +
                              line(20, 250, "gone") + "EMC " + line(20, 236, "kept") + "EMC";
    TextExclusions by_mcid;
    by_mcid.excluded_mcids = {4};
    auto failed =
        extract({"/MediaBox [0 0 400 300]", "<< " + kFonts + " >>", mixed}, std::move(by_mcid));
    ASSERT_FALSE(failed.has_value());
    // The message is spelled out instead of using kMixedSpanError, so a change to its wording has
    // to be made here too.
    EXPECT_EQ(failed.error(),
              "a replacement text span mixes included and excluded content; disable the "
              "exclusions to count this page");
    // The same content without exclusions is not mixed, which is why the message advises disabling
    // them.
    EXPECT_TRUE(extract({"/MediaBox [0 0 400 300]", "<< " + kFonts + " >>", mixed}).has_value());
}

// Glyphs shown before a marked-content operator inside the same text object
// must be captured under the exclusions and spans in force when they were
// shown, not those after the operator.
TEST(TextExtract, MarkedContentWithinOneTextObject) {
    struct Case {
        const char* name;
        std::string body;  // between BT /F1 10 Tf 20 250 Td and ET; lines 14 apart
        TextExclusions exclusions;
        const char* expected;
    };
    // Td moves from the start of the current line, not from the end of the shown text, so the
    // three lines sit at 250, 236 and 222 even when the middle one is excluded.
    const std::string next = " 0 -14 Td ";
    TextExclusions mcid_4;
    mcid_4.excluded_mcids = {4};
    TextExclusions tables;
    tables.exclude_tables = true;
    // In each case ab and ef surround cd, and the span state changes between them without leaving
    // the text object. Losing ab, or keeping a cd that is excluded, would mean that glyphs were
    // captured under the state of a neighbouring operator. The nested case closes two spans before
    // ef, so the inner, unmarked span must inherit the exclusion and the outer one must still be
    // open and kept afterwards.
    const std::vector<Case> cases = {
        {"excluded span between kept text",
         "(ab) Tj" + next + "/P << /MCID 4 >> BDC (cd) Tj EMC" + next + "(ef) Tj", mcid_4,
         "ab\nef"},
        {"the same span kept without exclusions",
         "(ab) Tj" + next + "/P << /MCID 4 >> BDC (cd) Tj EMC" + next + "(ef) Tj", {},
         "ab\ncd\nef"},
        {"kept spans around an excluded one",
         "/P << /MCID 1 >> BDC (ab) Tj EMC" + next + "/P << /MCID 4 >> BDC (cd) Tj EMC" + next +
             "/P << /MCID 2 >> BDC (ef) Tj EMC",
         mcid_4, "ab\nef"},
        {"excluded span nested in a kept one",
         "/Sect BMC (ab) Tj" + next + "/P << /MCID 4 >> BDC /Span BMC (cd) Tj EMC EMC" + next +
             "(ef) Tj EMC",
         mcid_4, "ab\nef"},
        {"table cell by tag without properties",
         "(ab) Tj" + next + "/TD BMC (cd) Tj EMC" + next + "(ef) Tj", tables, "ab\nef"},
        {"replacement span after plain text",
         "(ab) Tj" + next + "/Span << /ActualText (X) >> BDC (cd) Tj EMC" + next + "(ef) Tj", {},
         "ab\nX\nef"},
        {"replacement span inside a plain span",
         "/Span << /MCID 1 >> BDC (ab) Tj" + next +
             "/Span << /ActualText (X) >> BDC (cd) Tj EMC" + next + "(ef) Tj EMC",
         {}, "ab\nX\nef"},
    };
    for (const Case& c : cases) {
        // The exclusions are copied for each call, since the cases are const and extract takes its
        // argument by value.
        auto text = extract({"/MediaBox [0 0 400 300]", "<< " + kFonts + " >>",
                             "BT /F1 10 Tf 20 250 Td " + c.body + " ET"},
                            c.exclusions);
        ASSERT_TRUE(text.has_value()) << c.name << ": " << text.error();
        EXPECT_EQ(joined(*text), c.expected) << c.name;
    }
}

TEST(TextExtract, LigatureCharactersFoldIntoOneRun) {
    // The bfchar entry maps the single code 01 to the two UTF-16 units 0066 and 0069, the letters
    // f and i. Code 41 stays an A.
    const std::string cmap =
        "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /L def "
        "1 begincodespacerange <00> <FF> endcodespacerange "
        "2 beginbfchar <01> <00660069> <41> <0041> endbfchar endcmap "
        "CMapName currentdict /CMap defineresource pop end end";
    fixtures::PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int pages = pdf.reserve();
    const int to_unicode = pdf.add_stream("", cmap);
    // The doubled backslash leaves \001 in the PDF string, an octal escape for the code 1.
    const int content = pdf.add_stream("", "BT /L1 10 Tf 20 50 Td (A\\001A) Tj ET");
    const int page = pdf.add(
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Resources << /Font << /L1 << /Type "
        "/Font"
        " /Subtype /Type1 /BaseFont /Helvetica /ToUnicode " +
        std::to_string(to_unicode) + " 0 R >> >> >> /Contents " + std::to_string(content) +
        " 0 R >>");
    pdf.set(catalog, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.set(pages, "<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>");
    TextPageRunner runner(pdf.finish(catalog));
    auto text = runner.extract(0);
    ASSERT_TRUE(text.has_value());
    // Three codes give three runs, although the joined text has four letters: the f and the i must
    // not be split into runs of their own.
    ASSERT_EQ(text->size(), 3u);
    EXPECT_EQ(text->runs()[1].text, "fi");
}

TEST(TextExtract, AnnotationAppearancesAreRead) {
    fixtures::PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int pages = pdf.reserve();
    // The /BBox is as large as the annotation rectangles that use it, 100 by 20, so the appearance
    // is moved but not scaled. For a rectangle starting at (20, 100), a word at (2, 5) lands at
    // (22, 105).
    const auto appearance = [&](const std::string& word) {
        return pdf.add_stream(
            "/Type /XObject /Subtype /Form /BBox [0 0 100 20] /Resources << " + kFonts + " >>",
            "BT /F1 10 Tf 2 5 Td (" + word + ") Tj ET");
    };
    const int shown = appearance("note");
    const int hidden = appearance("hidden");
    const int replaced = pdf.add_stream(
        "/Type /XObject /Subtype /Form /BBox [0 0 100 20] /Resources << " + kFonts + " >>",
        "/Span << /ActualText (alt) >> BDC BT /F1 10 Tf 2 5 Td (xyz) Tj ET EMC");
    // The second annotation has /F 2, the hidden flag, so its word must be missing. The third
    // takes its text from a replacement span inside the appearance. It sits at the same height as
    // the note but far to the right, and is expected on a line of its own.
    const int annots = pdf.add(
        "[<< /Type /Annot /Subtype /FreeText /Rect [20 100 120 120] /AP << /N " +
        std::to_string(shown) +
        " 0 R >> >> << /Type /Annot /Subtype /FreeText /F 2 /Rect [20 60 120 80] /AP << /N " +
        std::to_string(hidden) +
        " 0 R >> >> << /Type /Annot /Subtype /Stamp /Rect [200 100 300 120] /AP << /N " +
        std::to_string(replaced) + " 0 R >> >>]");
    const int content = pdf.add_stream("", line(20, 250, "page"));
    const int page = pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] /Resources << " +
                             kFonts + " >> /Annots " + std::to_string(annots) + " 0 R /Contents " +
                             std::to_string(content) + " 0 R >>");
    pdf.set(catalog, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.set(pages, "<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>");
    TextPageRunner runner(pdf.finish(catalog));
    auto text = runner.extract(0);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(joined(*text), "page\nnote\nalt");
}

// MuPDF refuses to load a page holding a widget that is its own parent;
// the text is read from the page loaded as drawing loads it.
TEST(TextExtract, APageWithAWidgetThatIsItsOwnParentIsRead) {
    fixtures::PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int pages = pdf.reserve();
    // A second, ordinary annotation. Its word in the result shows that the bad widget does not
    // cost the page its other annotations.
    const int note = pdf.add_stream(
        "/Type /XObject /Subtype /Form /BBox [0 0 100 20] /Resources << " + kFonts + " >>",
        "BT /F1 10 Tf 2 5 Td (note) Tj ET");
    // Reserved before it is filled in, because its dictionary has to name its own object number as
    // /Parent.
    const int widget = pdf.reserve();
    pdf.set(widget,
            "<< /Type /Annot /Subtype /Widget /FT /Btn /T (w) /Rect [20 20 120 40] "
            "/Parent " +
                std::to_string(widget) + " 0 R >>");
    const int content = pdf.add_stream("", line(20, 250, "page"));
    const int page = pdf.add(
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] /Resources << " + kFonts +
        " >> /Annots [" + std::to_string(widget) +
        " 0 R << /Type /Annot /Subtype /FreeText /Rect [20 100 120 120] /AP << /N " +
        std::to_string(note) + " 0 R >> >>] /Contents " + std::to_string(content) + " 0 R >>");
    pdf.set(catalog, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.set(pages, "<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>");
    // This test goes through the page renderer instead of TextPageRunner, with read_request_text
    // supplied to read the text, so that the page is loaded the way it is for drawing.
    render::PageRenderer renderer = render::new_page_renderer(
        std::make_shared<const std::vector<std::uint8_t>>(pdf.finish(catalog)), {},
        read_request_text);
    render::RenderRequest request{0, 0, render::WholePage{}, 1, false, false};
    request.want_text = true;
    const render::RenderResult result = render::run_render_request(renderer, request);
    // As with error() above, the streamed dereference takes place only when there is an error to
    // print.
    ASSERT_FALSE(result.error) << *result.error;
    ASSERT_TRUE(result.page_text);
    EXPECT_EQ(joined(*result.page_text), "page\nnote");
}

TEST(TextExtract, ArabicLineReadsRightToLeftWithItsNumber) {
    // Drawn left to right: the second word, the number, the first word.
    const std::u32string visual = U"\u062d\u062c\u062b 123 \u062a\u0628\u0627";
    TextPageRunner runner(fixtures::font_page(fixtures::FontKind::EmbeddedArabic, {{visual}}));
    auto text = runner.extract(0);
    ASSERT_TRUE(text.has_value()) << text.error();
    // The words change places and their letters are reversed, but the digits keep their drawn
    // order. Reversing the whole line would turn 123 into 321.
    EXPECT_EQ(joined(*text), "\u0627\u0628\u062a 123 \u062b\u062c\u062d");
}

// Matrices and text state whose products overflow, or whose glyphs land
// far off the page, still give finite glyph boxes: the text device drops
// glyphs with corners that are not finite, and what MuPDF hands on is
// finite. Line assembly then meets no undefined edge from a page.
TEST(TextExtract, OverflowingMatricesGiveFiniteBoxes) {
    // A float ends near 3.4e38. A scale of 1e38 with font size 10 passes that, as do two scalings
    // by 1e30 in a row, or two offsets of 3e38 added together. Other entries stay in range but
    // push the glyphs far from the page through spacing, rise or TJ offsets.
    const std::string contents[] = {
        "BT /F1 10 Tf 1e38 0 0 1e38 0 0 Tm (ab) Tj ET",
        "BT /F1 10 Tf 1 0 0 1 300000000000000000000000000000000000000 50 Tm (ab) Tj ET",
        "1e30 0 0 1e30 0 0 cm 1e30 0 0 1e30 0 0 cm BT /F1 10 Tf 1 1 Td (ab) Tj ET",
        "BT /F1 10 Tf 10 50 Td 1e38 Tz (abcdef) Tj ET",
        "BT /F1 10 Tf 10 50 Td 1e38 Tc (abcdef) Tj ET",
        "BT /F1 10 Tf 10 50 Td 1e38 Ts (abcdef) Tj ET",
        "1e20 0 0 1e20 0 0 cm BT /F1 10 Tf 1e19 1 Td 1e10 Tc (abcdef) Tj ET",
        "BT /F1 1e38 Tf 1e-37 0 0 1e-37 3e38 50 Tm (abcdef) Tj ET",
        "1 0 0 1 3e38 0 cm BT /F1 10 Tf 1 0 0 1 3e38 50 Tm (abc) Tj ET",
        "BT /F1 10 Tf 1 0 0 1 10 50 Tm [(a) -1e38 (b) -1e38 (c)] TJ ET",
    };
    for (const std::string& content : contents) {
        const auto text = extract({"/MediaBox [0 0 400 300]", "<< " + kFonts + " >>", content});
        ASSERT_TRUE(text.has_value()) << content << ": " << text.error();
        // Nothing is asked about how many runs remain: a page whose glyphs were all dropped
        // passes, as long as extraction itself succeeds.
        for (const TextRun& run : text->runs())
            EXPECT_TRUE(std::ranges::all_of(run.bbox, [](float v) { return std::isfinite(v); }))
                << content;
    }
}

// Capture remembers advances by glyph id in 256 slots; two glyphs of one
// font whose ids share a slot, drawn by turns, must each keep their own width.
TEST(TextExtract, GlyphsWhoseIdsDifferBy256KeepTheirOwnWidths) {
    struct Candidate {
        char32_t c;
        int gid;
        float advance;  // in ems
    };
    // The font is opened directly with MuPDF, apart from any runner, to find a suitable pair of
    // characters instead of hard-coding glyph ids that depend on the font file.
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_font* font = fz_new_font_from_file(ctx, nullptr, fixtures::kArabicFontPath, 0, 0);
    // Holds the first glyph found for each slot. A gid of -1 marks a slot as empty, as real ids in
    // this search are above 0.
    std::vector<Candidate> by_slot(256, Candidate{0, -1, 0});
    std::optional<std::pair<Candidate, Candidate>> pair;
    for (char32_t c = 0x0600; c <= 0xFEFC && !pair; ++c) {
        const int gid = fz_encode_character(ctx, font, static_cast<int>(c));
        // An id of 0 means that the font has no glyph for the character.
        if (gid <= 0) continue;
        const Candidate here{c, gid, fz_advance_glyph(ctx, font, gid, 0)};
        // The low eight bits select the slot, so ids 44 and 300 meet, because 300 & 255 = 44.
        Candidate& seen = by_slot[static_cast<std::size_t>(gid & 255)];
        // Two different ids in one slot count only if their advances differ by more than 0.05 em.
        // At size 20 that is 1 unit, far above the tolerance of 0.02 used at the end, so a width
        // taken from the wrong glyph cannot pass. Several characters may share one glyph, hence
        // the comparison of ids.
        if (seen.gid >= 0 && seen.gid != gid && here.advance > 0 && seen.advance > 0 &&
            std::fabs(seen.advance - here.advance) > 0.05f)
            pair = std::make_pair(seen, here);
        else if (seen.gid < 0)
            seen = here;
    }
    // Released before the assertion below, which leaves the function when it fails.
    fz_drop_font(ctx, font);
    fz_drop_context(ctx);
    ASSERT_TRUE(pair.has_value()) << "the font has no two such glyphs";

    const auto [a, b] = *pair;
    constexpr float kSize = 20;
    // Alternating the two glyphs makes each one follow the other in the shared slot, so an entry
    // that was reused without checking the glyph id would show up at once.
    const std::u32string visual{a.c, b.c, a.c, b.c, a.c};
    TextPageRunner runner(
        fixtures::font_page(fixtures::FontKind::EmbeddedArabic, {{visual, 20, 60, kSize}}));
    // Capture keeps the drawing order, so even positions hold a and odd ones b. Assembly could
    // reorder the letters, since Arabic reads from right to left.
    const CapturedText captured = runner.capture(0);
    ASSERT_EQ(captured.glyphs.size(), visual.size());
    for (std::size_t i = 0; i < visual.size(); ++i) {
        // Corner 1 follows corner 0 along the writing direction, so for this horizontal line the
        // difference in x is the advance. An advance of 0.6 em, for example, must measure 12.
        const TextGlyph& g = captured.glyphs[i];
        const float expected = (i % 2 == 0 ? a.advance : b.advance) * kSize;
        // The file keeps widths in thousandths of an em.
        EXPECT_NEAR(g.quad[1].x - g.quad[0].x, expected, kSize * 0.001f) << i;
    }
}

TEST(TextExtract, CjkLinesHorizontalAndVertical) {
    TextPageRunner horizontal(fixtures::font_page(
        fixtures::FontKind::BuiltinCjk, {{U"\u4e2d\u6587\u5b57"}, {U"\u7b2c\u4e8c", 20, 30}}));
    auto text = horizontal.extract(0);
    ASSERT_TRUE(text.has_value()) << text.error();
    EXPECT_EQ(joined(*text), "\u4e2d\u6587\u5b57\n\u7b2c\u4e8c");

    // The column at x 150 stands to the right of the one at 120 and has to be read first. In the
    // horizontal case above, the lines go from top to bottom.
    TextPageRunner vertical(
        fixtures::font_page(fixtures::FontKind::BuiltinCjkVertical,
                            {{U"\u4e2d\u6587\u5b57", 150, 180}, {U"\u7b2c\u4e8c", 120, 180}}));
    auto column = vertical.extract(0);
    ASSERT_TRUE(column.has_value()) << column.error();
    EXPECT_EQ(joined(*column), "\u4e2d\u6587\u5b57\n\u7b2c\u4e8c");
    EXPECT_NEAR(column->runs()[0].direction32.y, 1, 1e-6);
}

}  // namespace
}  // namespace ts::text

namespace ts::text {
namespace {

// A page set the way word processors set them: a heading, justified
// paragraphs in two columns with kerning in TJ arrays, word spacing, several
// fonts and sizes, and a footnote.
std::string typeset_page() {
    // The 36 words are repeated to fill 2 columns of 14 rows with 5 words each, 140 in all. The
    // index w runs on from one column to the next, so the right column starts at word 70, which is
    // entry 34, "a".
    const std::vector<std::string> words = {
        "Portable", "documents", "keep",    "their", "layout", "on",     "every",    "screen,",
        "and",      "readers",   "expect",  "to",    "select", "search", "and",      "copy",
        "the",      "text",      "exactly", "as",    "it",     "reads.", "Columns,", "footnotes",
        "and",      "headings",  "all",     "take",  "part",   "in",     "the",      "reading",
        "order",    "of",        "a",       "page."};
    std::ostringstream out;
    out << "BT /F2 18 Tf 50 560 Td (A Study of Page Text) Tj ET\n";
    std::size_t w = 0;
    for (int column = 0; column < 2; ++column) {
        for (int row = 0; row < 14; ++row) {
            // Rows 4 and 9 of each column are set in Courier, the others in Times. The columns
            // start at x 50 and 310, and the 0.5 word spacing widens the spaces within a row.
            out << "BT /F" << (row % 5 == 4 ? 3 : 2) << " 10 Tf " << (50 + 260 * column) << " "
                << (520 - 13 * row) << " Td 0.5 Tw [";
            for (int k = 0; k < 5; ++k) {
                // A TJ number of -20 moves the next string forward by 0.02 em, 0.2 units at size
                // 10, which must not be taken for a space. For the one-letter word "a", substr(1)
                // is empty but still valid; an empty word in the list would throw. The last word
                // of a row has no space after it, so the line break alone must separate it from
                // the next row.
                const std::string& word = words[w++ % words.size()];
                // Kern the first two letters of each word a little.
                out << "(" << word.substr(0, 1) << ") -20 (" << word.substr(1) << (k < 4 ? " " : "")
                    << ") ";
            }
            out << "] TJ ET\n";
        }
    }
    out << "BT /F1 7 Tf 50 60 Td (1 The footnote sits below both columns.) Tj ET\n";
    return out.str();
}

// Repeated words are kept, so two texts compare equal only if each word occurs equally often in
// both. Order and line breaks are ignored.
std::vector<std::string> sorted_words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    std::sort(words.begin(), words.end());
    return words;
}

TEST(TextExtract, WordsAgreeWithMupdfStructuredText) {
    const std::vector<TestPage> pages = {
        {"/MediaBox [0 0 612 612]", "<< " + kFonts + " >>", typeset_page()},
        {"/MediaBox [0 0 612 612] /Rotate 270", "<< " + kFonts + " >>", typeset_page()},
    };
    // Both pages have the same content and differ in /Rotate, so the turned one must yield the
    // same words as the upright one.
    TextPageRunner runner(fixtures::make_pdf(pages));
    for (int p = 0; p < runner.page_count(); ++p) {
        auto text = runner.extract(p);
        ASSERT_TRUE(text.has_value());
        const std::string ours = joined(*text);
        // MuPDF's own text serves as the reference for which words exist and where they are
        // divided. It may arrange lines differently, so order is checked separately below.
        EXPECT_EQ(sorted_words(ours), sorted_words(runner.mupdf_text(p))) << ours;
        // Reading order: the left column is read before the right one.
        EXPECT_LT(ours.find("Portable"), ours.find("footnote"));
        // Searching backwards from position 0 can match only at the very start, so the heading has
        // to come first.
        EXPECT_EQ(ours.rfind("A Study of Page Text", 0), 0u);
    }
}

// A code that only the embedded font's own encoding names (code 14, "ffi")
// reads as its letters, as poppler and MuPDF read it.
TEST(TextExtract, ALigatureOfTheFontsBuiltInEncodingReadsAsItsLetters) {
    // The escape \016 is octal for 14. That one code has to yield three letters, so E, ffi and
    // cient join into "Efficient".
    TextPageRunner runner(
        fonts::testing::builtin_encoding_page("BT /F1 24 Tf 40 100 Td (E\\016cient fit) Tj ET"));
    const auto text = runner.extract(0);
    ASSERT_TRUE(text.has_value()) << text.error();
    EXPECT_EQ(joined(*text), "Efficient fit");
}

}  // namespace
}  // namespace ts::text
