/*
 * Tests the image pass and its encoder on small documents built in memory. The pass tests hand in
 * a resolution map directly instead of measuring a page, so each case picks the exact resolution
 * it needs, and then compare the report with the streams left in the document. They cover which
 * images are touched, how soft masks follow, and progress with cancellation. The last test calls
 * the encoder alone, to check the dictionary entries, the quality limits and the choice of codec.
 */
#include "optimize/image_pass.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "cos/stream.hpp"
#include "optimize/image_encode.hpp"
#include "optimize/image_samples.hpp"
#include "optimize/testing/page_files.hpp"

namespace ts::optimize {
namespace {

using testing::one_page_document;
using testing::TestObject;

// As a resolution this rules out downsampling, so a test using it sees only the decision to
// re-encode at the same size.
constexpr double kInf = std::numeric_limits<double>::infinity();

// Smooth samples, so that JPEG keeps them small and close.
std::string smooth_samples(unsigned width, unsigned height, int components) {
    // With three components the largest value is 60 + 99 + 49 + 40 = 248, so the gradient never
    // wraps around in a byte.
    std::string out(std::size_t{width} * height * components, '\0');
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::size_t pixel = i / components;
        out[i] = static_cast<char>(60 + (pixel % width) * 100 / width +
                                   (pixel / width) * 50 / height + 20 * (i % components));
    }
    return out;
}

// Encodes through the library's own Flate stream and keeps only the bytes, to go with a dictionary
// that names /FlateDecode.
std::string flate_bytes(const std::string& data) {
    const cos::Stream s = cos::new_flate_stream(
        {}, std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
    return std::string(s.raw_bytes().begin(), s.raw_bytes().end());
}

// Writes the dictionary text of an 8-bit image. Passing `extra` replaces the default colour space
// rather than adding to it, so callers must name one again unless its absence is the point.
std::string image(unsigned width, unsigned height,
                  std::string_view extra = "/ColorSpace /DeviceGray") {
    return fmt::format("/Type /XObject /Subtype /Image /Width {} /Height {} /BitsPerComponent 8 {}",
                       width, height, extra);
}

// Keeps the document next to the report, so a test can inspect the streams after the pass has
// ended or been cancelled.
struct PassRun {
    cos::Document document;
    OptimizeReport report;
    OptimizeResult<void> result;
};

// Builds a document from the objects and runs the pass on it. The page has no entries that draw
// them: only images listed in `map` are visited, and a soft mask is reached through its owner.
PassRun run(
    std::vector<TestObject> objects, const ResolutionMap& map,
    const OptimizeSettings& settings = {},
    const OptimizeProgressFn& progress = [](const OptimizeProgress&) { return true; }) {
    PassRun r{one_page_document("", objects), {}, {}};
    r.result = optimize_images(r.document, settings, map, progress, r.report);
    return r;
}

// The static holder keeps the object alive after the function returns. The next call overwrites
// it, so finish with one returned reference before asking for another.
const cos::Stream& stream_of(const PassRun& r, std::uint32_t number) {
    static cos::SharedObject held;
    held = cos::get_object(r.document, number);
    return *held->as_stream();
}

// Each case runs the pass on a single image, object 10, and states the expected counts. A case
// with both counts at 0 must leave the stream as it was.
TEST(OptimizeImages, DecidesWhichImagesToTouch) {
    OptimizeSettings zip;
    zip.gray_images.compression = zip.color_images.compression = ImageCompression::Zip;
    OptimizeSettings retain;
    retain.gray_images.compression = ImageCompression::RetainExisting;
    struct Case {
        std::string name;
        TestObject image;
        double resolution;
        OptimizeSettings settings;
        std::uint64_t downsampled, recompressed;
        // Zero means the width is not checked.
        std::uint32_t width = 0;  // expected new width when changed
    };
    // The default settings re-encode as JPEG, downsample above 225 and aim for 150. So 300 pixels
    // at 225.001 become 300 * 150 / 225.001, rounded to 200, while at exactly 225 nothing happens.
    // At 100,000 the ratio is 0.0015, and 300 pixels shrink to 0.45, which is raised to 1. In the
    // last case 4,096 equal bytes already deflate to so little that a JPEG cannot beat them.
    const std::vector<Case> cases = {
        {"4,096 pixels re-encoded as JPEG",
         {10, image(64, 64), smooth_samples(64, 64, 1)},
         kInf,
         {},
         0,
         1},
        {"4,095 pixels left", {10, image(63, 65), smooth_samples(63, 65, 1)}, kInf, {}, 0, 0},
        {"resolution at the threshold is not downsampled",
         {10, image(300, 300, "/ColorSpace /DeviceGray /Filter /FlateDecode"),
          flate_bytes(smooth_samples(300, 300, 1))},
         225,
         zip,
         0,
         0},
        {"resolution just above is downsampled",
         {10, image(300, 300, "/ColorSpace /DeviceGray /Filter /FlateDecode"),
          flate_bytes(smooth_samples(300, 300, 1))},
         225.001,
         zip,
         1,
         0,
         200},
        {"unreliable measurement never downsamples",
         {10, image(300, 300, "/ColorSpace /DeviceGray /Filter /FlateDecode"),
          flate_bytes(smooth_samples(300, 300, 1))},
         kInf,
         zip,
         0,
         0},
        {"tiny result side becomes one pixel",
         {10, image(300, 2, "/ColorSpace /DeviceGray"), smooth_samples(300, 2, 1)},
         100000,
         {},
         1,
         0,
         1},
        {"retain existing keeps lossless as Flate",
         {10, image(300, 300), smooth_samples(300, 300, 1)},
         300,
         retain,
         1,
         0,
         150},
        {"retain existing without downsampling leaves it",
         {10, image(300, 300), smooth_samples(300, 300, 1)},
         200,
         retain,
         0,
         0},
        {"Decode not identity",
         {10, image(64, 64, "/ColorSpace /DeviceGray /Decode [1 0]"), smooth_samples(64, 64, 1)},
         kInf,
         {},
         0,
         0},
        {"Mask present",
         {10, image(64, 64, "/ColorSpace /DeviceGray /Mask [0 0]"), smooth_samples(64, 64, 1)},
         kInf,
         {},
         0,
         0},
        {"no colour space", {10, image(64, 64, ""), smooth_samples(64, 64, 1)}, kInf, {}, 0, 0},
        {"16 bits",
         {10,
          fmt::format(
              "/Subtype /Image /Width 64 /Height 32 /BitsPerComponent 16 /ColorSpace /DeviceGray"),
          smooth_samples(64, 64, 1)},
         kInf,
         {},
         0,
         0},
        {"over 80,000,000 pixels", {10, image(80'000'001, 1), "x"}, 1e9, {}, 0, 0},
        {"a new image no smaller is not used",
         {10, image(64, 64, "/ColorSpace /DeviceGray /Filter /FlateDecode"),
          flate_bytes(std::string(4096, '\x80'))},
         kInf,
         {},
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PassRun r = run({c.image}, {{{10, 0}, c.resolution}}, c.settings);
        ASSERT_TRUE(r.result.has_value());
        // Refused images count as examined too, because the counter goes up before any check of
        // the dictionary.
        EXPECT_EQ(r.report.images_examined, 1u);
        EXPECT_EQ(r.report.images_downsampled, c.downsampled);
        EXPECT_EQ(r.report.images_recompressed, c.recompressed);
        const cos::Stream& after = stream_of(r, 10);
        // The byte totals grow only when a replacement is stored, so 0 shows that none was. The
        // unchanged length confirms it from the document's side.
        if (c.downsampled + c.recompressed == 0) {
            EXPECT_EQ(r.report.image_bytes_before, 0u);
            EXPECT_EQ(after.raw_bytes().size(), c.image.data.size());
            continue;
        }
        EXPECT_LT(r.report.image_bytes_after, r.report.image_bytes_before);
        // The images in this table have no soft mask, and the total is that of the one new stream.
        EXPECT_EQ(r.report.image_bytes_after, after.raw_bytes().size());
        if (c.width != 0) {
            EXPECT_EQ(cos::dict_get_int(after.dict, "Width"), c.width);
        }
        // The new image reads back at its stated size.
        EXPECT_TRUE(decode_image_samples(after, 1).has_value());
    }
}

// The mask has to end up at its owner's size, and must not be handled a second time as an image of
// its own.
TEST(OptimizeImages, ResizesTheSoftMaskWithItsImageOnly) {
    const std::string mask_entries = image(300, 300);
    const std::vector<TestObject> objects = {
        {10, image(300, 300, "/ColorSpace /DeviceRGB /SMask 11 0 R"), smooth_samples(300, 300, 3)},
        {11, mask_entries, smooth_samples(300, 300, 1)}};
    // The mask is drawn directly too, at a resolution that would resize it.
    const PassRun r = run(objects, {{{10, 0}, 300}, {{11, 0}, 600}});
    // Only object 10 is examined. Its ratio of 150 / 300 turns 300 pixels into 150, and the mask
    // gets the same size; treated alone at 600 it would have come out 75 wide.
    ASSERT_TRUE(r.result.has_value());
    EXPECT_EQ(r.report.images_examined, 1u);
    EXPECT_EQ(r.report.images_downsampled, 1u);
    EXPECT_EQ(cos::dict_get_int(stream_of(r, 10).dict, "Width"), 150);
    EXPECT_EQ(cos::dict_get_int(stream_of(r, 11).dict, "Width"), 150);
    // The mask is Flate even though the default settings write the image itself as JPEG.
    EXPECT_EQ(cos::dict_get_name(stream_of(r, 11).dict, "Filter"), "FlateDecode");
    EXPECT_TRUE(decode_image_samples(stream_of(r, 11), 1).has_value());

    // A mask with /Matte cannot follow: resizing is given up, re-encoding is not.
    const std::vector<TestObject> matte = {
        {10, image(300, 300, "/ColorSpace /DeviceRGB /SMask 11 0 R"), smooth_samples(300, 300, 3)},
        {11, mask_entries + " /Matte [0 0 0]", smooth_samples(300, 300, 1)}};
    // At 300 the image would shrink and needs its mask to follow, so nothing is replaced. At
    // infinity the size stays, the mask is never looked at, and re-encoding goes ahead.
    const PassRun resized = run(matte, {{{10, 0}, 300}});
    EXPECT_EQ(resized.report.images_downsampled + resized.report.images_recompressed, 0u);
    const PassRun kept_size = run(matte, {{{10, 0}, kInf}});
    EXPECT_EQ(kept_size.report.images_recompressed, 1u);
    // Still the 90,000 raw bytes it started with.
    EXPECT_EQ(stream_of(kept_size, 11).raw_bytes().size(), 300u * 300);
}

TEST(OptimizeImages, ReportsProgressInObjectOrderAndStopsWhenCancelled) {
    // The objects are listed out of order on purpose: they must be visited as 10, 11, 12.
    const std::vector<TestObject> objects = {{12, image(64, 64), smooth_samples(64, 64, 1)},
                                             {10, image(64, 64), smooth_samples(64, 64, 1)},
                                             {11, "null", "", false}};
    const ResolutionMap map = {{{12, 0}, kInf}, {{10, 0}, kInf}, {{11, 0}, kInf}};
    std::vector<std::uint64_t> seen;
    const PassRun r = run(objects, map, {}, [&](const OptimizeProgress& p) {
        // std::get throws if the pass ever reports another kind of progress, which would fail the
        // test.
        const auto& images = std::get<ImagesProgress>(p);
        EXPECT_EQ(images.total, 3u);
        seen.push_back(images.done);
        // Refuses at the third report, which comes just before object 12 is processed.
        return images.done < 2;
    });
    ASSERT_FALSE(r.result.has_value());
    EXPECT_EQ(r.result.error(), OptimizeError(OptimizeError::Cancelled{}));
    // There is no closing report of 3, because a cancelled pass returns at once.
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{0, 1, 2}));
    // Object 10 was replaced before the cancellation, 11 is no stream, 12 was not reached.
    EXPECT_EQ(r.report.images_examined, 1u);
    // Cancelling does not roll back: object 10 keeps its new stream and stays in the report.
    EXPECT_EQ(r.report.images_recompressed, 1u);
    EXPECT_EQ(stream_of(r, 12).raw_bytes().size(), 64u * 64);
}

TEST(EncodeImageStream, WritesTheDictionaryAndTheCodec) {
    // Starts from stale entries that the encoder must remove or overwrite. The plain integers
    // under DecodeParms, Decode and DL are enough, as those keys are dropped without their values
    // being read.
    cos::Dictionary dict;
    for (const auto& [key, value] : std::vector<std::pair<const char*, cos::Object>>{
             {"Subtype", cos::Object::name("Image")},
             {"Filter", cos::Object::name("DCTDecode")},
             {"DecodeParms", cos::Object::integer(1)},
             {"Decode", cos::Object::integer(1)},
             {"DL", cos::Object::integer(1)},
             {"BitsPerComponent", cos::Object::integer(4)},
             {"SMask", cos::Object(cos::Reference{9, 0})}}) {
        cos::dict_set(dict, key, value);
    }
    const std::string samples = smooth_samples(40, 30, 3);
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(samples.data()), samples.size());
    // Passes false for `was_jpeg` to show that the Jpeg setting does not depend on the source's
    // codec.
    const auto as_jpeg = [&](std::uint8_t quality) {
        return encode_image_stream(dict, bytes, 3, 40, 30, ImageCompression::Jpeg, quality, false);
    };
    const auto jpeg = as_jpeg(0);
    ASSERT_TRUE(jpeg.has_value());
    EXPECT_EQ(cos::dict_get_name(jpeg->dict, "Filter"), "DCTDecode");
    EXPECT_EQ(cos::dict_get_int(jpeg->dict, "Width"), 40);
    EXPECT_EQ(cos::dict_get_int(jpeg->dict, "BitsPerComponent"), 8);
    // SMask must survive, otherwise a re-encoded image would lose its transparency.
    EXPECT_TRUE(cos::dict_get_ref(jpeg->dict, "SMask").has_value());
    for (const char* gone : {"DecodeParms", "Decode", "DL"})
        EXPECT_FALSE(cos::dict_contains(jpeg->dict, gone));
    // Quality 0 is quality 1, above 100 is 100.
    EXPECT_TRUE(std::ranges::equal(jpeg->raw_bytes(), as_jpeg(1)->raw_bytes()));
    EXPECT_TRUE(std::ranges::equal(as_jpeg(200)->raw_bytes(), as_jpeg(100)->raw_bytes()));
    // Shows that quality has an effect between the limits, without which the two equalities above
    // would prove little.
    EXPECT_FALSE(std::ranges::equal(as_jpeg(60)->raw_bytes(), as_jpeg(100)->raw_bytes()));
    // An existing JPEG kept as JPEG is written at quality 80.
    const auto retained =
        encode_image_stream(dict, bytes, 3, 40, 30, ImageCompression::RetainExisting, 10, true);
    // The 10 passed in is ignored, since RetainExisting uses its own fixed quality.
    EXPECT_TRUE(std::ranges::equal(retained->raw_bytes(), as_jpeg(80)->raw_bytes()));
    // The same setting with a source that was not JPEG goes to Flate, and the samples must come
    // back byte for byte.
    const auto lossless =
        encode_image_stream(dict, bytes, 3, 40, 30, ImageCompression::RetainExisting, 10, false);
    EXPECT_EQ(cos::dict_get_name(lossless->dict, "Filter"), "FlateDecode");
    EXPECT_EQ(*cos::decode_stream(*lossless, 1 << 20), cos::Bytes(bytes.begin(), bytes.end()));
    // JPEG has no room for a side past 65,535 pixels; Flate has.
    const cos::Bytes wide(65'536, 7);
    EXPECT_FALSE(encode_image_stream(dict, wide, 1, 65'536, 1, ImageCompression::Jpeg, 60, false));
    // The same samples succeed here, so the refusal above comes from the JPEG path alone.
    EXPECT_TRUE(encode_image_stream(dict, wide, 1, 65'536, 1, ImageCompression::Zip, 60, false));
}

}  // namespace
}  // namespace ts::optimize
