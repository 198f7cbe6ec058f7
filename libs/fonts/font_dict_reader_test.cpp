/*
 * Checks read_font_dict by writing small dictionaries as PDF text, putting numbered objects into a
 * TestDocument where references are needed, and comparing fields of the resulting PdfFont. The
 * cases cover simple, composite and Type3 fonts and aim at the edges: clamped numbers, malformed
 * arrays, missing objects and decode limits. Table-driven tests print the input of a row on
 * failure, so the failing case can be found. Exact comparison serves values that are copied or
 * constant, EXPECT_DOUBLE_EQ those that come from arithmetic.
 */
#include "fonts/font_dict_reader.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>

#include "fonts/pdf_font_test_support.hpp"

namespace ts::fonts {
namespace {

using testing::TestDocument;

// The objects that dict refers to must already be in doc.
PdfFont read(TestDocument& doc, std::string_view dict) {
    return read_font_dict(doc.document, testing::pdf_dict(dict));
}

// For dictionaries without references, or whose references are meant to find nothing, as no object
// is put into the document.
PdfFont read(std::string_view dict) {
    TestDocument doc;
    return read(doc, dict);
}

// A missing Subtype reads as Type1, and missing Widths and BaseFont lead to Helvetica. The default
// width is 0, not the fallback's 500, because read_simple writes it in any case.
TEST(FontDictReader, EmptyDictionaryReadsAsSimpleHelvetica) {
    const PdfFont font = read("<< >>");
    EXPECT_FALSE(font.composite);
    EXPECT_EQ(font.standard_font, StandardFont::Helvetica);
    EXPECT_EQ(font.default_width, 0);
    EXPECT_TRUE(font.widths.empty());
    EXPECT_EQ(font.ascent, 0.9);
    EXPECT_EQ(font.descent, -0.25);
    EXPECT_EQ(font.scale, 0.001);
    EXPECT_EQ(font.code_space.kind, CodeSpace::Kind::OneByte);
}

// The printable codes run from 32 to 126, which makes 126 - 32 + 1 = 95 entries; the tab lies
// below them.
TEST(FontDictReader, FallbackFontMapsPrintableAscii) {
    const PdfFont font = fallback_helvetica_font();
    EXPECT_EQ(font.base_font, "Helvetica");
    EXPECT_EQ(font.default_width, 500);
    EXPECT_EQ(font.to_unicode.encoding_map.size(), 95u);
    EXPECT_EQ(font.to_unicode.encoding_map.at(65), "A");
    EXPECT_EQ(font.char_codes.at(U'~'), 126u);
    EXPECT_FALSE(font.char_codes.contains(U'\t'));
}

// Identity-H is a name and not a stream, so no CMap is read. The flag stays false although the
// width is 1000, since only a DW entry sets it.
TEST(FontDictReader, Type0WithoutDescendantKeepsCompositeDefaults) {
    const PdfFont font = read("<< /Subtype /Type0 /Encoding /Identity-H >>");
    EXPECT_TRUE(font.composite);
    EXPECT_EQ(font.code_space.kind, CodeSpace::Kind::TwoBytes);
    EXPECT_TRUE(font.cid_ranges.empty());
    EXPECT_EQ(font.default_width, 1000);
    EXPECT_FALSE(font.has_default_width);
    EXPECT_FALSE(font.standard_font);
}

// One W array in PDF syntax, with the single widths and the runs it must produce.
struct WidthsCase {
    std::string w;
    std::map<std::uint32_t, double> cid_widths;
    std::vector<WidthRange> ranges;
};

TEST(FontDictReader, ReadsBothFormsOfTheWArray) {
    // In the clamping row -5 becomes CID 0, and both large numbers become 4294967295, a run of one
    // CID. The row [2 /X 3 [9]] is taken as the triple 2 /X 3 and dropped; reading then ends at
    // [9], which is not a number. With /X where a new entry should start, reading ends at once but
    // keeps the earlier width.
    const WidthsCase cases[] = {
        {"[1 [500 600] 10 20 700]", {{1, 500}, {2, 600}}, {{10, 20, 700}}},
        {"[5 [300 /X 400]]", {{5, 300}, {7, 400}}, {}},
        {"[3 4]", {}, {}},
        {"[1 [100] 1 [200]]", {{1, 200}}, {}},
        {"[-5 [250] 10000000000 20000000000 9]", {{0, 250}}, {{4294967295u, 4294967295u, 9}}},
        {"[4294967295 [1 2 3]]", {{4294967295u, 1}}, {}},
        {"[2 /X 3 [9]]", {}, {}},
        {"[2 [7] /X 3 [9]]", {{2, 7}}, {}},
        {"[10 20 30.5 40 [11 12]]", {{40, 11}, {41, 12}}, {{10, 20, 30.5}}},
        {"[1 2 /W 5 [1]]", {{5, 1}}, {}},
    };
    for (const WidthsCase& c : cases) {
        TestDocument doc;
        // DW is present in each row, so the checks below also show that a malformed W does not
        // disturb the default width.
        doc.put(10, "<< /DW 321 /W " + c.w + " >>");
        const PdfFont font = read(doc, "<< /Subtype /Type0 /DescendantFonts [10 0 R] >>");
        // Copied into an ordered map so that it compares with the expected one whatever map type
        // PdfFont uses.
        std::map<std::uint32_t, double> widths(font.cid_widths.begin(), font.cid_widths.end());
        EXPECT_EQ(widths, c.cid_widths) << c.w;
        EXPECT_EQ(font.width_ranges, c.ranges) << c.w;
        EXPECT_EQ(font.default_width, 321);
        EXPECT_TRUE(font.has_default_width);
    }
}

// Object 12 serves as default width, as list element and as the width of a run, so each of these
// places must follow a reference. DescendantFonts is itself a reference to an array that holds
// another one. The italic flag shows that the descriptor comes from the descendant.
TEST(FontDictReader, WidthsAndEntriesAreFetchedThroughReferences) {
    TestDocument doc;
    doc.put(10, "<< /W 11 0 R /DW 12 0 R /FontDescriptor 13 0 R >>");
    doc.put(11, "[1 [12 0 R] 2 3 12 0 R]");
    doc.put(12, "444");
    doc.put(13, "<< /Flags 64 >>");
    doc.put(14, "[10 0 R]");
    const PdfFont font = read(doc, "<< /Subtype /Type0 /DescendantFonts 14 0 R >>");
    EXPECT_EQ(font.cid_widths.at(1), 444);
    ASSERT_EQ(font.width_ranges.size(), 1u);
    EXPECT_EQ(font.width_ranges[0].width, 444);
    EXPECT_EQ(font.default_width, 444);
    EXPECT_TRUE(font.italic);
}

// Supplies the PostScript frame around a CMap, so that a test spells out only the sections it is
// about.
std::string dict_cmap(std::string_view body) {
    return "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n" + std::string(body) +
           "\nendcmap CMapName currentdict /CMap defineresource pop end end";
}

// The stream mixes usable entries with ones to be left out: a codespace range whose ends differ in
// length and a character with a negative CID.
TEST(FontDictReader, ReadsTheEmbeddedEncodingCMap) {
    TestDocument doc;
    doc.put_stream(10, dict_cmap("2 begincodespacerange <8140> <9FFC> <00> <80> endcodespacerange\n"
                                 "1 begincodespacerange <00> <FFFF> endcodespacerange\n"
                                 "2 begincidrange <8140> <817E> 633 <20> <7E> 1 endcidrange\n"
                                 "2 begincidchar <80> 97 <8180> -1 endcidchar"));
    const PdfFont font = read(doc, "<< /Subtype /Type0 /Encoding 10 0 R >>");
    ASSERT_EQ(font.code_space.kind, CodeSpace::Kind::Ranges);
    ASSERT_EQ(font.code_space.ranges.size(), 2u);
    // The one-byte range comes first although the stream gives it second. Its low end is built
    // with a count because the literal "\0" would convert to an empty string.
    EXPECT_EQ(font.code_space.ranges[0], (CodespaceRange{std::string(1, '\0'), "\x80", 1}));
    EXPECT_EQ(font.code_space.ranges[1], (CodespaceRange{"\x81\x40", "\x9F\xFC", 2}));
    // The single character <80> becomes a range of one code, while <8180> with CID -1 leaves no
    // entry.
    const std::vector<CidRange> expected{{0x8140, 0x817E, 633}, {0x20, 0x7E, 1}, {0x80, 0x80, 97}};
    EXPECT_EQ(font.cid_ranges, expected);
}

// The only range has a one-byte start and a two-byte end, so no codespace is left and the two-byte
// default must hold.
TEST(FontDictReader, CodespaceOfUnequalLengthsIsSkipped) {
    TestDocument doc;
    doc.put_stream(10, dict_cmap("1 begincodespacerange <00> <FFFF> endcodespacerange"));
    const PdfFont font = read(doc, "<< /Subtype /Type0 /Encoding 10 0 R >>");
    EXPECT_EQ(font.code_space.kind, CodeSpace::Kind::TwoBytes);
}

// Offers 65540 characters, four more than are kept. Counting starts at 0, so the last one kept is
// 65535. The range that follows must be dropped too, which shows that characters and ranges share
// one limit.
TEST(FontDictReader, CidEntriesStopAt65536) {
    std::string body = "begincidchar\n";
    for (std::uint32_t i = 0; i < 65540; ++i) body += fmt::format("<{:08X}> {}\n", i, i);
    body += "endcidchar\n1 begincidrange <FFFFFF00> <FFFFFFFF> 7 endcidrange";
    TestDocument doc;
    doc.put_stream(10, dict_cmap(body));
    const PdfFont font = read(doc, "<< /Subtype /Type0 /Encoding 10 0 R >>");
    ASSERT_EQ(font.cid_ranges.size(), 65536u);
    EXPECT_EQ(font.cid_ranges.back(), (CidRange{65535, 65535, 65535}));
}

TEST(FontDictReader, OversizedCMapStreamIsNotDecoded) {
    // A CMap that decodes past 16 MiB is refused like one that fails to decode.
    std::string body = dict_cmap("1 begincidrange <0000> <FFFF> 5 endcidrange");
    // The padding alone fills the 16 MiB, so the CMap text in front of it pushes the decoded size
    // over the limit. Spaces mean nothing in a CMap, so the missing CID range points to the limit
    // and not to a parse error.
    body.append(16u * 1024 * 1024, ' ');
    TestDocument doc;
    doc.put_flate_stream(10, testing::byte_span(body));
    const PdfFont font = read(doc, "<< /Subtype /Type0 /Encoding 10 0 R >>");
    EXPECT_TRUE(font.cid_ranges.empty());
    EXPECT_EQ(font.code_space.kind, CodeSpace::Kind::TwoBytes);
}

// The fraction of 32.9 is cut off, not rounded. The name inside Widths becomes 0 instead of
// vanishing, so the 3 keeps its place as the third width.
TEST(FontDictReader, FirstCharIsClamped) {
    EXPECT_EQ(read("<< /FirstChar -5 >>").first_char, 0u);
    EXPECT_EQ(read("<< /FirstChar 10000000000 >>").first_char, 4294967295u);
    EXPECT_EQ(read("<< /FirstChar 32.9 /Widths [1 /x 3] >>").first_char, 32u);
    EXPECT_EQ(read("<< /FirstChar 32.9 /Widths [1 /x 3] >>").widths,
              (std::vector<double>{1, 0, 3}));
}

TEST(FontDictReader, Type3MetricsComeFromTheFontMatrixAndBox) {
    // The box gives 80 * 0.01 = 0.8 and -20 * 0.01 = -0.2. There are no Widths here, yet a Type3
    // font gets no standard font.
    PdfFont font =
        read("<< /Subtype /Type3 /FontMatrix [0.01 0 0 0.01 0 0] /FontBBox [0 -20 100 80] >>");
    EXPECT_EQ(font.scale, 0.01);
    EXPECT_DOUBLE_EQ(font.ascent, 0.8);
    EXPECT_DOUBLE_EQ(font.descent, -0.2);
    EXPECT_FALSE(font.standard_font);

    // The top gives 10 * 0.01 = 0.1 and the bottom 0, so both limits take effect.
    font = read("<< /Subtype /Type3 /FontMatrix [0.01 0 0 0.01 0 0] /FontBBox [0 0 10 10] >>");
    EXPECT_EQ(font.ascent, 0.5);
    EXPECT_EQ(font.descent, -0.1);

    // Glyphs drawn downwards in a flipped glyph space stand upright.
    font = read("<< /Subtype /Type3 /FontMatrix [0.01 0 0 -0.01 0 0] /FontBBox [0 -80 100 20] >>");
    // The bottom edge becomes the top: -80 * -0.01 = 0.8, and 20 * -0.01 = -0.2.
    EXPECT_DOUBLE_EQ(font.ascent, 0.8);
    EXPECT_DOUBLE_EQ(font.descent, -0.2);

    // A descriptor without Ascent or Descent keeps the Type3 values.
    TestDocument doc;
    // The descriptor must exist for this check, because without one read_descriptor is not called
    // at all.
    doc.put(10, "<< /Flags 0 >>");
    font = read(doc,
                "<< /Subtype /Type3 /FontMatrix [0.01 0 0 0.01 0 0] /FontBBox [0 -20 100 80] "
                "/FontDescriptor 10 0 R >>");
    EXPECT_DOUBLE_EQ(font.ascent, 0.8);

    // A vertical factor of 0 would flatten the box, so only the scale is taken and the ascent
    // keeps its default.
    font = read("<< /Subtype /Type3 /FontMatrix [0.01 0 0 0 0 0] /FontBBox [0 -20 100 80] >>");
    EXPECT_EQ(font.scale, 0.01);
    EXPECT_EQ(font.ascent, 0.9);
}

// Descriptor text with the metrics and styles it must lead to.
struct DescriptorCase {
    std::string descriptor;
    double ascent;
    double descent;
    bool bold;
    bool italic;
};

TEST(FontDictReader, DescriptorGivesMetricsAndStyle) {
    // The Flags rows lie on both sides of the 32-bit limit: 4294967296 is refused and sets
    // nothing, while 4294967295.5 truncates to all bits set and gives both styles. The angle and
    // weight rows sit on the thresholds: 0.1 is excluded, 600 included.
    const DescriptorCase cases[] = {
        {"<< /Ascent 200 /Descent -30 >>", 0.9, -0.25, false, false},
        {"<< /Ascent 2000 /Descent -900 >>", 1.5, -0.6, false, false},
        {"<< /Ascent 750 /Descent -210 >>", 0.75, -0.21, false, false},
        {"<< /Flags 4294967296 >>", 0.9, -0.25, false, false},
        {"<< /Flags 64 >>", 0.9, -0.25, false, true},
        {"<< /Flags 262144 >>", 0.9, -0.25, true, false},
        {"<< /Flags 4294967295.5 >>", 0.9, -0.25, true, true},
        {"<< /Flags -64 >>", 0.9, -0.25, false, false},
        {"<< /ItalicAngle -0.1 >>", 0.9, -0.25, false, false},
        {"<< /ItalicAngle -12 >>", 0.9, -0.25, false, true},
        {"<< /FontWeight 600 >>", 0.9, -0.25, true, false},
        {"<< /FontWeight 599 >>", 0.9, -0.25, false, false},
    };
    for (const DescriptorCase& c : cases) {
        TestDocument doc;
        doc.put(10, c.descriptor);
        // TrueType stands for the subtypes other than Type0 and Type3, which share the simple
        // path.
        const PdfFont font = read(doc, "<< /Subtype /TrueType /FontDescriptor 10 0 R >>");
        EXPECT_DOUBLE_EQ(font.ascent, c.ascent) << c.descriptor;
        EXPECT_DOUBLE_EQ(font.descent, c.descent) << c.descriptor;
        EXPECT_EQ(font.bold, c.bold) << c.descriptor;
        EXPECT_EQ(font.italic, c.italic) << c.descriptor;
    }
}

// The descriptor's value replaces the 0 that a simple font gets otherwise.
TEST(FontDictReader, MissingWidthBecomesTheDefaultWidth) {
    TestDocument doc;
    doc.put(10, "<< /MissingWidth 250 >>");
    EXPECT_EQ(read(doc, "<< /FontDescriptor 10 0 R >>").default_width, 250);
}

// A single width is enough to rule out a standard font, even under the name Helvetica. Without
// widths a subset tag or a style after a comma still finds its font, and an unknown name ends as
// Helvetica.
TEST(FontDictReader, StandardFontOnlyWithoutWidths) {
    EXPECT_FALSE(read("<< /BaseFont /Helvetica /Widths [500] >>").standard_font);
    EXPECT_EQ(read("<< /BaseFont /Foo >>").standard_font, StandardFont::Helvetica);
    EXPECT_EQ(read("<< /BaseFont /ABCDEF+TimesNewRomanPS-BoldMT >>").standard_font,
              StandardFont::TimesBold);
    EXPECT_EQ(read("<< /BaseFont /CourierNew,Italic >>").standard_font,
              StandardFont::CourierOblique);
}

// None of the three objects exists, so each reference fetches as Null, which is neither a stream
// nor a dictionary. ToUnicode is not read at this stage and must have no effect.
TEST(FontDictReader, ReferencesToMissingObjectsKeepDefaults) {
    const PdfFont font =
        read("<< /Subtype /Type0 /Encoding 99 0 R /DescendantFonts [98 0 R] /ToUnicode 97 0 R >>");
    EXPECT_TRUE(font.composite);
    EXPECT_EQ(font.default_width, 1000);
    EXPECT_EQ(font.code_space.kind, CodeSpace::Kind::TwoBytes);
}

}  // namespace
}  // namespace ts::fonts
