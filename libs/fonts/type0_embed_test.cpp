/*
 * Embeds fonts into in-memory documents, then reads the written objects back to check
 * dictionaries, CMap text, widths, reuse and refusals. Each test makes an Embedding, whose
 * document and resources keep their state between calls, so a later call can meet the fonts an
 * earlier one stored. Its helpers walk from a resource name to the Type0 font, the descendant
 * font, the descriptor and the program. They dereference lookups without checking, so a test
 * asserts that embedding succeeded before it walks the result.
 */
#include "fonts/type0_embed.hpp"

#include <gtest/gtest.h>

#include "cos/stream.hpp"
#include "fonts/char_map.hpp"
#include "fonts/embedded_font_reuse.hpp"
#include "fonts/font_asset.hpp"
#include "fonts/font_dict_values.hpp"
#include "fonts/font_test_support.hpp"
#include "fonts/pdf_font_test_support.hpp"

namespace ts::fonts {
namespace {

using testing::TestDocument;

// Returns a reference, not a copy: callers take begin() and end() from separate calls, which form
// one range only if both refer to the same object.
const testing::Bytes& dejavu_sans() { return testing::font_file(testing::kDejaVuSans); }

struct Embedding {
    TestDocument doc;
    // Starts empty, so the first font is named TSFull0 and the next different one TSFull1.
    cos::Dictionary resources;

    // The glyph numbers used with the default program, such as 36 for "A", belong to that font
    // only; a test that passes another program must choose its own.
    std::expected<std::string, std::string> shaped(std::span<const ShapedGlyph> glyphs,
                                                   FontProgram program = dejavu_sans(),
                                                   std::string_view name = "DejaVuSans") {
        return embed_shaped_font(doc.document, resources, program, name, glyphs);
    }

    cos::SharedObject object(const cos::Object& ref) const {
        return cos::resolve_object(doc.document, ref);
    }
    // The object under a key of a dictionary, following a reference.
    cos::SharedObject at(const cos::Object& dict, std::string_view key) const {
        // A stream keeps its dictionary inside it, so both kinds of object can be searched. The
        // object must be one of the two, and the key must be present.
        const cos::Dictionary* d = dict.as_dict() ? dict.as_dict() : &dict.as_stream()->dict;
        return object(*cos::dict_get(*d, key));
    }
    cos::SharedObject type0(std::string_view resource) const {
        return object(*cos::dict_get(resources, resource));
    }
    cos::SharedObject cid_font(std::string_view resource) const {
        // Index 4 is DescendantFonts in the order Type, Subtype, BaseFont, Encoding,
        // DescendantFonts. A key written ahead of it would break this helper and the tests that
        // use it.
        return object(type0(resource)->as_dict()->entries[4].value.as_array()->front());
    }
    std::string stream_text(const cos::SharedObject& stream) const {
        const auto data = cos::decode_stream(*stream->as_stream(), 1 << 26);
        // A failed decode becomes a text that matches no expected stream, so the comparison fails
        // readably instead of reading an empty result.
        return data ? std::string(data->begin(), data->end()) : "<undecodable>";
    }
    // Shows whether a call added objects. The document holds two before any font is embedded.
    std::size_t object_count() const { return cos::object_numbers(doc.document).size(); }
};

// Keeps the stored order, so comparing the result pins the order of the keys as well as their
// presence.
std::vector<std::string> keys(const cos::Dictionary& dict) {
    std::vector<std::string> out;
    for (const auto& entry : dict.entries) out.push_back(entry.key);
    return out;
}

// Glyph numbers repeat after 1000 records: with the default start they run from 36 to 1035, then
// begin again at 36. This keeps even a list of 65534 records within the font's glyphs. The text
// "x" appears in the Unicode CMap as <0078>.
std::vector<ShapedGlyph> glyph_records(std::size_t count, std::uint32_t first_glyph = 36) {
    std::vector<ShapedGlyph> glyphs;
    for (std::size_t i = 0; i < count; ++i) {
        glyphs.push_back({"x", static_cast<std::uint32_t>(first_glyph + i % 1000)});
    }
    return glyphs;
}

// Written out in full instead of being taken from the code that builds it, so a changed byte in
// the generated header fails the comparison.
constexpr std::string_view kUnicodeHeader =
    "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n/CMapName /TSUnicode def\n"
    "/CMapType 2 def\n1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
constexpr std::string_view kTrailer =
    "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";

TEST(Type0Embed, BuildsTheTrueTypeFontObjects) {
    Embedding e;
    // Glyph 36 appears twice with different texts. Codes follow records, not glyphs, so codes 1
    // and 3 draw the same shape but extract as "A" and "fi".
    const std::vector<ShapedGlyph> glyphs{{"A", 36}, {"B", 37}, {"fi", 36}};
    ASSERT_EQ(e.shaped(glyphs), "TSFull0");

    const cos::SharedObject type0 = e.type0("TSFull0");
    EXPECT_EQ(keys(*type0->as_dict()),
              (std::vector<std::string>{"Type", "Subtype", "BaseFont", "Encoding",
                                        "DescendantFonts", "ToUnicode"}));
    // With Identity-H the two-byte code is itself the CID, so the choice of glyph is left to
    // CIDToGIDMap.
    EXPECT_TRUE(cos::dict_get(*type0->as_dict(), "Encoding")->is_name("Identity-H"));
    EXPECT_EQ(e.stream_text(e.at(*type0, "ToUnicode")),
              std::string(kUnicodeHeader) +
                  "3 beginbfchar\n<0001> <0041>\n<0002> <0042>\n<0003> <00660069>\nendbfchar\n" +
                  std::string(kTrailer));

    const cos::SharedObject cid = e.cid_font("TSFull0");
    EXPECT_EQ(keys(*cid->as_dict()),
              (std::vector<std::string>{"Type", "Subtype", "BaseFont", "CIDSystemInfo",
                                        "FontDescriptor", "CIDToGIDMap", "W"}));
    EXPECT_TRUE(cos::dict_get(*cid->as_dict(), "Subtype")->is_name("CIDFontType2"));
    // Two bytes for each CID, high byte first: CID 0 gives glyph 0, then 0x24 is 36, 0x25 is 37
    // and 0x24 is 36 again. The length of 8 is needed because the literal contains NUL bytes.
    EXPECT_EQ(e.stream_text(e.at(*cid, "CIDToGIDMap")), std::string("\0\0\0\x24\0\x25\0\x24", 8));
    const cos::Array& w = *cos::dict_get(*cid->as_dict(), "W")->as_array();
    // W has the form [1 [w1 w2 w3]]: a first CID, then the widths of consecutive CIDs from there,
    // one for each record.
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(*w[0].as_int(), 1);
    ASSERT_EQ(w[1].as_array()->size(), 3u);
    // DejaVu Sans: 2048 units per em, "A" (glyph 36) advances 1401 units.
    EXPECT_DOUBLE_EQ(*(*w[1].as_array())[0].as_real(), 1401 * 1000.0 / 2048);

    const cos::SharedObject descriptor = e.at(*cid, "FontDescriptor");
    EXPECT_EQ(keys(*descriptor->as_dict()),
              (std::vector<std::string>{"Type", "FontName", "FontFamily", "Flags", "ItalicAngle",
                                        "Ascent", "Descent", "CapHeight", "StemV", "FontBBox",
                                        "FontFile2"}));
    EXPECT_EQ(*cos::dict_get_name(*descriptor->as_dict(), "FontName"), "DejaVuSans");
    const cos::SharedObject program = e.at(*descriptor, "FontFile2");
    const cos::Dictionary& program_dict = program->as_stream()->dict;
    // TSFullFont is the private key that a stored program needs in order to be shared;
    // ProgramWithoutTheMarkerIsNotShared covers a stream that lacks it.
    EXPECT_EQ(keys(program_dict), (std::vector<std::string>{"Length1", "TSFullFont", "Filter"}));
    // Length1 gives the size before compression, so it equals the size of the font file and not
    // that of the stored stream.
    EXPECT_EQ(cos::dict_get_int(program_dict, "Length1"),
              static_cast<std::int64_t>(dejavu_sans().size()));
    EXPECT_EQ(e.stream_text(program), std::string(dejavu_sans().begin(), dejavu_sans().end()));
}

// With no records the block loop never runs, so the CMap header is followed directly by the
// trailer. The glyph map keeps only the two bytes of CID 0, and W keeps an empty inner array.
TEST(Type0Embed, EmptyRecordListGivesEmptyCMaps) {
    Embedding e;
    ASSERT_EQ(e.shaped({}), "TSFull0");
    EXPECT_EQ(e.stream_text(e.at(*e.type0("TSFull0"), "ToUnicode")),
              std::string(kUnicodeHeader) + std::string(kTrailer));
    const cos::SharedObject cid = e.cid_font("TSFull0");
    EXPECT_EQ(e.stream_text(e.at(*cid, "CIDToGIDMap")), std::string(2, '\0'));
    const cos::Array& w = *cos::dict_get(*cid->as_dict(), "W")->as_array();
    EXPECT_TRUE(w[1].as_array()->empty());
}

TEST(Type0Embed, WritesBlocksOfAHundredRecords) {
    // 100 records fill one block exactly; the 101st opens a second block with a single entry,
    // whose code is 101, or 0x65.
    for (const std::size_t count : {100u, 101u}) {
        Embedding e;
        ASSERT_TRUE(e.shaped(glyph_records(count)));
        const std::string cmap = e.stream_text(e.at(*e.type0("TSFull0"), "ToUnicode"));
        EXPECT_NE(cmap.find("\n100 beginbfchar\n<0001> <0078>\n"), std::string::npos);
        // Compares two booleans, so the second block must be present for 101 records and absent
        // for 100.
        EXPECT_EQ(cmap.find("\n1 beginbfchar\n<0065> <0078>\nendbfchar\n") != std::string::npos,
                  count == 101);
    }
}

TEST(Type0Embed, EnforcesTheBudgets) {
    Embedding e;
    // One record more than the 65534 allowed; the next case has one byte of text more than the
    // 4096 allowed.
    EXPECT_EQ(e.shaped(glyph_records(65535)),
              std::unexpected("shaped font mapping exceeds its budget"));
    EXPECT_EQ(e.shaped(std::vector<ShapedGlyph>{{std::string(4097, 'a'), 36}}),
              std::unexpected("shaped font mapping exceeds its budget"));
    EXPECT_EQ(e.shaped(std::vector<ShapedGlyph>{{"A", 0}}),
              std::unexpected("font contains an unavailable shaped glyph"));
    // 65535 still fits in 16 bits, so it passes the glyph limit and fails only against the font's
    // glyph count. 65536 fails the limit itself, which is tested earlier and has its own message.
    EXPECT_EQ(e.shaped(std::vector<ShapedGlyph>{{"A", 65535}}),
              std::unexpected("font contains an unavailable shaped glyph"));
    EXPECT_EQ(e.shaped(std::vector<ShapedGlyph>{{"A", 65536}}),
              std::unexpected("font glyph limit"));
    EXPECT_EQ(e.shaped(std::vector<ShapedGlyph>{{"A", 36}}, dejavu_sans(), " ,+!"),
              std::unexpected("the font family name is invalid"));
    EXPECT_EQ(e.shaped(std::vector<ShapedGlyph>{{"A", 36}}, dejavu_sans(), std::string(129, 'a')),
              std::unexpected("the font family name is invalid"));
    // The tag "ttcf" opens a font collection, which is refused although a single font inside it
    // might be usable.
    const testing::Bytes collection = {'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(
        e.shaped(std::vector<ShapedGlyph>{{"A", 1}}, collection),
        std::unexpected("select a standalone TrueType/OpenType font (not a font collection)"));
    // Nothing was added by any refusal.
    EXPECT_EQ(e.object_count(), 2u);
    EXPECT_TRUE(e.resources.empty());

    // The longest list allowed. Its last code is 65534, or FFFE, and the search includes endbfchar
    // to show that nothing follows it.
    ASSERT_TRUE(e.shaped(glyph_records(65534)));
    EXPECT_NE(
        e.stream_text(e.at(*e.type0("TSFull0"), "ToUnicode")).find("<FFFE> <0078>\nendbfchar"),
        std::string::npos);
    // Exactly 4096 bytes of text is still accepted.
    EXPECT_TRUE(e.shaped(std::vector<ShapedGlyph>{{std::string(4096, 'a'), 36}}));
}

TEST(Type0Embed, RefusesInvalidAdvancesAndMissingBounds) {
    testing::TestFont wide;
    // Glyph 1 is the one "A" uses, and its advance exceeds the width limit. The font has no
    // bounding box in either call, so the first refusal also shows that advances are checked
    // before bounds.
    wide.glyphs = {{{}, 500}, {{testing::polygon(3)}, 17000}};
    wide.cmap = {{U'A', 1, 1}};
    Embedding e;
    EXPECT_EQ(e.shaped(std::vector<ShapedGlyph>{{"A", 1}}, testing::build_font(wide)),
              std::unexpected("font contains an invalid advance"));
    // The test fonts leave head's bounding box at zero.
    wide.glyphs[1].advance = 600;
    EXPECT_EQ(e.shaped(std::vector<ShapedGlyph>{{"A", 1}}, testing::build_font(wide)),
              std::unexpected("font has no outline bounds"));
    EXPECT_EQ(e.object_count(), 2u);
}

TEST(Type0Embed, ReusesAnIdenticalFontAndSharesTheProgram) {
    Embedding e;
    const std::vector<ShapedGlyph> first{{"A", 36}};
    ASSERT_EQ(e.shaped(first), "TSFull0");
    const std::size_t after_first = e.object_count();
    // Same records and same program: the existing name comes back and the object count stays put.
    EXPECT_EQ(e.shaped(first), "TSFull0");
    EXPECT_EQ(e.object_count(), after_first);

    ASSERT_EQ(e.shaped(std::vector<ShapedGlyph>{{"B", 37}}), "TSFull1");
    // The five are the Type0 font, the CID font, the descriptor, the ToUnicode CMap and the
    // CIDToGIDMap, which depend on the records or point to objects that do.
    EXPECT_EQ(e.object_count(), after_first + 5);  // no second program stream
    auto program_ref = [&](std::string_view resource) {
        const cos::SharedObject descriptor = e.at(*e.cid_font(resource), "FontDescriptor");
        return *cos::dict_get_ref(*descriptor->as_dict(), "FontFile2");
    };
    EXPECT_EQ(program_ref("TSFull0"), program_ref("TSFull1"));
}

TEST(Type0Embed, FindsTheProgramAmongTheDocumentObjects) {
    Embedding e;
    ASSERT_EQ(e.shaped(std::vector<ShapedGlyph>{{"A", 36}}), "TSFull0");
    // Copied out so that the first font can still be reached after the second is embedded through
    // another dictionary.
    const cos::Object stored = *e.resources.entries[0].value.as_ref();
    cos::Dictionary other_page;
    // The second dictionary holds no font, so the program can be found only through the document.
    // The occupied name also forces the new font to become TSFull1.
    cos::dict_set(other_page, "TSFull0", cos::Object::name("Taken"));
    ASSERT_EQ(embed_shaped_font(e.doc.document, other_page, dejavu_sans(), "DejaVuSans",
                                std::vector<ShapedGlyph>{{"A", 36}}),
              "TSFull1");
    const auto chain =
        read_embedded_font_chain(e.doc.document, *cos::dict_get(other_page, "TSFull1"));
    const auto first = read_embedded_font_chain(e.doc.document, stored);
    ASSERT_TRUE(chain && first);
    // Two separate fonts on two pages end at one program stream.
    EXPECT_EQ(chain->font_file, first->font_file);
}

TEST(Type0Embed, ProgramWithoutTheMarkerIsNotShared) {
    Embedding e;
    // Object 10 has the same bytes and the same Length1 as the program to be embedded, and lacks
    // only the TSFullFont key. The embedder must still write a stream of its own.
    e.doc.put_flate_stream(10, dejavu_sans(),
                           "<< /Length1 " + std::to_string(dejavu_sans().size()) + " >>");
    ASSERT_TRUE(e.shaped(std::vector<ShapedGlyph>{{"A", 36}}));
    const cos::SharedObject descriptor = e.at(*e.cid_font("TSFull0"), "FontDescriptor");
    EXPECT_NE(cos::dict_get_ref(*descriptor->as_dict(), "FontFile2")->number, 10u);
}

// BaseFont loses the space of "Noto Sans", while FontFamily keeps the name as it was passed.
TEST(Type0Embed, KeepsTheFamilyNameBesideTheBaseName) {
    Embedding e;
    ASSERT_TRUE(e.shaped(std::vector<ShapedGlyph>{{"A", 36}}, dejavu_sans(), "Noto Sans"));
    const cos::SharedObject type0 = e.type0("TSFull0");
    EXPECT_EQ(cos::dict_get_name(*type0->as_dict(), "BaseFont"), "NotoSans");
    const cos::SharedObject descriptor = e.at(*e.cid_font("TSFull0"), "FontDescriptor");
    EXPECT_EQ(cos::dict_get(*descriptor->as_dict(), "FontFamily")->as_string()->bytes, "Noto Sans");
}

TEST(Type0Embed, EmbedsCffProgramsWithAGlyphCMap) {
    const testing::Bytes& inter = testing::font_file(testing::kInter);
    Embedding e;
    // The records are out of glyph order and repeat glyph 40, so tables kept by record and tables
    // kept by glyph come out visibly different.
    const std::vector<ShapedGlyph> glyphs{{"b", 40}, {"a", 30}, {"c", 40}};
    ASSERT_TRUE(e.shaped(glyphs, inter, "Inter-Regular"));
    const cos::SharedObject type0 = e.type0("TSFull0");
    const cos::SharedObject encoding = e.at(*type0, "Encoding");
    ASSERT_NE(encoding->as_stream(), nullptr);
    // An empty dictionary means no Filter either, so the CMap is stored as plain text.
    EXPECT_TRUE(encoding->as_stream()->dict.empty());
    EXPECT_NE(e.stream_text(encoding).find("/CMapName /TSGlyphs def\n/CMapType 1 def\n"),
              std::string::npos);
    // This kind of font has no CIDToGIDMap, so the encoding CMap takes each code straight to its
    // glyph number, used as the CID.
    EXPECT_NE(e.stream_text(encoding).find(
                  "3 begincidchar\n<0001> 40\n<0002> 30\n<0003> 40\nendcidchar\n"),
              std::string::npos);
    const cos::SharedObject cid = e.cid_font("TSFull0");
    EXPECT_TRUE(cos::dict_get(*cid->as_dict(), "Subtype")->is_name("CIDFontType0"));
    EXPECT_FALSE(cos::dict_contains(*cid->as_dict(), "CIDToGIDMap"));
    const cos::Array& w = *cos::dict_get(*cid->as_dict(), "W")->as_array();
    // Widths are keyed by CID, here the glyph number, so three records give two entries in
    // ascending order: 30 with its width, then 40 with its width.
    ASSERT_EQ(w.size(), 4u);
    EXPECT_EQ(*w[0].as_int(), 30);
    EXPECT_EQ(*w[2].as_int(), 40);
    const cos::SharedObject descriptor = e.at(*cid, "FontDescriptor");
    EXPECT_FALSE(cos::dict_contains(*descriptor->as_dict(), "FontFile2"));
    const cos::SharedObject program = e.at(*descriptor, "FontFile3");
    EXPECT_TRUE(cos::dict_get(program->as_stream()->dict, "Subtype")->is_name("OpenType"));

    // The same records with the same CFF program are reused.
    EXPECT_EQ(e.shaped(glyphs, inter, "Inter-Regular"), "TSFull0");
}

TEST(Type0Embed, EmbedsEveryMappedCharacter) {
    Embedding e;
    // Takes no glyph list: the records come from the font's own character map.
    const auto name = embed_font_program(e.doc.document, e.resources, dejavu_sans(), "DejaVuSans");
    ASSERT_TRUE(name) << name.error();
    const std::string cmap = e.stream_text(e.at(*e.type0(*name), "ToUnicode"));
    std::size_t mappings = 0;
    // Counts lines that begin with "<", which the mapping lines do; the search moves on by one so
    // that it does not find the same line again.
    for (std::size_t at = cmap.find("\n<"); at != std::string::npos;
         at = cmap.find("\n<", at + 1)) {
        ++mappings;
    }
    std::size_t expected = 0;
    CharMap::open(dejavu_sans())->for_each_mapping([&](char32_t, std::uint32_t) {
        ++expected;
        return true;
    });
    EXPECT_EQ(mappings, expected + 1);  // the codespace line begins with "<" too
    // Keeps the equality above from passing on two nearly empty counts.
    EXPECT_GT(expected, 5000u);
    EXPECT_NE(cmap.find("<0001> <0020>\n"), std::string::npos);  // the lowest character first

    // A hundred bytes of 7 match no font format, and get the same message as a collection.
    const testing::Bytes garbage(100, 7);
    EXPECT_EQ(
        embed_font_program(e.doc.document, e.resources, garbage, "X"),
        std::unexpected("select a standalone TrueType/OpenType font (not a font collection)"));
}

}  // namespace
}  // namespace ts::fonts
