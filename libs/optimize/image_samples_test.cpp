/*
 * Tests the image-reading functions on small documents built in memory, mostly through tables of
 * cases. SCOPED_TRACE labels the case at hand, so a failure inside a loop shows which one broke.
 * The sample tests share decode_object, which wraps entries and data in a stream and decodes it,
 * and the JPEG tests feed it pictures made by gradient and then encoded. JPEG results are compared
 * within a tolerance or by size alone, lossless ones byte for byte.
 */
#include "optimize/image_samples.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "optimize/testing/jpeg_files.hpp"
#include "optimize/testing/page_files.hpp"

namespace ts::optimize {
namespace {

using testing::one_page_document;
using testing::TestObject;

// Generation 0 is fixed here, so this suits only objects the tests define with that generation, or
// numbers that are left undefined on purpose.
cos::Object ref(std::uint32_t number) { return cos::Object(cos::Reference{number, 0}); }

TEST(ImageColorSpaceComponents, KnowsGreyAndRgbSpacesOnly) {
    // Objects 6 to 8 are streams whose dictionaries carry N; the rows ending in false are plain
    // objects. Object 17 points its profile at the name in object 5, which exercises the branch
    // for a profile that is not a stream.
    const cos::Document document =
        one_page_document("", {{5, "/DeviceGray", "", false},
                               {6, "/N 4", "profile"},
                               {7, "/N 3", "profile"},
                               {8, "/N 1", "profile"},
                               {11, "[/ICCBased 6 0 R]", "", false},
                               {12, "[/ICCBased 7 0 R]", "", false},
                               {13, "[/ICCBased 8 0 R]", "", false},
                               {14, "[/CalGray << /WhitePoint [1 1 1] >>]", "", false},
                               {15, "[/CalRGB << /WhitePoint [1 1 1] >>]", "", false},
                               {16, "[/ICCBased]", "", false},
                               {17, "[/ICCBased 5 0 R]", "", false},
                               {18, "[/Indexed /DeviceRGB 1 <000000FFFFFF>]", "", false},
                               {19, "[]", "", false}});
    struct Case {
        std::string name;
        cos::Object value;
        ColorSpaceComponents expected;
    };
    // An expected value of {} is the default result, unsupported with 0 components. Number 99 is
    // not defined in the document, so the last row covers a dangling reference.
    const std::vector<Case> cases = {
        {"reference to DeviceGray", ref(5), {true, 1}},
        {"G", cos::Object::name("G"), {true, 1}},
        {"DeviceRGB", cos::Object::name("DeviceRGB"), {true, 3}},
        {"RGB", cos::Object::name("RGB"), {true, 3}},
        {"DeviceCMYK", cos::Object::name("DeviceCMYK"), {}},
        {"ICC with 4 components", ref(11), {}},
        {"ICC with 3 components", ref(12), {true, 3}},
        {"ICC with 1 component", ref(13), {true, 1}},
        {"CalGray", ref(14), {true, 1}},
        {"CalRGB", ref(15), {true, 3}},
        {"ICC without a profile", ref(16), {}},
        {"ICC whose profile is no stream", ref(17), {}},
        {"Indexed", ref(18), {}},
        {"empty array", ref(19), {}},
        {"integer", cos::Object::integer(3), {}},
        {"missing object", ref(99), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(image_color_space_components(document, c.value), c.expected);
    }
}

TEST(ImageFilterKindTest, SortsFilterEntries) {
    // The empty string stands for a dictionary without a Filter entry. The rows with (x) and
    // (FlateDecode) hold strings instead of names, which must not be taken for filters even when
    // the text matches one.
    const std::vector<std::pair<std::string, ImageFilterKind>> cases = {
        {"", ImageFilterKind::Lossless},
        {"/Filter /FlateDecode", ImageFilterKind::Lossless},
        {"/Filter /AHx", ImageFilterKind::Lossless},
        {"/Filter /DCTDecode", ImageFilterKind::Dct},
        {"/Filter /DCT", ImageFilterKind::Dct},
        {"/Filter /JPXDecode", ImageFilterKind::Unsupported},
        {"/Filter [/DCTDecode]", ImageFilterKind::Dct},
        {"/Filter []", ImageFilterKind::Lossless},
        {"/Filter [/A85 /LZW /RL /Fl]", ImageFilterKind::Lossless},
        {"/Filter [/FlateDecode /DCTDecode]", ImageFilterKind::Unsupported},
        {"/Filter [/FlateDecode (x)]", ImageFilterKind::Unsupported},
        {"/Filter (FlateDecode)", ImageFilterKind::Unsupported},
        {"/Filter [/CCITTFaxDecode]", ImageFilterKind::Unsupported},
    };
    for (const auto& [entries, expected] : cases) {
        SCOPED_TRACE(entries);
        const cos::Document document =
            one_page_document("", {{5, "<< " + entries + " >>", "", false}});
        // The filter check takes a dictionary rather than a document, so the test fetches object 5
        // and passes its dictionary directly.
        EXPECT_EQ(image_filter_kind(*cos::get_object(document, 5)->as_dict()), expected);
    }
}

TEST(DecodeIsIdentity, AcceptsOnlyZeroOnePairs) {
    // Object 7 mixes integers and reals, which compare equal as numbers. Its sixth element refers
    // back to object 7 itself, an array, so the check fails there although the length of 6 fits 3
    // components.
    const cos::Document document = one_page_document("", {{5, "[0 1]", "", false},
                                                          {6, "[1 0]", "", false},
                                                          {7, "[0 1.0 0.0 1 0 7 0 R]", "", false},
                                                          {8, "1", "", false},
                                                          {9, "[0 1 0 1]", "", false}});
    struct Case {
        std::uint32_t object;
        std::uint64_t components;
        bool expected;
    };
    // Length matters in both directions: object 5 has 2 elements where 3 components need 6, and
    // object 9 has 4 where 1 component needs 2.
    for (const Case& c : std::vector<Case>{{5, 1, true},
                                           {6, 1, false},
                                           {5, 3, false},
                                           {7, 3, false},  // a reference to an array
                                           {9, 2, true},
                                           {9, 1, false},
                                           {99, 1, false}}) {
        SCOPED_TRACE(c.object);
        EXPECT_EQ(decode_is_identity(document, ref(c.object), c.components), c.expected);
    }
    // Elements that are references to numbers are followed.
    const cos::Document with_refs = one_page_document(
        "", {{5, "[6 0 R 8 0 R]", "", false}, {6, "0", "", false}, {8, "1", "", false}});
    EXPECT_TRUE(decode_is_identity(with_refs, ref(5), 1));
}

// The document lives only for this call. That is enough because the samples come back as bytes of
// their own, not as a view into the stream.
std::optional<cos::Bytes> decode_object(const std::string& entries, const std::string& data,
                                        std::uint64_t components) {
    const cos::Document document = one_page_document("", {{5, entries, data}});
    return decode_image_samples(*cos::get_object(document, 5)->as_stream(), components);
}

TEST(DecodeImageSamples, TakesLosslessSamplesOfTheExactSize) {
    // 2 × 3 grey needs 6 bytes, so the trailing G and H of the 8 given are dropped.
    EXPECT_EQ(decode_object("/Width 2 /Height 3", "ABCDEFGH", 1),
              (cos::Bytes{'A', 'B', 'C', 'D', 'E', 'F'}));
    // The 12 hex digits decode to 6 bytes, exactly 2 × 1 pixels of 3 components.
    EXPECT_EQ(decode_object("/Width 2 /Height 1 /Filter /AHx", "414243444546>", 3),
              (cos::Bytes{'A', 'B', 'C', 'D', 'E', 'F'}));
    // A real with a whole value is accepted as a size; 2.5 in the list below is not.
    EXPECT_EQ(decode_object("/Width 2.0 /Height 1", "AB", 1), (cos::Bytes{'A', 'B'}));
    // The first row is one byte short of the 6 needed. The last is refused by the decode cap
    // before the length of its data matters.
    for (const auto& [entries, data] : std::vector<std::pair<std::string, std::string>>{
             {"/Width 2 /Height 3", "ABCDE"},
             {"/Width 2.5 /Height 1", "ABC"},
             {"/Height 1", "ABC"},
             {"/Width 0 /Height 1", "ABC"},

             {"/Width 1 /Height 1 /Filter /JPXDecode", "A"},
             {"/Width 100000 /Height 100000", "A"}}) {
        SCOPED_TRACE(entries);
        EXPECT_FALSE(decode_object(entries, data, 1).has_value());
    }
}

// Smooth, so that JPEG keeps it close; width + height stays below 216.
std::vector<std::uint8_t> gradient(unsigned width, unsigned height, int components) {
    std::vector<std::uint8_t> samples(std::size_t{width} * height * components);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const std::size_t pixel = i / components;
        // The largest value is (width - 1) + (height - 1) + 40 with 3 components. At 100 × 100
        // that is 238, so the cast to 8 bits does not wrap and put a sharp edge in the picture.
        samples[i] =
            static_cast<std::uint8_t>((pixel % width) + (pixel / width) + 20 * (i % components));
    }
    return samples;
}

TEST(DecodeImageSamples, DecodesJpegToGreyOrRgbOfTheDictionarySize) {
    for (const int components : {1, 3}) {
        SCOPED_TRACE(components);
        const std::vector<std::uint8_t> source = gradient(100, 100, components);
        const std::vector<std::uint8_t> jpeg =
            testing::encode_test_jpeg(source, 100, 100, components);
        const std::string data(jpeg.begin(), jpeg.end());
        const auto samples =
            decode_object("/Width 100 /Height 100 /Filter /DCTDecode", data, components);
        ASSERT_TRUE(samples.has_value());
        ASSERT_EQ(samples->size(), source.size());
        for (std::size_t i = 0; i < source.size(); ++i) {
            // JPEG is lossy, so each sample may differ from its source by up to 12. ASSERT rather
            // than EXPECT stops at the first bad sample instead of reporting thousands.
            ASSERT_NEAR((*samples)[i], source[i], 12) << i;
        }
        // The dictionary disagrees with the picture.
        EXPECT_FALSE(decode_object("/Width 100 /Height 99 /Filter /DCTDecode", data, components));
        // Damaged data: cut short, or its markers overwritten.
        EXPECT_FALSE(decode_object("/Width 100 /Height 100 /Filter /DCTDecode", data.substr(0, 30),
                                   components));
        std::string scrambled = data;
        // Starting at 2 leaves the start-of-image marker intact, so the data still begin like a
        // JPEG and the damage is met further in.
        for (std::size_t i = 2; i < scrambled.size(); i += 7)
            scrambled[i] = static_cast<char>(0xFF);
        const auto damaged =
            decode_object("/Width 100 /Height 100 /Filter /DCTDecode", scrambled, components);
        // Either outcome is accepted for damaged data, a refusal or a picture. If samples do come
        // back, their number must still be the full width × height × components.
        if (damaged) {
            EXPECT_EQ(damaged->size(), source.size());
        }
    }
    // A grey JPEG read as RGB gives RGB samples.
    const std::vector<std::uint8_t> grey = gradient(16, 8, 1);
    const std::vector<std::uint8_t> jpeg = testing::encode_test_jpeg(grey, 16, 8, 1);
    const auto rgb =
        decode_object("/Width 16 /Height 8 /Filter /DCT", std::string(jpeg.begin(), jpeg.end()), 3);
    ASSERT_TRUE(rgb.has_value());
    EXPECT_EQ(rgb->size(), 16u * 8 * 3);
}

TEST(DecodeImageSamples, RefusesAJpegPastTheMemoryLimitBeforeDecoding) {
    // The header claims 30,000 × 30,000 RGB: 2.7 GB of samples.
    const std::vector<std::uint8_t> small = testing::encode_test_jpeg(gradient(8, 8, 3), 8, 8, 3);
    std::string data(small.begin(), small.end());
    // Looks for the baseline frame header, marker FF C0. After the marker come two length bytes
    // and one precision byte, then height and width as big-endian pairs, hence offsets 5 to 8. The
    // bound i + 8 keeps the last write inside the data.
    for (std::size_t i = 0; i + 8 < data.size(); ++i) {
        if (static_cast<std::uint8_t>(data[i]) == 0xFF &&
            static_cast<std::uint8_t>(data[i + 1]) == 0xC0) {
            // 30000 is 0x7530, so the high byte is 0x75 and the low byte 0x30.
            data[i + 5] = static_cast<char>(30000 >> 8);
            data[i + 6] = static_cast<char>(30000 & 0xFF);
            data[i + 7] = static_cast<char>(30000 >> 8);
            data[i + 8] = static_cast<char>(30000 & 0xFF);
            break;
        }
    }
    // The dictionary repeats the size written into the header, so a mismatch between the two
    // cannot be what causes the refusal.
    EXPECT_FALSE(decode_object("/Width 30000 /Height 30000 /Filter /DCTDecode", data, 3));
}

}  // namespace
}  // namespace ts::optimize
