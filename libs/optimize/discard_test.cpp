/*
 * Runs each discard pass and the Flate clean-up alone on small documents built from object text.
 * Tests serialize the affected objects with object_text after the pass and compare them with
 * expected text, so untouched entries are checked along with the returned count. The Flate tests
 * make encoded input with hex_of and flate_of and judge the result by size, filter and decoded
 * content.
 */
#include "optimize/discard.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cos/stream.hpp"
#include "optimize/testing/object_text.hpp"
#include "optimize/testing/page_files.hpp"

namespace ts::optimize {
namespace {

using testing::build_document;
using testing::object_text;
using testing::one_page_document;
using testing::TestObject;

constexpr cos::Reference kCatalog{1, 0};
const std::vector<cos::Reference> kOnePage = {{3, 0}};

// Turns n bytes into 2n + 1 characters: two digits per byte, high half first, then the > that ends
// ASCIIHex data. The one-byte string q (0x71) gives 71>.
std::string hex_of(const std::string& data) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, because Flate output has bytes of 0x80 and above; as a negative signed char such a
    // byte would index before the table.
    for (unsigned char c : data) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out + ">";
}

// Returns just the encoded bytes and drops the stream's dictionary, so a test has to name
// /FlateDecode itself in the entries it builds.
std::string flate_of(const std::string& data) {
    const cos::Stream s = cos::new_flate_stream(
        {}, std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
    return std::string(s.raw_bytes().begin(), s.raw_bytes().end());
}

TEST(DiscardPasses, ThumbnailsGoFromPagesAndTheThumbnailStaysAsItWas) {
    cos::Document doc = one_page_document("/Thumb 4 0 R /Rotate 90", {{4, "/Width 1", "x"}});
    const std::string thumb_before = object_text(doc, 4);
    EXPECT_EQ(remove_page_thumbnails(doc, kOnePage), 1u);
    EXPECT_EQ(object_text(doc, 3), "<</Type /Page/Parent 2 0 R/MediaBox [0 0 612 792]/Rotate 90>>");
    EXPECT_EQ(object_text(doc, 4), thumb_before);
    // A second run returns 0 because the count is of pages changed, not of pages visited.
    EXPECT_EQ(remove_page_thumbnails(doc, kOnePage), 0u);
}

TEST(DiscardPasses, AlternatesGoOnlyFromImageStreams) {
    // Objects 5 and 6 each miss one condition: 5 is a stream whose /Subtype is a string instead of
    // a name, and 6 is a plain dictionary with no stream data.
    cos::Document doc =
        one_page_document("", {{4, "/Subtype /Image /Alternates [5 0 R] /Width 1", "x"},
                               {5, "/Subtype (Image) /Alternates [] /Width 1", "x"},
                               {6, "<< /Subtype /Image /Alternates [] >>", "", false}});
    EXPECT_EQ(remove_image_alternates(doc), 1u);
    EXPECT_EQ(object_text(doc, 4), "<</Subtype /Image/Width 1/Length 1>>");
    EXPECT_NE(object_text(doc, 5).find("Alternates"), std::string::npos);
    EXPECT_NE(object_text(doc, 6).find("Alternates"), std::string::npos);
}

TEST(DiscardPasses, TagsGoOnlyWithAStructureTree) {
    cos::Document marked = build_document({
        {1, "<< /Type /Catalog /Pages 2 0 R /MarkInfo << /Marked true >> >>", "", false},
        {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", "", false},
        {3, "<< /Type /Page /Parent 2 0 R /StructParents 0 >>", "", false},
    });
    // The comparison holds only for a result that carries a value, so an error would fail here and
    // not pass as false.
    EXPECT_EQ(remove_document_tags(marked, kCatalog, kOnePage), false);
    EXPECT_NE(object_text(marked, 1).find("MarkInfo"), std::string::npos);
    EXPECT_NE(object_text(marked, 3).find("StructParents"), std::string::npos);

    cos::Document tagged = build_document({
        {1, "<< /Type /Catalog /Pages 2 0 R /StructTreeRoot 4 0 R /MarkInfo << >> >>", "", false},
        {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", "", false},
        {3, "<< /Type /Page /Parent 2 0 R /StructParents 0 >>", "", false},
        {4, "<< /Type /StructTreeRoot >>", "", false},
    });
    EXPECT_EQ(remove_document_tags(tagged, kCatalog, kOnePage), true);
    EXPECT_EQ(object_text(tagged, 1), "<</Type /Catalog/Pages 2 0 R>>");
    EXPECT_EQ(object_text(tagged, 3), "<</Type /Page/Parent 2 0 R>>");
    EXPECT_EQ(object_text(tagged, 4), "<</Type /StructTreeRoot>>");
}

TEST(DiscardPasses, PrintSettingsLeaveTheOtherPreferences) {
    cos::Document inline_prefs = build_document({
        {1,
         "<< /Type /Catalog /Pages 2 0 R /ViewerPreferences << /Duplex /Simplex /HideToolbar "
         "true >> >>",
         "", false},
        {2, "<< /Type /Pages /Kids [] /Count 0 >>", "", false},
    });
    EXPECT_EQ(remove_print_settings(inline_prefs, kCatalog), 1u);
    EXPECT_EQ(object_text(inline_prefs, 1),
              "<</Type /Catalog/Pages 2 0 R/ViewerPreferences <</HideToolbar true>>>>");

    cos::Document object_prefs = build_document({
        {1, "<< /Type /Catalog /Pages 2 0 R /ViewerPreferences 5 0 R >>", "", false},
        {2, "<< /Type /Pages /Kids [] /Count 0 >>", "", false},
        {5, "<< /PrintScaling /None /NumCopies 2 /PrintClip /CropBox /Direction /L2R >>", "",
         false},
    });
    // These preferences are object 5, so the change lands there and not in the catalog as with the
    // direct dictionary above. Three of the four keys are in kPrintSettingKeys; /Direction is not.
    EXPECT_EQ(remove_print_settings(object_prefs, kCatalog), 3u);
    EXPECT_EQ(object_text(object_prefs, 5), "<</Direction /L2R>>");
}

TEST(DiscardPasses, PrintSettingsInAnIntegerObjectEndTheRun) {
    cos::Document doc = build_document({
        {1, "<< /Type /Catalog /Pages 2 0 R /ViewerPreferences 7 0 R >>", "", false},
        {2, "<< /Type /Pages /Kids [] /Count 0 >>", "", false},
        {7, "42", "", false},
    });
    const auto result = remove_print_settings(doc, kCatalog);
    ASSERT_FALSE(result);
    EXPECT_EQ(optimize_error_text(result.error()), "object 7 0 R is not a dictionary");
}

// The entries go into the dictionary of stream 4, and data is stored as its already encoded bytes.
struct FlateCase {
    const char* name;
    std::string entries;
    std::string data;
    bool replaced;
    std::string filter_after;  // the written /Filter when replaced
};

TEST(FlateCleanUp, EncodesOnlyWhatGetsSmaller) {
    const std::string repeated(64, 'a');
    const std::string text(2000, 'q');
    // Size alone does not decide. The text of 2000 bytes takes 4001 characters in hex, yet it must
    // stay when /ASCIIHexDecode is the whole chain or when /Crypt follows. The first two rows sit
    // on either side of kMinFlateStreamBytes: 63 bytes stay and 64 are encoded.
    const std::vector<FlateCase> cases = {
        {"63 bytes unfiltered", "", std::string(63, 'a'), false, ""},
        {"64 bytes unfiltered", "", repeated, true, "/FlateDecode"},
        {"ASCIIHex before Flate", "/Filter [/ASCIIHexDecode /FlateDecode]",
         hex_of(flate_of(text + "0123456789abcdefghijklmnopqrstuvwxyz")), true, "[/FlateDecode]"},
        {"ASCIIHex alone", "/Filter /ASCIIHexDecode", hex_of(text), false, ""},
        {"ASCIIHex in a one-name array", "/Filter [/ASCIIHexDecode]", hex_of(text), false, ""},
        {"with DecodeParms", "/Filter [/ASCII85Decode /FlateDecode] /DecodeParms [null null]",
         std::string(200, 'z') + "~>", false, ""},
        {"a Crypt filter follows", "/Filter [/ASCIIHexDecode /Crypt]", hex_of(text), false, ""},
        {"damaged hex", "/Filter [/ASCIIHexDecode /FlateDecode]", std::string(100, 'G'), false, ""},
        {"XRef stream", "/Type /XRef", repeated, false, ""},
        {"metadata", "/Type /Metadata /Subtype /XML", repeated, false, ""},
        {"image with ASCII chain", "/Subtype /Image /Filter [/ASCIIHexDecode /FlateDecode]",
         hex_of(flate_of(text)), false, ""},
        {"object stream", "/Type /ObjStm /Filter [/ASCIIHexDecode /FlateDecode]",
         hex_of(flate_of(text)), false, ""},
    };
    for (const FlateCase& c : cases) {
        SCOPED_TRACE(c.name);
        cos::Document doc = one_page_document("", {{4, c.entries, c.data}});
        const std::string before = object_text(doc, 4);
        // Taken before the pass, which stores a new object under number 4 when it replaces the
        // stream; the later lookup is repeated for the same reason.
        const std::size_t size_before = cos::get_object(doc, 4)->as_stream()->raw_bytes().size();
        EXPECT_EQ(flate_encode_streams(doc), c.replaced ? 1u : 0u);
        const cos::Stream& after = *cos::get_object(doc, 4)->as_stream();
        if (!c.replaced) {
            EXPECT_EQ(object_text(doc, 4), before);
            continue;
        }
        EXPECT_LT(after.raw_bytes().size(), size_before);
        cos::Bytes filter;
        // The entry's shape counts too: a stream without a filter gets a single name, while a
        // two-name array loses its first name and remains an array.
        ASSERT_TRUE(cos::write_object(*cos::dict_get(after.dict, "Filter"), filter));
        EXPECT_EQ(std::string(filter.begin(), filter.end()), c.filter_after);
        EXPECT_FALSE(cos::dict_contains(after.dict, "DecodeParms"));
        // Decodes the same input from a second, untouched document. That document is a temporary
        // destroyed at the end of the statement, so the decoding has to happen inside the same
        // expression.
        const auto decoded = cos::decode_stream_strict(
            *cos::get_object(one_page_document("", {{4, c.entries, c.data}}), 4)->as_stream());
        EXPECT_EQ(cos::decode_stream_strict(after), decoded);
    }
}

TEST(FlateCleanUp, HexStrippingHalvesTheData) {
    const std::string packed = flate_of(std::string(3000, 'x') + "tail");
    cos::Document doc =
        one_page_document("", {{4, "/Filter [/ASCIIHexDecode /FlateDecode]", hex_of(packed)}});
    ASSERT_EQ(flate_encode_streams(doc), 1u);
    // The hex form had 2n + 1 characters for n packed bytes; getting exactly n back shows that the
    // hex layer went and the Flate data kept its length.
    EXPECT_EQ(cos::get_object(doc, 4)->as_stream()->raw_bytes().size(), packed.size());
}

}  // namespace
}  // namespace ts::optimize
