// The image pass checked through MuPDF: the saved file's replaced images
// decode at their new size with their colours kept.
extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cos/full_save.hpp"
#include "cos/stream.hpp"
#include "cos/testing/save_oracle.hpp"
#include "optimize/image_pass.hpp"
#include "optimize/testing/jpeg_files.hpp"
#include "optimize/testing/page_files.hpp"
#include "render/testing/mupdf_reference.hpp"

namespace ts::optimize {
namespace {

// One decoded image, with its rows packed without padding: width times components bytes each.
struct Picture {
    int width = 0;
    int height = 0;
    int components = 0;
    std::vector<std::uint8_t> samples;
};

// The images under the first page's resource paths ("Resources/XObject/A"),
// as MuPDF decodes them. Saving renumbers objects, so they are found by name.
std::vector<Picture> mupdf_images(const cos::Bytes& file, const std::vector<const char*>& paths) {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    std::vector<Picture> pictures;
    fz_stream* stream = fz_open_memory(ctx, file.data(), file.size());
    pdf_document* doc = pdf_open_document_with_stream(ctx, stream);
    pdf_obj* page = pdf_lookup_page_obj(ctx, doc, 0);
    for (const char* path : paths) {
        pdf_obj* object = pdf_dict_getp(ctx, page, path);
        fz_image* image = pdf_load_image(ctx, doc, object);
        // With no subarea and no matrix given, MuPDF decodes the whole image at its own size,
        // which is what the size checks rely on.
        fz_pixmap* pixmap =
            fz_get_pixmap_from_image(ctx, image, nullptr, nullptr, nullptr, nullptr);
        Picture p{pixmap->w, pixmap->h, pixmap->n, {}};
        // Rows are copied one at a time because the pixmap's stride may be longer than its visible
        // row.
        for (int y = 0; y < pixmap->h; ++y) {
            const unsigned char* row =
                pixmap->samples + static_cast<std::size_t>(y) * pixmap->stride;
            p.samples.insert(p.samples.end(), row,
                             row + static_cast<std::size_t>(pixmap->w) * pixmap->n);
        }
        pictures.push_back(std::move(p));
        fz_drop_pixmap(ctx, pixmap);
        fz_drop_image(ctx, image);
    }
    // The context goes last, since dropping the document and the stream still needs it.
    pdf_drop_document(ctx, doc);
    fz_drop_stream(ctx, stream);
    fz_drop_context(ctx);
    return pictures;
}

// Makes a gradient that rises to the right and downwards, with each component offset by 10. For
// three components the largest value is 40 + 119 + 59 + 20 = 238, so no sample wraps around in a
// byte, which would put a hard edge into the picture.
std::string smooth(unsigned width, unsigned height, int components) {
    std::string out(std::size_t{width} * height * components, '\0');
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::size_t pixel = i / components;
        out[i] = static_cast<char>(40 + (pixel % width) * 120 / width +
                                   (pixel / width) * 60 / height + 10 * (i % components));
    }
    return out;
}

// Returns just the encoded bytes, for test objects whose dictionary text already says
// /FlateDecode.
std::string flate(const std::string& data) {
    const cos::Stream s = cos::new_flate_stream(
        {}, std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
    return std::string(s.raw_bytes().begin(), s.raw_bytes().end());
}

// Mean of each component, to compare pictures of different sizes.
std::vector<double> means(const Picture& p) {
    std::vector<double> sums(p.components, 0);
    for (std::size_t i = 0; i < p.samples.size(); ++i) sums[i % p.components] += p.samples[i];
    // The divisor is the number of pixels, as samples holds one value per component for each of
    // them.
    for (double& s : sums) s /= double(p.samples.size()) / p.components;
    return sums;
}

// A 3,000 x 2,000 photo shown 4 inches wide (A), a JPEG grey image (B), an
// image with a soft mask (C), a 4,095-pixel image (D), an image whose mask
// has /Matte (E) and an image of 80,000,001 pixels (F).
TEST(OptimizeImagesThroughMupdf, ReplacedImagesDecodeAtTheirNewSize) {
    // The uncompressed samples are kept because the decoded results are compared with them at the
    // end.
    const std::string rgb = smooth(3000, 2000, 3);
    const std::string grey = smooth(400, 400, 1);
    const std::vector<std::uint8_t> grey_jpeg = testing::encode_test_jpeg(
        std::vector<std::uint8_t>(grey.begin(), grey.end()), 400, 400, 1, 95);
    // The matrices in the page content set the resolutions, at 72 points to the inch. A puts 3,000
    // pixels on 288 points, or 4 inches, giving 750; B puts 400 on 2 inches, giving 200; C, D and
    // E are each drawn one inch wide.
    cos::Document document = testing::one_page_document(
        "/Contents 4 0 R /Resources << /XObject << /A 10 0 R /B 11 0 R /C 12 0 R /D 14 0 R "
        "/E 15 0 R >> >>",
        {{4, "",
          "q 288 0 0 192 0 0 cm /A Do Q q 144 0 0 144 300 0 cm /B Do Q "
          "q 72 0 0 72 300 300 cm /C Do Q q 72 0 0 72 0 300 cm /D Do Q "
          "q 72 0 0 72 100 300 cm /E Do Q"},
         {10,
          "/Subtype /Image /Width 3000 /Height 2000 /ColorSpace /DeviceRGB "
          "/BitsPerComponent 8 /Filter /FlateDecode",
          flate(rgb)},
         {11,
          "/Subtype /Image /Width 400 /Height 400 /ColorSpace /DeviceGray "
          "/BitsPerComponent 8 /Filter /DCTDecode",
          std::string(grey_jpeg.begin(), grey_jpeg.end())},
         {12,
          "/Subtype /Image /Width 400 /Height 400 /ColorSpace /DeviceRGB "
          "/BitsPerComponent 8 /SMask 13 0 R",
          smooth(400, 400, 3)},
         {13,
          "/Subtype /Image /Width 400 /Height 400 /ColorSpace /DeviceGray "
          "/BitsPerComponent 8",
          smooth(400, 400, 1)},
         {14, "/Subtype /Image /Width 63 /Height 65 /ColorSpace /DeviceGray /BitsPerComponent 8",
          smooth(63, 65, 1)},
         {15,
          "/Subtype /Image /Width 300 /Height 300 /ColorSpace /DeviceRGB "
          "/BitsPerComponent 8 /SMask 16 0 R",
          smooth(300, 300, 3)},
         {16,
          "/Subtype /Image /Width 300 /Height 300 /ColorSpace /DeviceGray "
          "/BitsPerComponent 8 /Matte [0 0 0]",
          smooth(300, 300, 1)},
         {17,
          "/Subtype /Image /Width 2962963 /Height 27 /ColorSpace /DeviceGray "
          "/BitsPerComponent 8 /Filter /FlateDecode",
          flate(std::string(80'000'001, '\x80'))}});
    const std::vector<cos::Reference> pages{{3, 0}};
    ResolutionMap map = measure_image_resolutions(document, pages);
    // Objects 13 and 16 are missing here because the page draws them only as soft masks, not as
    // images of their own. D is 63 by 65 pixels on a square inch, and the lower of its two
    // resolutions is the one recorded.
    EXPECT_EQ(map,
              (ResolutionMap{
                  {{10, 0}, 750}, {{11, 0}, 200}, {{12, 0}, 400}, {{14, 0}, 63}, {{15, 0}, 300}}));
    // MuPDF draws no image wider than 65,536 pixels, so no page draws F; it
    // joins the pass as a measured image, at a resolution that asks for
    // downsampling.
    map.emplace(cos::Reference{17, 0}, 1944);
    // Saved before the pass changes the document in place, to serve as the baseline for file size
    // and rendering.
    const auto original = cos::save_document(document, {});
    ASSERT_TRUE(original.has_value());
    OptimizeReport report;
    ASSERT_TRUE(optimize_images(
        document, OptimizeSettings{}, map, [](const OptimizeProgress&) { return true; }, report));
    // F is counted although its pixel count rules it out, because the counter goes up before the
    // dictionary is checked. The masks are not counted.
    EXPECT_EQ(report.images_examined, 6u);
    // A and C are resized. E is due for it as well, but its mask has /Matte, so the image is given
    // up with it.
    EXPECT_EQ(report.images_downsampled, 2u);
    // This is B: 200 is too low a resolution to downsample, yet its 160,000 pixels are enough to
    // re-encode. D has one pixel too few for that.
    EXPECT_EQ(report.images_recompressed, 1u);
    const auto saved = cos::save_document(document, {});
    ASSERT_TRUE(saved.has_value());
    EXPECT_QPDF_ACCEPTS(*saved);
    EXPECT_LT(saved->size(), original->size());
    // The page looks as it did: 30 dB or better against the original.
    render::fixtures::MupdfReference old_file(*original);
    render::fixtures::MupdfReference new_file(*saved);
    const auto before = old_file.render(0, 1);
    const auto after = new_file.render(0, 1);
    // Stops here on a mismatch, as the loop below indexes both buffers with one counter.
    ASSERT_EQ(before.rgb.size(), after.rgb.size());
    double squared = 0;
    for (std::size_t i = 0; i < before.rgb.size(); ++i) {
        const double d = double(before.rgb[i]) - double(after.rgb[i]);
        squared += d * d;
    }
    const double mse = squared / double(before.rgb.size());
    // An error of zero would divide by zero, so identical renderings count as 100 dB. The limit of
    // 30 dB allows a mean squared error of about 65, or roughly 8 levels per sample.
    EXPECT_GE(mse == 0 ? 100 : 10 * std::log10(255.0 * 255.0 / mse), 30);
    EXPECT_LT(report.image_bytes_after, report.image_bytes_before);

    const std::vector<Picture> pictures =
        mupdf_images(*saved, {"Resources/XObject/A", "Resources/XObject/B", "Resources/XObject/C",
                              "Resources/XObject/C/SMask"});
    // The target is 150 pixels per inch: A becomes 3,000 * 150 / 750 = 600 wide and C becomes 400
    // * 150 / 400 = 150. The last entry is C's mask, which takes C's new size.
    const std::vector<std::pair<int, int>> sizes = {{600, 400}, {400, 400}, {150, 150}, {150, 150}};
    const std::vector<std::string> originals = {rgb, grey, smooth(400, 400, 3),
                                                smooth(400, 400, 1)};
    // D, E with its mask and F are left exactly as they were.
    EXPECT_EQ(cos::changed_object_numbers(document), (std::vector<std::uint32_t>{10, 11, 12, 13}));
    // One entry for each path above, in the same order; the sizes and originals are matched by the
    // same index.
    const std::vector<int> components = {3, 1, 3, 1};
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pictures[i].width, sizes[i].first);
        EXPECT_EQ(pictures[i].height, sizes[i].second);
        // The sizes stay 0 because means() reads only the component count and the samples.
        const Picture before{0, 0, components[i],
                             std::vector<std::uint8_t>(originals[i].begin(), originals[i].end())};
        const std::vector<double> expected = means(before);
        const std::vector<double> got = means(pictures[i]);
        ASSERT_EQ(got.size(), expected.size());
        // Resampling and JPEG shift single samples, but averages over the picture should barely
        // move. Three levels of slack cover that, while swapped or lost components would show,
        // since they lie 10 levels apart.
        for (std::size_t c = 0; c < got.size(); ++c) EXPECT_NEAR(got[c], expected[c], 3);
    }
}

}  // namespace
}  // namespace ts::optimize
