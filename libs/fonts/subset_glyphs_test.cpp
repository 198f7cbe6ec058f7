/*
 * Wraps font programs in small PDF documents and checks which codes are reported as drawn. One
 * helper builds the document and font dictionary, the tests load a PdfFont from them, and the same
 * pair is then passed to the function under test. Real fonts cover both lookup paths; a cleared
 * subset flag and a junk program cover the empty results.
 */
#include "fonts/subset_glyphs.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "fonts/char_codes.hpp"
#include "fonts/font_loader.hpp"
#include "fonts/font_test_support.hpp"
#include "fonts/pdf_font_test_support.hpp"

namespace ts::fonts {
namespace {

using testing::Bytes;
using testing::TestDocument;

// A simple subset font over `program` under the descriptor key `file`.
struct SubsetFont {
    // `dict` points to the descriptor by reference, so it is only of use together with this
    // document.
    TestDocument doc;
    cos::Dictionary dict;
};

SubsetFont subset_font(const Bytes& program, std::string_view file, std::string_view subtype) {
    SubsetFont f;
    // The numbers must agree: the dictionary refers to object 10, the descriptor, which refers to
    // object 11, the program.
    f.doc.put_flate_stream(11, program, std::string(subtype));
    f.doc.put(10, fmt::format("<< /Type /FontDescriptor /FontName /ABCDEF+Test /Flags 32 /{} 11 0 "
                              "R >>",
                              file));
    // /Subtype stays /Type1 even over a TrueType program, since the lookup path depends on the
    // descriptor key alone.
    f.dict = testing::pdf_dict(
        "<< /Type /Font /Subtype /Type1 /BaseFont /ABCDEF+Test /Encoding /WinAnsiEncoding "
        "/FontDescriptor 10 0 R >>");
    return f;
}

TEST(SimpleSubsetDrawnCodes, CodesWhoseGlyphsHaveOutlines) {
    struct Case {
        const char* path;
        const char* file;
        const char* subtype;
    };
    // FontFile2 takes the path through the sfnt tables, FontFile3 the one through FreeType, and
    // both must give the same answers.
    for (const Case& c : {Case{testing::kDejaVuSans, "FontFile2", "<< >>"},
                          Case{testing::kInter, "FontFile3", "<< /Subtype /OpenType >>"}}) {
        SCOPED_TRACE(c.path);
        SubsetFont f = subset_font(testing::font_file(c.path), c.file, c.subtype);
        const PdfFont font = load_pdf_font(f.doc.document, f.dict);
        const CidBitSet drawn = simple_subset_drawn_codes(f.doc.document, f.dict, font);
        EXPECT_TRUE(bit_set_contains(drawn, 'A'));
        EXPECT_TRUE(bit_set_contains(drawn, 0xE9));  // e acute
        EXPECT_FALSE(bit_set_contains(drawn, ' '));  // no outline
        // Loaded for writing, the font still encodes text with spaces.
        EXPECT_TRUE(encode_with_font(load_pdf_font_for_writing(f.doc.document, f.dict), "A e"));
    }
}

TEST(SimpleSubsetDrawnCodes, NothingForAFullFontOrAnUnreadableProgram) {
    SubsetFont f = subset_font(testing::font_file(testing::kDejaVuSans), "FontFile2", "<< >>");
    PdfFont font = load_pdf_font(f.doc.document, f.dict);
    // Only the flag changes while the program stays readable, so the empty result comes from the
    // flag.
    font.subset = false;
    EXPECT_TRUE(simple_subset_drawn_codes(f.doc.document, f.dict, font).empty());
    // One hundred bytes of value 7 form no sfnt header.
    SubsetFont broken = subset_font(Bytes(100, 7), "FontFile2", "<< >>");
    EXPECT_TRUE(simple_subset_drawn_codes(broken.doc.document, broken.dict,
                                          load_pdf_font(broken.doc.document, broken.dict))
                    .empty());
}

}  // namespace
}  // namespace ts::fonts
