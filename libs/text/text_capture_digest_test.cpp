// The capture of small pages, each showing text one way capture treats
// apart, pinned as one digest per page over every field of every captured
// glyph and replacement record, bit for bit. A change to capture meant to be
// faster only must leave every digest as it is; assembly digests would miss
// a field that assembly happens not to read on a page.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "text/testing/benchmark_pages.hpp"
#include "text/testing/font_pages.hpp"
#include "text/testing/page_digest.hpp"
#include "text/testing/text_page_runner.hpp"

// A namespace of its own: the test files are compiled in batches, and their
// helpers would meet.
namespace ts::text::capture_digest {
namespace {

using fixtures::digest_of;

// Neither font is embedded or given /Widths, so glyph shapes and advances come from the reader's
// own data for these standard names, and the digests rest on that data too.
const std::string kFonts =
    "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"
    " /F2 << /Type /Font /Subtype /Type1 /BaseFont /Courier >> >>";

// `entries` replaces the default whole, so a caller that passes its own must give the /MediaBox
// again, as the rotated page does.
std::vector<std::uint8_t> page_of(const std::string& content,
                                  const std::string& entries = "/MediaBox [0 0 400 300]",
                                  const std::string& resources = kFonts) {
    return fixtures::make_pdf({{entries, "<< " + resources + " >>", content}});
}

// A page whose resources may name objects added before it: `objects` are
// numbered from 3 on, after the catalog and the page tree.
std::vector<std::uint8_t> page_with_objects(const std::vector<std::string>& objects,
                                            const std::string& resources,
                                            const std::string& content,
                                            const std::string& page_entries = "") {
    // The two reservations must come first: they take numbers 1 and 2, which makes the first of
    // `objects` number 3 and lets the page name its parent as 2 0 R.
    fixtures::PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int pages = pdf.reserve();
    for (const std::string& object : objects) pdf.add(object);
    // The contents follow a varying number of objects, so their number is taken from the builder.
    // With two objects (3 and 4) the contents are 5 and the page is 6.
    const int contents = pdf.add_stream("", content);
    const int page = pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] " +
                             page_entries + " /Resources << " + resources + " >> /Contents " +
                             std::to_string(contents) + " 0 R >>");
    // Catalog and page tree are filled in last, because /Kids needs the page's number, known only
    // once the page has been added.
    pdf.set(catalog, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.set(pages, "<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>");
    return pdf.finish(catalog);
}

// /Length counts the data alone, without the line break before endstream. The result is the text
// of a whole object, ready for page_with_objects, which numbers it by its place in the list.
std::string stream(const std::string& entries, const std::string& data) {
    return "<< " + entries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
           "\nendstream";
}

// Type3 glyphs: 'a' declares its width (d1), 'b' paints in its own colour
// (d0), so that the interpreter draws it directly.
std::vector<std::uint8_t> type3_page(const std::string& content) {
    // /Differences starts at 97, so 'a' runs object 3 and 'b' object 4. Code 99 has the width -5
    // but neither a name nor a procedure, yet it is captured: (abc) and (ab) together pin 5
    // glyphs.
    const std::string font =
        "/Font << /T3 << /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000]"
        " /FontMatrix [0.001 0 0 0.001 0 0] /CharProcs << /a 3 0 R /b 4 0 R >>"
        " /Encoding << /Type /Encoding /Differences [97 /a /b] >>"
        " /FirstChar 97 /LastChar 99 /Widths [500 750 -5] >> >>";
    return page_with_objects({stream("", "500 0 0 0 500 700 d1 0 0 500 700 re f"),
                              stream("", "750 0 d0 1 0 0 rg 0 0 500 700 re f")},
                             font, content);
}

// A ToUnicode map giving code 01 two characters, 02 a control character,
// 03 nothing; other codes keep their encoding's characters.
std::vector<std::uint8_t> mapped_page(const std::string& content) {
    // The page shows six codes, A 01 A 02 03 B, and pins four glyphs. Code 01 maps to "fi" and
    // stays one glyph with two characters.
    const std::string cmap =
        "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /L def "
        "1 begincodespacerange <00> <FF> endcodespacerange "
        "3 beginbfchar <01> <00660069> <02> <0007> <41> <0041> endbfchar endcmap "
        "CMapName currentdict /CMap defineresource pop end end";
    return page_with_objects(
        {stream("", cmap)},
        "/Font << /L1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /ToUnicode 3 0 R >> >>",
        content);
}

std::vector<std::uint8_t> annotated_page() {
    // Both forms bring their own fonts. The first fills its 100 by 20 /Rect unscaled; the second
    // has a /Rect of 130 by 40, so its appearance is stretched by 1.3 across and 2 up. The count
    // of 9 is four for (page), four for (note) and one for "alt", which stands for (xyz).
    const std::string form =
        "/Type /XObject /Subtype /Form /BBox [0 0 100 20] /Resources << " + kFonts + " >>";
    return page_with_objects(
        {stream(form, "BT /F1 10 Tf 2 5 Td (note) Tj ET"),
         stream(form, "/Span << /ActualText (alt) >> BDC BT /F2 9 Tf 2 5 Td (xyz) Tj ET EMC")},
        kFonts, "BT /F1 10 Tf 20 250 Td (page) Tj ET",
        "/Annots [<< /Type /Annot /Subtype /FreeText /Rect [20 100 120 120] /AP << /N 3 0 R >> >>"
        " << /Type /Annot /Subtype /Stamp /Rect [200 100 330 140] /AP << /N 4 0 R >> >>]");
}

TextExclusions image_text_excluded() {
    TextExclusions exclusions;
    exclusions.exclude_image_text = true;
    return exclusions;
}

// The 7 is the /MCID that the marked page below gives to (seven) and (out); the two must change
// together.
TextExclusions tables_and_mcid_excluded() {
    TextExclusions exclusions;
    exclusions.exclude_tables = true;
    exclusions.excluded_mcids = {7};
    return exclusions;
}

// The glyph count is pinned beside the digest because it tells a lost or extra glyph from a
// changed field, which the digest alone cannot.
struct PinnedCapture {
    const char* name;
    std::vector<std::uint8_t> pdf;
    TextExclusions exclusions;
    std::uint64_t glyphs;
    std::uint64_t digest;
};

TEST(CaptureDigest, EveryFieldOfEveryGlyphIsAsPinned) {
    // The strings hold 32 letters and 28 are pinned, the four of the clip-only string being left
    // out. Without image text the count falls by six more to 22, the length of the string shown in
    // the invisible mode 3.
    const std::string modes =
        "BT /F1 10 Tf 20 250 Td (fill) Tj 1 Tr (stroke) Tj 2 Tr (both) Tj 3 Tr (unseen) Tj "
        "4 Tr (fillclip) Tj 7 Tr (clip) Tj ET";
    // With nothing excluded the 18 glyphs are "fi", z, the four of (ab) and (cd), one each for the
    // blank, the accented e and "mixed", then four for (cell) and five for (seven). The two-line
    // span stays unmerged because its second line lies 40 lower at a font size of 10. With the
    // exclusions, (cell) and (seven) go, and "mixed" goes whole because part of it is excluded,
    // which leaves 8.
    const std::string marked =
        "BT /F1 10 Tf 20 250 Td /Span << /ActualText (fi) >> BDC (xy) Tj EMC (z) Tj "
        "/Span << /ActualText (two lines) >> BDC (ab) Tj 0 -40 Td (cd) Tj EMC "
        "/Span << /ActualText ( ) >> BDC (blank) Tj EMC "
        "/Span << /ActualText <FEFF00E9> >> BDC (e) Tj EMC "
        "/Table << >> BDC (cell) Tj EMC /P << /MCID 7 >> BDC (seven) Tj EMC "
        "/Span << /ActualText (mixed) >> BDC (in) Tj /P << /MCID 7 >> BDC (out) Tj EMC EMC ET";
    // Where nothing merges or is left out, the count is one per character shown, spaces included:
    // the first page has 2 + 6 + 3 from its array, then 10 and 6, making 27. The oversized page
    // shows ten characters but pins six, since matrices that overflow give no glyph. The plain and
    // the tagged word pages pin the same digest, so tags alone must not alter a capture.
    const PinnedCapture pages[] = {
        {"kerned, spaced, scaled and raised text",
         page_of("BT /F1 11 Tf 20 250 Td 1.5 Tc 3 Tw 80 Tz 2 Ts [(Wo) 120 (rd one) -300 (two)] TJ "
                 "/F2 9 Tf 0 -20 Td 0 Tc 0 Tw 100 Tz 0 Ts (courier ii) Tj ET "
                 "2 0 0 0.5 10 10 cm BT /F1 8 Tf 5 60 Td (scaled) Tj ET"),
         {},
         27,
         0x73a96742a1964d1},
        {"turned, skewed and mirrored matrices",
         page_of("BT /F1 10 Tf 0.866 0.5 -0.5 0.866 100 100 Tm (thirty) Tj "
                 "0 1 -1 0 300 50 Tm (up) Tj -1 0 0 -1 300 250 Tm (upside) Tj "
                 "1 0 0.4 1 20 200 Tm (skew) Tj -1 0 0 1 200 150 Tm (mirror) Tj ET"),
         {},
         24,
         0x6230fff0ed77e9b7},
        {"a rotated page with a user unit",
         page_of("BT /F1 10 Tf 20 250 Td (rotated) Tj ET",
                 "/MediaBox [0 0 400 300] /Rotate 90 /UserUnit 2"),
         {},
         7,
         0xeaa3c1202b6f1c9f},
        {"rendering modes", page_of(modes), {}, 28, 0x9f801126e8decc59},
        {"rendering modes without image text", page_of(modes), image_text_excluded(), 22,
         0x567c8744e6493402},
        {"type3 glyphs",
         type3_page("BT /T3 12 Tf 10 50 Td (abc) Tj 3 Tr (ab) Tj ET"),
         {},
         5,
         0x83fa8c827164a168},
        {"type3 glyphs without image text",
         type3_page("BT /T3 12 Tf 10 50 Td (abab) Tj 3 Tr (ab) Tj ET"), image_text_excluded(), 4,
         0x295edda86b53ecb9},
        {"unicode maps",
         mapped_page("BT /L1 10 Tf 20 50 Td (A\\001A\\002\\003B) Tj ET"),
         {},
         4,
         0x94bb73c047f266f4},
        {"replacement spans and exclusions", page_of(marked), tables_and_mcid_excluded(), 8,
         0x222135cf11b9a22},
        {"replacement spans kept", page_of(marked), {}, 18, 0x91104c74d034ebbd},
        {"vertical cjk",
         fixtures::font_page(fixtures::FontKind::BuiltinCjkVertical,
                             {{U"\u4e2d\u6587\u5b57", 150, 180}, {U"\u7b2c\u4e8c", 120, 180}}),
         {},
         5,
         0x1724d5ee1332f96d},
        {"embedded arabic",
         fixtures::font_page(fixtures::FontKind::EmbeddedArabic,
                             {{U"\u0645\u0631\u062D\u0628\u0627 12", 20, 60}}),
         {},
         8,
         0x14437b6e5b8814e8},
        {"oversized and overflowing glyphs",
         page_of("BT /F1 10 Tf 20 50 Td (ok) Tj /F1 20000 Tf (huge) Tj ET "
                 "BT /F1 10 Tf 1e38 0 0 1e38 0 0 Tm (ab) Tj ET "
                 "1e30 0 0 1e30 0 0 cm 1e30 0 0 1e30 0 0 cm BT /F1 10 Tf 1 1 Td (cd) Tj ET"),
         {},
         6,
         0xbe91283aab5304b4},
        {"annotation appearances", annotated_page(), {}, 9, 0xf62b34f12eba1d66},
        {"bench: latin lines", fixtures::dense_page(), {}, 10000, 0xd0e4e1ca6f287eef},
        {"bench: words", fixtures::word_page(false), {}, 4690, 0xb4946286679a0c00},
        {"bench: tagged words", fixtures::word_page(true), {}, 4690, 0xb4946286679a0c00},
        {"bench: small fragments", fixtures::scattered_page(), {}, 10000, 0x902fa2c3196deec7},
        {"bench: rotated", fixtures::rotated_page(), {}, 3600, 0xcb1314fb581fb804},
        {"bench: arabic", fixtures::arabic_page(), {}, 2120, 0xcc59b788b3b6924c},
    };
    // The checks are EXPECT, not ASSERT, so one run reports every page that changed.
    for (const PinnedCapture& page : pages) {
        fixtures::TextPageRunner runner(page.pdf);
        const CapturedText captured = runner.capture(0, page.exclusions);
        EXPECT_EQ(captured.glyphs.size(), page.glyphs) << page.name;
        // The failure message prints the new digest in hexadecimal, in the form the table uses, so
        // an intended change can be pinned from the output.
        EXPECT_EQ(digest_of(captured), page.digest)
            << page.name << ": 0x" << std::hex << digest_of(captured);
        // Read by MuPDF's interpreter instead of ours, every page captures alike.
        const CapturedText by_mupdf = runner.capture(0, page.exclusions, nullptr, true);
        // Comparing with the pinned value, not with the first capture, shows which of the two
        // readers has moved.
        EXPECT_EQ(digest_of(by_mupdf), page.digest) << page.name << ", read by MuPDF";
    }
}

}  // namespace
}  // namespace ts::text::capture_digest
