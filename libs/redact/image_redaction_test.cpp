/*
 * Builds small images in memory, runs them through redact_image with a matrix and a list of marks,
 * and compares the decoded result byte for byte, or within a tolerance for JPEG. A dictionary
 * written as text and its sample bytes become a stream, redact_image answers with a variant, and
 * the tests take the replacement out of it and decode it again. Masks, profiles and shared colour
 * spaces must be added to the test's document first, because their object numbers are written into
 * the text that refers to them. No document is shared between tests. The last two tests call the
 * colour space and filter helpers directly.
 */
#include "redact/image_redaction.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cos/stream.hpp"
#include "filters/jpeg_decode.hpp"
#include "filters/jpeg_encode.hpp"
#include "filters/jpeg_quality.hpp"
#include "redact/testing/interpreter_run.hpp"
#include "redact/testing/jpeg2000.hpp"

namespace ts::redact {
namespace {

using testing::parse_dict;

// The bytes go in as the stored stream data, so a caller that names a /Filter passes bytes already
// encoded for it, as jpeg_image does.
cos::Stream image(std::string_view dict, cos::Bytes samples) {
    return cos::new_stream(parse_dict(dict), std::move(samples));
}

// The replacement's samples, decoded.
cos::Bytes replaced_samples(const ImageRedaction& outcome) {
    // The checks here are EXPECT, not ASSERT, because ASSERT returns without a value and this
    // function has one to return. On failure the caller gets an empty array, so a caller that
    // indexes the result asserts its size first.
    const auto* replaced = std::get_if<ImageReplaced>(&outcome);
    EXPECT_NE(replaced, nullptr);
    if (replaced == nullptr) return {};
    auto bytes = cos::decode_stream(replaced->stream, cos::kFullDecodeLimit);
    EXPECT_TRUE(bytes.has_value());
    return bytes ? *bytes : cos::Bytes{};
}

// Stretches the image's unit square over page 0 to 100 in both directions, so mark coordinates
// read as percentages of the image whatever its pixel size. Page y grows upwards while rows are
// stored from the top: a mark from y 0 to 50 covers the lower half, which is the last rows.
const cos::Matrix kHundred{100, 0, 0, 100, 0, 0};

// Each pixel is 10 × 10 on the page. Row 5 spans y 40 to 50 and lies under the mark; row 4 spans
// 50 to 60 and only touches its edge, so it must stay. The same holds for columns 4 and 5.
TEST(ImageRedaction, GreyPixelsUnderTheMarkBecomeZero) {
    cos::Document document;
    const cos::Stream grey = image(
        "<< /Subtype /Image /Width 10 /Height 10 /ColorSpace /DeviceGray /BitsPerComponent 8 >>",
        cos::Bytes(100, 200));
    const cos::Bytes samples = replaced_samples(
        redact_image(document, grey, kHundred, std::vector<cos::Rect>{{0, 0, 50, 50}}));
    // Ends the test before the loops index into an array that is too short.
    ASSERT_EQ(samples.size(), 100u);
    int blanked = 0;
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 10; ++column) {
            const bool covered = row >= 5 && column < 5;  // rows count from the top
            EXPECT_EQ(samples[row * 10 + column], covered ? 0 : 200) << row << "," << column;
            // Counts zero bytes wherever they are. The input holds only 200, so a zero can only
            // come from blanking: 5 rows of 5 columns make 25.
            blanked += samples[row * 10 + column] == 0;
        }
    }
    EXPECT_EQ(blanked, 25);
}

// A flat one-component picture, so that lossy coding moves its values little at any of the
// qualities used. `entries` is spliced into the dictionary as extra text.
cos::Stream jpeg_image(std::string_view entries, std::uint8_t value, int quality) {
    const cos::Bytes samples(16 * 16, value);
    const std::optional<cos::Bytes> jpeg =
        filters::encode_jpeg_samples(samples, 1, 16, 16, quality);
    // If encoding failed, the test is marked as failed here and goes on with an empty stream
    // instead of reading an empty optional.
    EXPECT_TRUE(jpeg.has_value());
    return image(fmt::format("<< /Subtype /Image /Width 16 /Height 16 /ColorSpace /DeviceGray "
                             "/BitsPerComponent 8 /Filter /DCTDecode {} >>",
                             entries),
                 jpeg.value_or(cos::Bytes{}));
}

TEST(ImageRedaction, JpegIsBlankedUnderTheMarkAndWrittenAgainAtItsQuality) {
    cos::Document document;
    // Three qualities far apart: a rewrite at one fixed quality could match at most one of them.
    for (const int quality : {40, 75, 95}) {
        SCOPED_TRACE(quality);
        const cos::Stream grey = jpeg_image("", 160, quality);
        // Checks the estimate on the input first, so that the same comparison on the output tests
        // the rewrite and not the estimator.
        EXPECT_EQ(filters::jpeg_quality_estimate(grey.raw_bytes()), quality);
        const ImageRedaction outcome =
            redact_image(document, grey, kHundred, std::vector<cos::Rect>{{0, 0, 50, 100}});
        const auto* replaced = std::get_if<ImageReplaced>(&outcome);
        ASSERT_NE(replaced, nullptr);
        EXPECT_TRUE(replaced->stream.dict.entries.size() > 0 &&
                    cos::dict_get(replaced->stream.dict, "Filter")->is_name("DCTDecode"));
        EXPECT_EQ(filters::jpeg_quality_estimate(replaced->stream.raw_bytes()), quality);
        const std::optional<cos::Bytes> samples =
            filters::decode_jpeg_samples(replaced->stream.raw_bytes(), 16, 16, 1);
        ASSERT_TRUE(samples.has_value());
        // The left half is black; away from the edge the right half is as it was.
        for (int row = 0; row < 16; ++row) {
            // The mark's edge falls between columns 7 and 8. Columns 1 and 13 are well to either
            // side of it, and the tolerance of 8 allows for JPEG loss, which also keeps blanked
            // samples from being exactly 0.
            EXPECT_LE((*samples)[row * 16 + 1], 8) << row;
            EXPECT_NEAR((*samples)[row * 16 + 13], 160, 8) << row;
        }
    }
}

TEST(ImageRedaction, FaxImagesAreDecodedBlankedAndStoredLosslessly) {
    cos::Document document;
    // Group 4 fax of 16 × 8 white pixels: one "same as the line above"
    // code a row.
    const std::string fax =
        "/Width 16 /Height 8 /ColorSpace /DeviceGray /BitsPerComponent 1 "
        "/Filter /CCITTFaxDecode /DecodeParms << /K -1 /Columns 16 /Rows 8 >>";
    const ImageRedaction outcome = redact_image(document, image("<< " + fax + " >>", {0xFF}),
                                                kHundred, std::vector<cos::Rect>{{0, 0, 50, 100}});
    const cos::Bytes samples = replaced_samples(outcome);
    // 16 pixels of one bit make 2 bytes a row, and 8 rows make 16 bytes. The first byte of each
    // row holds columns 0 to 7, exactly the half under the mark.
    ASSERT_EQ(samples.size(), 16u);
    for (std::size_t row = 0; row < 8; ++row) {
        EXPECT_EQ(samples[2 * row], 0x00) << row;      // the covered half is black
        EXPECT_EQ(samples[2 * row + 1], 0xFF) << row;  // the rest stays white
    }
    const auto* replaced = std::get_if<ImageReplaced>(&outcome);
    ASSERT_NE(replaced, nullptr);
    // The parameters described the fax coding. Kept beside the new filter, they would describe
    // data that are no longer there.
    EXPECT_FALSE(cos::dict_contains(replaced->stream.dict, "DecodeParms"));
    EXPECT_EQ(cos::dict_get_int(replaced->stream.dict, "BitsPerComponent"), 1);
    // Data that do not decode to the image's size take the image with them.
    EXPECT_TRUE(std::holds_alternative<ImageRefused>(
        redact_image(document, image("<< " + fax + " >>", {0x00, 0x01}), kHundred,
                     std::vector<cos::Rect>{{0, 0, 50, 100}})));
    // Three bytes cannot hold even one JBIG2 segment header, so there is nothing to decode and the
    // image is refused instead of being kept with its content under the mark.
    EXPECT_TRUE(std::holds_alternative<ImageRefused>(
        redact_image(document,
                     image("<< /Width 16 /Height 8 /ColorSpace /DeviceGray /BitsPerComponent 8 "
                           "/Filter /JBIG2Decode >>",
                           {1, 2, 3}),
                     kHundred, std::vector<cos::Rect>{{0, 0, 50, 100}})));
}

TEST(ImageRedaction, Jpeg2000IsDecodedBlankedAndStoredLosslessly) {
    cos::Document document;
    cos::Bytes grey(16 * 16);
    // Column c holds 100 + c, so values run from 100 to 115. None is 0, which keeps blanked pixels
    // distinct, and a result shifted sideways would not match.
    for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<std::uint8_t>(100 + i % 16);
    const std::string entries = "/Width 16 /Height 16 /BitsPerComponent 8 /Filter /JPXDecode";
    const cos::Bytes jpx = testing::jpeg2000_codestream(grey, 16, 16);
    const cos::Bytes samples = replaced_samples(
        redact_image(document, image("<< /ColorSpace /DeviceGray " + entries + " >>", jpx),
                     kHundred, std::vector<cos::Rect>{{0, 0, 50, 100}}));
    ASSERT_EQ(samples.size(), grey.size());
    for (std::size_t i = 0; i < grey.size(); ++i) {
        // Exact equality is possible here, unlike in the JPEG test, because the samples must come
        // back without loss. For i = 23 the column is 7, so 0 is expected; for i = 24 it is 8, so
        // 108.
        EXPECT_EQ(samples[i], i % 16 < 8 ? 0 : grey[i]) << i;
    }
    // Without a colour space the codestream's own grey is written into the
    // copy; a colour space of another component count is refused.
    const ImageRedaction own = redact_image(document, image("<< " + entries + " >>", jpx), kHundred,
                                            std::vector<cos::Rect>{{0, 0, 50, 100}});
    ASSERT_TRUE(std::holds_alternative<ImageReplaced>(own));
    EXPECT_TRUE(cos::dict_get(std::get<ImageReplaced>(own).stream.dict, "ColorSpace")
                    ->is_name("DeviceGray"));
    // Naming the colour space or leaving it to the codestream must not change the samples.
    EXPECT_EQ(replaced_samples(own), samples);
    EXPECT_TRUE(std::holds_alternative<ImageRefused>(
        redact_image(document, image("<< /ColorSpace /DeviceRGB " + entries + " >>", jpx), kHundred,
                     std::vector<cos::Rect>{{0, 0, 50, 100}})));
}

// The mask has to change together with the image. With only the image blanked, the mask's own
// shape would still be readable under the mark, and at 30 of 255 the black would be nearly
// transparent.
TEST(ImageRedaction, SoftMaskIsBlankedOpaqueWithTheImage) {
    cos::Document document;
    const std::uint32_t mask = cos::add_object(
        document, cos::Object(image("<< /Subtype /Image /Width 4 /Height 4 /ColorSpace "
                                    "/DeviceGray /BitsPerComponent 8 >>",
                                    cos::Bytes(16, 30))));
    const cos::Stream masked =
        image(fmt::format("<< /Subtype /Image /Width 4 /Height 4 /ColorSpace /DeviceGray "
                          "/BitsPerComponent 8 /SMask {} 0 R >>",
                          mask),
              cos::Bytes(16, 200));
    const ImageRedaction outcome =
        redact_image(document, masked, kHundred, std::vector<cos::Rect>{{0, 0, 50, 100}});
    const auto* replaced = std::get_if<ImageReplaced>(&outcome);
    ASSERT_NE(replaced, nullptr);
    ASSERT_TRUE(replaced->mask.has_value());
    EXPECT_EQ(replaced->mask_key, "SMask");
    // Both streams are decoded directly, since replaced_samples gives only the image's samples and
    // not the mask's.
    const auto image_samples = cos::decode_stream(replaced->stream, cos::kFullDecodeLimit);
    const auto mask_samples = cos::decode_stream(*replaced->mask, cos::kFullDecodeLimit);
    ASSERT_TRUE(image_samples && mask_samples);
    for (int i = 0; i < 16; ++i) {
        // Each of the 4 columns is 25 wide on the page, so the mark from 0 to 50 covers columns 0
        // and 1. There the image turns to 0 (black) and the mask to 255 (opaque).
        const bool covered = i % 4 < 2;
        EXPECT_EQ((*image_samples)[i], covered ? 0 : 200) << i;
        EXPECT_EQ((*mask_samples)[i], covered ? 255 : 30) << i;
    }
    // A mask that cannot be rewritten takes the image with it.
    const std::uint32_t odd_mask = cos::add_object(
        document, cos::Object(image("<< /Subtype /Image /Width 4 /Height 4 /ColorSpace "
                                    "/DeviceGray /BitsPerComponent 8 /Filter /JBIG2Decode >>",
                                    cos::Bytes(16, 30))));
    // The image's own samples are plain 8-bit grey and could be edited, so the refusal comes from
    // the mask alone: its 16 bytes are not JBIG2 data.
    EXPECT_TRUE(std::holds_alternative<ImageRefused>(redact_image(
        document,
        image(fmt::format("<< /Subtype /Image /Width 4 /Height 4 /ColorSpace /DeviceGray "
                          "/BitsPerComponent 8 /SMask {} 0 R >>",
                          odd_mask),
              cos::Bytes(16, 200)),
        kHundred, std::vector<cos::Rect>{{0, 0, 50, 100}})));
}

TEST(ImageRedaction, StencilAndColourKeyMasksGoWithTheImage) {
    cos::Document document;
    // An 8 × 1 stencil that paints everywhere: under the mark it then
    // paints nothing.
    const std::uint32_t stencil = cos::add_object(
        document, cos::Object(image("<< /Subtype /Image /Width 8 /Height 1 /ImageMask true >>",
                                    cos::Bytes{0x00})));
    const ImageRedaction outcome = redact_image(
        document,
        image(fmt::format("<< /Subtype /Image /Width 8 /Height 1 /ColorSpace /DeviceGray "
                          "/BitsPerComponent 8 /Mask {} 0 R >>",
                          stencil),
              cos::Bytes(8, 200)),
        kHundred, std::vector<cos::Rect>{{0, 0, 50, 100}});
    const auto* replaced = std::get_if<ImageReplaced>(&outcome);
    ASSERT_NE(replaced, nullptr);
    ASSERT_TRUE(replaced->mask.has_value());
    EXPECT_EQ(replaced->mask_key, "Mask");
    // One bit per pixel with the leftmost in the high bit: columns 0 to 3 become 1, which does not
    // paint under the default Decode, and 4 to 7 stay 0. The row 00000000 becomes 11110000, or
    // 0xF0.
    EXPECT_EQ(cos::decode_stream(*replaced->mask, cos::kFullDecodeLimit).value(), cos::Bytes{0xF0});
    // A colour key stays as it is.
    const ImageRedaction keyed =
        redact_image(document,
                     image("<< /Subtype /Image /Width 8 /Height 1 /ColorSpace /DeviceGray "
                           "/BitsPerComponent 8 /Mask [10 20] >>",
                           cos::Bytes(8, 200)),
                     kHundred, std::vector<cos::Rect>{{0, 0, 50, 100}});
    ASSERT_TRUE(std::holds_alternative<ImageReplaced>(keyed));
    // A colour key is an array in the image's dictionary and not a stream, so there is no mask to
    // hand back. The key hides samples from 10 to 20; the blank value 0 lies outside that range,
    // so the blanked pixels still show.
    EXPECT_FALSE(std::get<ImageReplaced>(keyed).mask.has_value());
    EXPECT_EQ(replaced_samples(keyed), (cos::Bytes{0, 0, 0, 0, 200, 200, 200, 200}));
}

TEST(ImageRedaction, StencilBlankFollowsDecode) {
    cos::Document document;
    struct Case {
        const char* decode;
        // Works as a switch more than as a row value: 0 selects a start of 0xFF and an expected
        // 0x0F, anything else a start of 0x00 and an expected 0xF0.
        std::uint8_t covered_row;
    };
    // 8 × 1 stencil, left half covered: the four high bits.
    for (const Case& c :
         {Case{"", 0xF0}, Case{"/Decode [1 0]", 0x00}, Case{"/Decode [0 1]", 0xF0}}) {
        // Starts with every bit at the value that paints, so that blanking has to flip the covered
        // ones. Without /Decode or with [0 1], 0 paints and the blank is 1; with [1 0], 1 paints
        // and the blank is 0.
        const std::uint8_t start = c.covered_row == 0 ? 0xFF : 0x00;
        const cos::Stream stencil = image(
            std::string("<< /Width 8 /Height 1 /ImageMask true ") + c.decode + " >>", {start});
        const cos::Bytes samples = replaced_samples(
            redact_image(document, stencil, kHundred, std::vector<cos::Rect>{{0, 0, 50, 100}}));
        ASSERT_EQ(samples.size(), 1u) << c.decode;
        EXPECT_EQ(samples[0], c.covered_row == 0 ? 0x0F : 0xF0) << c.decode;
    }
}

TEST(ImageRedaction, SubBytePixelsAndWideSamples) {
    cos::Document document;
    // 4-bit Indexed, width 3: rows of 2 bytes; the first column covered.
    const cos::Stream indexed = image(
        "<< /Width 3 /Height 2 /ColorSpace [/Indexed /DeviceRGB 15 <00>] /BitsPerComponent 4 >>",
        cos::Bytes(4, 0xFF));
    // The matrix makes each pixel 10 × 10, so the mark covers column 0 in both rows. That pixel is
    // the high four bits of a row's first byte: 0xFF becomes 0x0F, while its neighbour in the same
    // byte and the padding at the row's end are untouched.
    EXPECT_EQ(replaced_samples(redact_image(document, indexed, {30, 0, 0, 20, 0, 0},
                                            std::vector<cos::Rect>{{0, 0, 10, 20}})),
              (cos::Bytes{0x0F, 0xFF, 0x0F, 0xFF}));
    // 16-bit RGB: 6 bytes per covered pixel.
    const cos::Stream wide =
        image("<< /Width 2 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 16 >>",
              cos::Bytes(12, 0xAA));
    cos::Bytes expected(12, 0xAA);
    // The second pixel spans x 50 to 100 and the mark starts only at 60, yet the pixel goes whole.
    // Three components of 2 bytes each put it at bytes 6 to 11.
    std::fill_n(expected.begin() + 6, 6, 0);
    EXPECT_EQ(replaced_samples(redact_image(document, wide, kHundred,
                                            std::vector<cos::Rect>{{60, 0, 100, 100}})),
              expected);
}

TEST(ImageRedaction, ReplacementIsFlateWithoutDecodeParmsAndCutToSize) {
    cos::Document document;
    // Four grey pixels in hex (one byte too many), under two filters.
    const cos::Stream hex = cos::new_stream(
        parse_dict("<< /Width 2 /Height 2 /ColorSpace /G /BitsPerComponent 8 /Filter [/AHx] "
                   "/DecodeParms [null] /Interpolate true >>"),
        testing::bytes_of("1122334455>"));
    const auto outcome =
        redact_image(document, hex, kHundred, std::vector<cos::Rect>{{0, 50, 50, 100}});
    // The mark covers the upper left quarter, which is the first stored pixel, so only 0x11 turns
    // to 0. The image needs 2 × 2 = 4 bytes, and the fifth, 0x55, must not reach the replacement.
    const auto* replaced = std::get_if<ImageReplaced>(&outcome);
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(cos::dict_get_name(replaced->stream.dict, "Filter"), "FlateDecode");
    EXPECT_FALSE(cos::dict_contains(replaced->stream.dict, "DecodeParms"));
    // Entries that do not describe the coding of the data carry over to the new dictionary.
    EXPECT_TRUE(cos::dict_contains(replaced->stream.dict, "Interpolate"));
    EXPECT_EQ(replaced_samples(outcome), (cos::Bytes{0x00, 0x22, 0x33, 0x44}));

    // Filters are listed in decoding order, so the data are built in reverse: 0x7F is compressed
    // first, then written as hex. The parameters pair up with the filters by position, null for
    // the hex one.
    const cos::Stream chain = cos::new_stream(
        parse_dict("<< /Width 1 /Height 1 /ColorSpace /G /BitsPerComponent 8 /Filter [/AHx /Fl] "
                   "/DecodeParms [null << /Predictor 1 >>] >>"),
        [] {
            const cos::Stream flate = cos::new_flate_stream({}, cos::Bytes{0x7F});
            std::string hex;
            for (std::uint8_t b : flate.raw_bytes()) hex += fmt::format("{:02X}", b);
            // The ">" ends the hex data.
            return testing::bytes_of(hex + ">");
        }());
    EXPECT_EQ(replaced_samples(redact_image(document, chain, kHundred,
                                            std::vector<cos::Rect>{{0, 0, 100, 100}})),
              cos::Bytes{0});
}

TEST(ImageRedaction, UnchangedWhenNoCellOverlaps) {
    cos::Document document;
    const cos::Stream grey = image(
        "<< /Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8 >>", cos::Bytes(4, 9));
    // The first mark begins at x 100, exactly where the image ends, and shares only an edge with
    // it. The second lies inside the image but has no width. Neither may count as an overlap.
    for (const cos::Rect mark : {cos::Rect{100, 0, 200, 100}, cos::Rect{50, 50, 50, 60}}) {
        EXPECT_TRUE(std::holds_alternative<ImageUnchanged>(
            redact_image(document, grey, kHundred, std::vector<cos::Rect>{mark})));
    }
    // With no marks at all there is nothing to blank either.
    EXPECT_TRUE(std::holds_alternative<ImageUnchanged>(redact_image(document, grey, kHundred, {})));
}

TEST(ImageRedaction, RefusesWhatItCannotRewrite) {
    cos::Document document;
    const std::string grey = "/ColorSpace /DeviceGray /BitsPerComponent 8 ";
    // Each entry is refused on its own. The list covers absent or bad sizes, a mask reference to
    // an object the document does not have, codecs whose data do not decode or that stand before
    // another filter, unsupported bit depths, and colour spaces without a usable component count.
    // 67108865 × 1 is a single pixel above the limit.
    const std::vector<std::string> refused = {
        "<< >>",
        "<< /Width 2 /Height 2 " + grey + "/SMask 5 0 R >>",
        "<< /Width 2 /Height 2 " + grey + "/Filter /DCTDecode >>",
        "<< /Width 2 /Height 2 " + grey + "/Filter [/ASCII85Decode /DCTDecode] >>",
        "<< /Width 2 /Height 2 " + grey + "/Filter [/DCTDecode /FlateDecode] >>",
        "<< /Width 2 /Height 2 " + grey + "/Filter [/FlateDecode /Unknown] >>",
        "<< /Width 2 /Height 2 " + grey + "/Filter 7 0 R >>",
        "<< /Width 2 /Height 2 " + grey + "/Filter /Crypt >>",
        "<< /Width 0 /Height 2 " + grey + ">>",
        "<< /Width -5 /Height 2 " + grey + ">>",
        "<< /Width 10.5 /Height 2 " + grey + ">>",
        "<< /Width 8193 /Height 8192 " + grey + ">>",  // 2^26 + 8192 pixels
        "<< /Width 67108865 /Height 1 " + grey + ">>",
        "<< /Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 12 >>",
        "<< /Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 32 >>",
        "<< /Width 2 /Height 2 /ColorSpace /DeviceGray >>",
        "<< /Width 2 /Height 2 /ColorSpace /CS0 /BitsPerComponent 8 >>",
        "<< /Width 2 /Height 2 /ColorSpace [/DeviceN [/A /B] /DeviceRGB 5 0 R] /BitsPerComponent 8 "
        ">>",
        "<< /Width 2 /Height 2 /ColorSpace /Pattern /BitsPerComponent 8 >>",
    };
    for (const std::string& dict : refused) {
        // The 16 bytes are enough for the 2 × 2 images: 8-bit grey needs 4, 12-bit grey 6 (rows of
        // 3 bytes) and 32-bit grey exactly 16. Short data are therefore not what gets those bit
        // depths refused.
        EXPECT_TRUE(std::holds_alternative<ImageRefused>(
            redact_image(document, image(dict, cos::Bytes(16, 1)), kHundred,
                         std::vector<cos::Rect>{{0, 0, 50, 50}})))
            << dict;
    }
    // One byte short of 2 rows of 2 bytes.
    EXPECT_TRUE(std::holds_alternative<ImageRefused>(
        redact_image(document, image("<< /Width 2 /Height 2 " + grey + ">>", cos::Bytes(3, 1)),
                     kHundred, std::vector<cos::Rect>{{0, 0, 50, 50}})));
}

// 8192 × 8192 is exactly 2^26, the value of kMaxRedactedImagePixels, and must still be accepted. A
// stencil keeps the test's memory small, at one bit a pixel.
TEST(ImageRedaction, PixelLimitIsInclusive) {
    cos::Document document;
    // 2^26 one-bit stencil pixels: 8 MiB of samples.
    const cos::Stream stencil =
        image("<< /Width 8192 /Height 8192 /ImageMask true >>", cos::Bytes(8192 / 8 * 8192, 0));
    // The identity matrix draws the image on the unit square itself, so the mark up to x 0.5
    // covers its left half.
    const auto outcome =
        redact_image(document, stencil, {1, 0, 0, 1, 0, 0}, std::vector<cos::Rect>{{0, 0, 0.5, 1}});
    EXPECT_TRUE(std::holds_alternative<ImageReplaced>(outcome));
    // 8193 one-bit pixels need 1025 bytes a row, one more than 8192 do. The data are given at full
    // length so that the pixel count is the only reason left to refuse.
    const cos::Stream over =
        image("<< /Width 8193 /Height 8192 /ImageMask true >>", cos::Bytes(1025 * 8192, 0));
    EXPECT_TRUE(std::holds_alternative<ImageRefused>(
        redact_image(document, over, {1, 0, 0, 1, 0, 0}, std::vector<cos::Rect>{{0, 0, 0.5, 1}})));
}

TEST(ImageRedaction, ColourComponents) {
    cos::Document document;
    // The profile streams are empty, so the component count can only come from /N.
    const std::uint32_t rgb_profile =
        cos::add_object(document, cos::Object(cos::new_stream(parse_dict("<< /N 3 >>"), {})));
    // An ICC profile may have 1, 3 or 4 components, so 2 gives no answer.
    const std::uint32_t two_profile =
        cos::add_object(document, cos::Object(cos::new_stream(parse_dict("<< /N 2 >>"), {})));
    // Stored as an object of its own and abbreviated, so the lookup has to follow the reference
    // and then know the short name.
    const std::uint32_t space = cos::add_object(document, testing::parse_text_object("/CMYK"));
    struct Case {
        std::string space;
        // None stands for a space whose component count cannot be told.
        std::optional<int> components;
    };
    // Indexed and Separation count as 1 whatever space they are based on, because a pixel stores
    // one index or one tint. /ICCBased as a bare name has no profile to ask, and /DeviceGrayX
    // shows that a name must match in full, not just at its start.
    const std::vector<Case> cases = {
        {"/DeviceGray", 1},
        {"/I", 1},
        {"[/Separation /Spot /DeviceCMYK 5 0 R]", 1},
        {"[/CalRGB << >>]", 3},
        {"/Lab", 3},
        {fmt::format("{} 0 R", space), 4},
        {fmt::format("[/ICCBased {} 0 R]", rgb_profile), 3},
        {fmt::format("[/ICCBased {} 0 R]", two_profile), std::nullopt},
        {"/ICCBased", std::nullopt},
        {"/DeviceGrayX", std::nullopt},  // eleven bytes
        {"/CS0", std::nullopt},
        {"[]", std::nullopt},
        {"5", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(image_color_components(document, parse_dict("<< /ColorSpace " + c.space + " >>")),
                  c.components)
            << c.space;
    }
    // An image without a /ColorSpace entry gets no default count.
    EXPECT_EQ(image_color_components(document, parse_dict("<< >>")), std::nullopt);
}

// The helper answers for the general-purpose filters, under their full and their abbreviated
// names.
TEST(ImageRedaction, FilterNames) {
    for (const char* name : {"FlateDecode", "LZWDecode", "ASCII85Decode", "ASCIIHexDecode",
                             "RunLengthDecode", "Fl", "LZW", "A85", "AHx", "RL"}) {
        EXPECT_TRUE(image_filter_supported(name)) << name;
    }
    // False here does not mean that redact_image refuses the image: DCTDecode, JPXDecode and
    // CCITTFaxDecode are edited in the tests above as the codec that ends the chain. Names are
    // compared with case, so "flatedecode" is unknown.
    for (const char* name : {"DCTDecode", "JPXDecode", "CCITTFaxDecode", "JBIG2Decode", "Crypt",
                             "flatedecode", "DCT"}) {
        EXPECT_FALSE(image_filter_supported(name)) << name;
    }
}

}  // namespace
}  // namespace ts::redact
