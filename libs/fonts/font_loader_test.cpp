/*
 * Each test writes a small font dictionary as PDF source, loads it with load_pdf_font and checks
 * fields of the resulting PdfFont. Objects that the dictionary refers to, such as descriptors,
 * ToUnicode streams and font programs, are first put into a TestDocument under the number used in
 * the reference. The programs are built in memory by the font test helpers, so no installed font
 * is needed. The cases run from names and encodings through ToUnicode and the reverse map to glyph
 * sets, widths and the legacy Indic flag.
 */
#include "fonts/font_loader.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "fonts/char_codes.hpp"
#include "fonts/font_test_support.hpp"
#include "fonts/pdf_font_test_support.hpp"

namespace ts::fonts {
namespace {

using testing::TestDocument;

PdfFont load(TestDocument& doc, std::string_view dict) {
    return load_pdf_font(doc.document, testing::pdf_dict(dict));
}

// The document dies on return while the font lives on, so a loaded PdfFont must not refer back to
// its document.
PdfFont load(std::string_view dict) {
    TestDocument doc;
    return load(doc, dict);
}

std::optional<std::string> text_of(const PdfFont& font, std::uint32_t code) {
    return tounicode_lookup(font.to_unicode, code);
}

struct NameCase {
    std::string base_font;
    bool subset;
    bool bold;
    bool italic;
};

TEST(FontLoader, NameGivesSubsetTagAndStyle) {
    // Words before the plus never count as style, even when they are no valid tag:
    // "BoldFace+Regular" is neither a subset nor bold. A tag needs six capitals, so five letters
    // or lower case do not make a subset.
    const NameCase cases[] = {
        {"ABCDEF+Arial-BoldMT", true, true, false}, {"ABCDE+Times-Italic", false, false, true},
        {"ABCDEF+", false, false, false},           {"abcdef+Bold", false, true, false},
        {"Foo-Demi", false, true, false},           {"Foo-Slanted", false, false, true},
        {"Heavyweight", false, true, false},        {"BoldFace+Regular", false, false, false},
        {"Arial-BlackOblique", false, true, true},
    };
    for (const NameCase& c : cases) {
        const PdfFont font = load("<< /BaseFont /" + c.base_font + " >>");
        EXPECT_EQ(font.base_font, c.base_font);
        EXPECT_EQ(font.subset, c.subset) << c.base_font;
        EXPECT_EQ(font.bold, c.bold) << c.base_font;
        EXPECT_EQ(font.italic, c.italic) << c.base_font;
    }
}

TEST(FontLoader, Type3TakesItsNameFromTheDescriptor) {
    TestDocument doc;
    doc.put(10, "<< /FontName /Glyphs-Bold >>");
    const PdfFont font = load(doc, "<< /Subtype /Type3 /FontDescriptor 10 0 R >>");
    EXPECT_EQ(font.base_font, "Glyphs-Bold");
    EXPECT_TRUE(font.bold);
    // The same descriptor gives a Type1 font no name: only Type3 falls back to /FontName here.
    EXPECT_EQ(load(doc, "<< /Subtype /Type1 /FontDescriptor 10 0 R >>").base_font, "");
}

TEST(FontLoader, EncodingGivesTheTextOfEachCode) {
    EXPECT_EQ(text_of(load("<< /BaseFont /Foo >>"), 0x27), "\u2019");  // StandardEncoding
    EXPECT_EQ(text_of(load("<< /BaseFont /Foo >>"), 0xA9), "'");
    EXPECT_EQ(text_of(load("<< /BaseFont /Foo >>"), 0x1F), std::nullopt);
    EXPECT_EQ(text_of(load("<< /Encoding /WinAnsiEncoding >>"), 0x80), "\u20AC");
    // The no-break space position reads as a plain space, here and for MacRoman's 0xCA below.
    EXPECT_EQ(text_of(load("<< /Encoding /WinAnsiEncoding >>"), 0xA0), " ");
    EXPECT_EQ(text_of(load("<< /Encoding /WinAnsiEncoding >>"), 0x81), std::nullopt);
    EXPECT_EQ(text_of(load("<< /Encoding /MacRomanEncoding >>"), 0xDB), "\u20AC");
    EXPECT_EQ(text_of(load("<< /Encoding /MacRomanEncoding >>"), 0xCA), " ");
    EXPECT_EQ(text_of(load("<< /Encoding /MacExpertEncoding >>"), 0x41), std::nullopt);
    // An encoding name that is not known falls back to StandardEncoding, where 0x60 is the left
    // quote.
    EXPECT_EQ(text_of(load("<< /Encoding /Unknown >>"), 0x60), "\u2018");
}

TEST(FontLoader, SymbolFontsHaveNoBaseEncoding) {
    // Differences count up from 65, so /alpha is code 65 and /B is 66. Code 67 has no text because
    // no base encoding lies beneath, until the last check names one explicitly.
    const PdfFont symbol =
        load("<< /BaseFont /Symbol /Encoding << /Differences [65 /alpha /B] >> >>");
    EXPECT_EQ(text_of(symbol, 0x41), std::nullopt);  // "alpha" is no known glyph name
    EXPECT_EQ(text_of(symbol, 0x42), "B");
    EXPECT_EQ(text_of(symbol, 0x43), std::nullopt);
    EXPECT_EQ(text_of(load("<< /BaseFont /Symbol /Encoding /WinAnsiEncoding >>"), 0x43), "C");
}

TEST(FontLoader, DifferencesReplaceAndRemoveEntries) {
    TestDocument doc;
    // /uni0042 takes code 65 and /foo takes 66. As /foo is no known glyph name, it removes
    // MacRoman's B instead of leaving it, while 67 keeps its C. The reverse map has to follow: B
    // is now found at 65.
    doc.put(10,
            "<< /BaseEncoding /MacRomanEncoding /Differences [65 /uni0042 /foo 128 /uni20AC] >>");
    const PdfFont font = load(doc, "<< /Encoding 10 0 R >>");
    EXPECT_EQ(text_of(font, 65), "B");
    EXPECT_EQ(text_of(font, 66), std::nullopt);
    EXPECT_EQ(text_of(font, 67), "C");
    EXPECT_EQ(text_of(font, 128), "\u20AC");
    EXPECT_EQ(font.char_codes.at(U'B'), 65u);
    EXPECT_EQ(font.char_codes.at(U'C'), 67u);
    EXPECT_FALSE(font.char_codes.contains(U'\u00C4'));  // MacRoman 0x80, replaced

    // Elements that are neither integers nor names, references among them,
    // are passed over.
    doc.put(11, "<< /Differences [32 11 0 R /A (x) 1.5 /B] >>");
    const PdfFont odd = load(doc, "<< /Encoding 11 0 R >>");
    EXPECT_EQ(text_of(odd, 32), "A");
    EXPECT_EQ(text_of(odd, 33), "B");
}

TEST(FontLoader, ToUnicodeReplacesTheDefaultMap) {
    TestDocument doc;
    doc.put_stream(10, "1 beginbfchar <0003> <0041> endbfchar");
    const PdfFont font = load(doc, "<< /Subtype /Type0 /ToUnicode 10 0 R >>");
    EXPECT_EQ(text_of(font, 3), "A");
    EXPECT_EQ(text_of(font, 0x41), std::nullopt);
    EXPECT_EQ(font.char_codes.at(U'A'), 3u);
    EXPECT_EQ(font.code_length, 2u);

    // Without a ToUnicode map a composite font gets no text from a default encoding, so there is
    // nothing to reverse either.
    const PdfFont without = load("<< /Subtype /Type0 >>");
    EXPECT_EQ(text_of(without, 0x41), std::nullopt);
    EXPECT_TRUE(without.char_codes.empty());
}

TEST(FontLoader, AToUnicodeThatFillsTheBudgetIsReadWhole) {
    // Over 16 MiB of text, but no more entries than the budget allows.
    std::string data;
    for (std::uint64_t code = 0; code < kToUnicodeBudget; ++code) {
        if (code % 100 == 0) data += "100 beginbfchar\n";
        // The text cycles through U+4E00 to U+9DFF, which stays within four hex digits and clear
        // of the surrogates. Each line is 16 bytes long.
        data += fmt::format("<{:06X}> <{:04X}>\n", code, 0x4E00 + code % 0x5000);
        if (code % 100 == 99) data += "endbfchar\n";
    }
    // Guards the test itself: with a smaller budget the data would no longer pass 16 MiB and the
    // checks below would prove nothing.
    ASSERT_GT(data.size(), 16u * 1024 * 1024);
    TestDocument doc;
    doc.put_flate_stream(10, testing::byte_span(data));
    const PdfFont font = load(doc, "<< /Subtype /Type0 /ToUnicode 10 0 R >>");
    EXPECT_EQ(text_of(font, 0), "\u4E00");
    // Texts repeat every 0x5000 codes, so the last code must equal its remainder's text. Two
    // missing entries would also compare equal, which the next check rules out.
    EXPECT_EQ(text_of(font, kToUnicodeBudget - 1), text_of(font, (kToUnicodeBudget - 1) % 0x5000));
    EXPECT_TRUE(text_of(font, kToUnicodeBudget - 1));
}

TEST(FontLoader, OversizedToUnicodeIsNotRead) {
    std::string data = "1 beginbfchar <0003> <0041> endbfchar";
    // A percent sign starts a comment in a CMap, so the padding adds size but no mappings. The
    // valid entry stands at the very start, so a stream cut off at the limit would still yield it;
    // a missing text shows the whole stream was refused.
    data.append(kToUnicodeDecodeLimit, '%');
    TestDocument doc;
    doc.put_flate_stream(10, testing::byte_span(data));
    const PdfFont font = load(doc, "<< /Subtype /Type0 /ToUnicode 10 0 R >>");
    EXPECT_EQ(text_of(font, 3), std::nullopt);
}

TEST(FontLoader, ReverseMapTakesTheLowestCodeThatEncodes) {
    TestDocument doc;
    // Codes 0x61, 0x62 and the encoding's 0x41 all mean A. With 0x41 ruled out by its zero width,
    // 0x61 is the lowest left, so "AB" is written as "aB"; B keeps its own code.
    doc.put_stream(10, "2 beginbfchar <61> <0041> <62> <0041> endbfchar");
    // Code 0x41 (StandardEncoding's A) has width 0 and does not count.
    const PdfFont font =
        load(doc,
             "<< /FirstChar 65 /Widths [0 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 "
             "1 1 1 1 1 1 1 1 1 1 1 1] /ToUnicode 10 0 R >>");
    EXPECT_EQ(font.char_codes.at(U'A'), 0x61u);
    EXPECT_EQ(encode_with_font(font, "AB"), "aB");
}

TEST(FontLoader, ReadsTheCodeSpaceLengthFromTheLongestRange) {
    TestDocument doc;
    // The two-byte range comes first, so taking the length from the last range would give 1.
    doc.put_stream(10, "2 begincodespacerange <8140> <9FFC> <00> <80> endcodespacerange");
    EXPECT_EQ(load(doc, "<< /Subtype /Type0 /Encoding 10 0 R >>").code_length, 2u);
}

// Glyphs 0 and 2 have outlines, glyph 1 has only an advance. The cmap sends A to glyph 2.
testing::TestFont three_glyphs() {
    testing::TestFont spec;
    spec.glyphs = {{{testing::polygon(3)}, 500}, {{}, 300}, {{testing::polygon(4)}, 700}};
    spec.cmap = {{U'A', 1, 2}};
    return spec;
}

TEST(FontLoader, GlyphSetListsTheCidsWithOutlines) {
    const testing::Bytes program = testing::build_font(three_glyphs());
    struct Case {
        std::string map;
        std::string base_font;
        std::vector<std::uint32_t> cids;
    };
    // With /Identity the CID is the glyph number. The stream in object 13 maps CIDs 0, 1, 2 to
    // glyphs 2, 1, 0, so CID 1 again meets the empty glyph. A map that is neither name nor stream,
    // or a font without a subset tag, leaves the set empty.
    const Case cases[] = {
        {"/Identity", "ABCDEF+Test", {0, 2}},
        {"13 0 R", "ABCDEF+Test", {0, 2}},
        {"(xx)", "ABCDEF+Test", {}},
        {"/Identity", "Test", {}},  // not a subset
    };
    for (const Case& c : cases) {
        TestDocument doc;
        doc.put_flate_stream(10, program);
        doc.put(11, "<< /FontFile2 10 0 R >>");
        doc.put(12,
                "<< /Subtype /CIDFontType2 /FontDescriptor 11 0 R /CIDToGIDMap " + c.map + " >>");
        // The explicit length keeps the zero bytes, at the first of which a plain literal would
        // end.
        doc.put_stream(13, std::string("\x00\x02\x00\x01\x00\x00", 6));
        const PdfFont font = load(
            doc, "<< /Subtype /Type0 /BaseFont /" + c.base_font + " /DescendantFonts [12 0 R] >>");
        std::vector<std::uint32_t> cids;
        for (std::uint32_t cid = 0; cid < 128; ++cid) {
            if (bit_set_contains(font.glyph_set, cid)) cids.push_back(cid);
        }
        EXPECT_EQ(cids, c.cids) << c.map;
    }
}

TEST(FontLoader, WidthsComeFromTheEmbeddedProgram) {
    testing::TestFont spec;
    spec.units_per_em = 2048;
    // Advances are scaled to 1000 units per em: 1024 of 2048 becomes 500 and 512 becomes 250.
    spec.glyphs = {{{}, 2000}, {{testing::polygon(3)}, 1024}, {{testing::polygon(3)}, 512}};
    spec.cmap = {{U'A', 1, 1}, {0x01, 1, 2}};
    const testing::Bytes program = testing::build_font(spec);
    for (const bool subset : {false, true}) {
        TestDocument doc;
        doc.put_flate_stream(10, program);
        doc.put(11, "<< /FontFile2 10 0 R >>");
        const PdfFont font = load(doc, fmt::format("<< /Subtype /TrueType /BaseFont /{}Test "
                                                   "/FontDescriptor 11 0 R >>",
                                                   subset ? "ABCDEF+" : ""));
        ASSERT_EQ(font.widths.size(), 256u);
        EXPECT_EQ(font.first_char, 0u);
        EXPECT_DOUBLE_EQ(font.widths[65], 500.0);
        EXPECT_DOUBLE_EQ(font.widths[1], 250.0);  // no text: found by code in the cmap
        // Code 66 is not in the cmap. A full font then uses the advance of glyph 0, 2000 units or
        // 976.5625, while a subset gets 0.
        EXPECT_DOUBLE_EQ(font.widths[66], subset ? 0.0 : 2000 * 1000.0 / 2048);
        EXPECT_DOUBLE_EQ(char_width(font, 65), 0.5);
    }
}

TEST(FontLoader, SymbolCmapReachesGlyphsInThePrivateArea) {
    testing::TestFont spec;
    spec.glyphs = {{{}, 100}, {{testing::polygon(3)}, 640}};
    // Platform 3 with encoding 0 is a Windows symbol cmap, whose characters sit at 0xF000 plus the
    // code: code 0x41 is found at 0xF041.
    spec.cmap = {{0xF041, 1, 1}};
    spec.cmap_encoding = 0;
    TestDocument doc;
    doc.put_flate_stream(10, testing::build_font(spec));
    // /FontFile2 leads to a string, so the loader must pass it over and still take the program
    // from /FontFile3.
    doc.put(11, "<< /FontFile3 10 0 R /FontFile2 12 0 R >>");
    doc.put(12, "(not a stream)");
    const PdfFont font = load(doc, "<< /BaseFont /ABCDEF+Sym /FontDescriptor 11 0 R >>");
    ASSERT_EQ(font.widths.size(), 256u);
    EXPECT_DOUBLE_EQ(font.widths[0x41], 640);
}

TEST(FontLoader, ProgramsThatDoNotServeLeaveWidthsAlone) {
    TestDocument doc;
    doc.put_stream(10, "not a font program");
    doc.put(11, "<< /FontFile2 10 0 R >>");
    const PdfFont font = load(doc, "<< /BaseFont /Helvetica /FontDescriptor 11 0 R >>");
    EXPECT_TRUE(font.widths.empty());
    // With no widths read, char_width falls back to Helvetica's standard metrics, 667 for A.
    EXPECT_DOUBLE_EQ(char_width(font, 65), 0.667);
}

struct IndicCase {
    std::string name;
    std::string tounicode;
    bool legacy;
};

TEST(FontLoader, RecognisesLegacyIndicFonts) {
    const std::string devanagari = "1 beginbfchar <41> <0915> endbfchar";
    // Both signs are needed: a known legacy name and Devanagari text in ToUnicode. The last case
    // gets its text from a range, 0x41 to U+0940 and 0x42 to U+0941, and its tag must not hide the
    // name.
    const IndicCase cases[] = {
        {"KrutiDev010", devanagari, true},
        {"ABCDEF+DevLys-010", devanagari, true},
        {"APS-DV-Priyanka", devanagari, true},
        {"Mangal", devanagari, false},
        {"KrutiDev010", "1 beginbfchar <41> <0041> endbfchar", false},
        {"ABCDEF+Walkman-Chanakya", "1 beginbfrange <41> <42> <0940> endbfrange", true},
    };
    for (const IndicCase& c : cases) {
        TestDocument doc;
        doc.put_stream(10, c.tounicode);
        EXPECT_EQ(load(doc, "<< /BaseFont /" + c.name + " /ToUnicode 10 0 R >>").legacy_indic,
                  c.legacy)
            << c.name;
    }
}

}  // namespace
}  // namespace ts::fonts
