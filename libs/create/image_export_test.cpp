/*
 * Builds small PDFs in memory, exports images from them and checks the pixels, file kinds or error
 * messages that come back. Most export tests put the image under test at object 4 and anything it
 * refers to at object 5, then call the exporter through one helper. Exported PNGs go back through
 * libpng as 8-bit RGBA, so one comparison serves grey, RGB and masked pictures alike. Further
 * tests call the sample unpacker, the PNG writers and the picture decoder directly. One test needs
 * mutool and ImageMagick's convert and compare on the command path, since it runs them through the
 * shell.
 */
#include "create/image_export.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <variant>
#include <vector>

#include "cos/open.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "create/testing/image_files.hpp"
#include "create/testing/pdf_checks.hpp"
#include "render/picture_decoder.hpp"

namespace ts::create {
namespace {

using testing::Bytes;

struct ImageObject {
    // May name other objects by number: the second element of the list is 5 0 R, so an image
    // listed first reaches its mask with /SMask 5 0 R.
    std::string entries;  // without /Type, /Subtype and /Length
    std::string data;
    bool image = true;  // else a plain stream (masks, lookup tables, forms)
};

// Objects 4, 5, … are `objects`; each page shows the objects its list
// names as /X4, /X5, ….
cos::Document pdf_of(const std::vector<ImageObject>& objects,
                     const std::vector<std::vector<std::uint32_t>>& pages = {{4}}) {
    cos::testing::PdfBuilder pdf;
    // Pages are numbered straight after the objects: with two objects, 4 and 5, the first page is
    // object 6. The /Kids list, the page objects and /Size below all count from this number and
    // have to agree.
    const std::uint32_t first_page = 4 + static_cast<std::uint32_t>(objects.size());
    std::string kids;
    for (std::size_t p = 0; p < pages.size(); ++p) kids += fmt::format("{} 0 R ", first_page + p);
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, pages.size()));
    // An empty dictionary that is not a stream. It keeps the numbering without a gap, and the
    // refusal test points an /ICCBased colour space at it to get a damaged one.
    pdf.object(3, "<< >>");
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const ImageObject& o = objects[i];
        pdf.stream(static_cast<std::uint32_t>(4 + i),
                   o.image ? "/Type /XObject /Subtype /Image " + o.entries : o.entries, o.data);
    }
    for (std::size_t p = 0; p < pages.size(); ++p) {
        std::string xobjects;
        // A number listed twice gives the same name twice in the dictionary, as page list {4, 4,
        // 6} does with /X4.
        for (std::uint32_t n : pages[p]) xobjects += fmt::format("/X{} {} 0 R ", n, n);
        pdf.object(static_cast<std::uint32_t>(first_page + p),
                   fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /Resources "
                               "<< /XObject << {} >> >> >>",
                               xobjects));
    }
    pdf.startxref(pdf.table(pdf.all_objects(),
                            fmt::format("/Size {} /Root 1 0 R", first_page + pages.size())));
    return cos::testing::open_pdf(*pdf.bytes());
}

// Exports object 4 alone, whatever else the list holds; later objects matter just as far as object
// 4 refers to them.
std::expected<ImageFile, std::string> exported(const std::vector<ImageObject>& objects) {
    return export_image_xobject(pdf_of(objects), 4);
}

// The PNG's pixels as RGBA, with its width.
struct Picture {
    // Stay 0, with no pixels, when libpng can't read the header.
    std::uint32_t width = 0, height = 0;
    // Whether the file itself has an alpha channel. The pixels can't tell, because they are read
    // as RGBA in either case.
    bool alpha = false;
    Bytes rgba;
};
Picture read_png(const ImageFile& file) {
    Picture picture;
    EXPECT_EQ(file.extension, "png");
    png_image image{};
    // libpng's simplified reader refuses an image whose version field isn't set before the first
    // call.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.bytes->data(), file.bytes->size()))
        return picture;
    // Must be read before the next line, which replaces the file's format with the one wanted for
    // the output.
    picture.alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // libpng converts to this layout while reading: grey is spread over three channels, and a
    // picture without alpha gets 255 in each fourth byte.
    image.format = PNG_FORMAT_RGBA;
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, which matches the size computed by
    // PNG_IMAGE_SIZE, so pixel i starts at byte 4 * i of the first row.
    png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr);
    picture.width = image.width;
    picture.height = image.height;
    return picture;
}

Bytes rgba_of(const std::vector<ImageObject>& objects) {
    auto file = exported(objects);
    // error() may be called here because gtest evaluates the streamed message just when the check
    // fails, which is when the expected holds an error.
    EXPECT_TRUE(file) << file.error();
    // A failed export gives no bytes, so the caller's size check fails rather than reading pixels
    // that aren't there.
    return file ? read_png(*file).rgba : Bytes{};
}

std::string text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Object 6 is a form that names image 4 and also itself, so the walk has to end despite the cycle.
// Image 4 is met twice on page 0, again inside the form and once more on page 1, yet it comes out
// once, with page 0.
TEST(ExportPageImages, EachImageOnceFromItsFirstPageAndBigEnough) {
    const std::string grey40x10(400, '\x80');
    const cos::Document document = pdf_of(
        {{"/Width 40 /Height 10 /ColorSpace /DeviceGray /BitsPerComponent 8", grey40x10},
         {"/Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8", "abcd"},
         {"/Subtype /Form /BBox [0 0 1 1] /Resources << /XObject << /In 4 0 R /F 6 0 R >> >>", "",
          false}},
        {{4, 4, 6}, {5, 4}});
    // The document has two pages, so index 7 points past the end; the check on failures below
    // expects it to be passed over without a report.
    const std::vector<std::uint64_t> pages{0, 1, 7};
    // The limit applies to the smaller side: 40 by 10 fails a limit of 16 although its width
    // passes. It is inclusive, as the 2 by 2 image passes at 2 and the 40 by 10 image at 10.
    const PageImageExport tall = export_page_images(document, pages, 16);
    EXPECT_TRUE(tall.images.empty());
    const PageImageExport all = export_page_images(document, pages, 2);
    ASSERT_EQ(all.images.size(), 2u);
    EXPECT_EQ(all.images[0].page, 0u);
    EXPECT_EQ(all.images[0].object, 4u);
    EXPECT_EQ(all.images[0].width, 40u);
    EXPECT_EQ(all.images[1].page, 1u);
    EXPECT_EQ(all.images[1].object, 5u);
    EXPECT_TRUE(all.failures.empty());
    EXPECT_EQ(export_page_images(document, pages, 10).images.size(), 1u);

    // A failed image is reported with its page and object; the others go on.
    const cos::Document mixed =
        pdf_of({{"/Width 20 /Height 20 /Filter /JPXDecode", "x"},
                {"/Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8", "abcd"}},
               {{4, 5}});
    const std::vector<std::uint64_t> first{0};
    // Image 4 fails on its filter, and image 5 after it must still be exported.
    const PageImageExport result = export_page_images(mixed, first, 1);
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_EQ(result.failures[0].object, 4u);
    EXPECT_EQ(result.failures[0].message, "JPEG 2000 images can't be exported yet");
    ASSERT_EQ(result.images.size(), 1u);
    EXPECT_EQ(result.images[0].object, 5u);
}

TEST(ExportImage, JpegKeptOrDecoded) {
    const Bytes rgb_jpeg = testing::jpeg_file({});
    const Bytes cmyk_jpeg = testing::jpeg_file({.components = 4});
    const std::string rgb = text(rgb_jpeg), cmyk = text(cmyk_jpeg);
    // A soft mask of the same 8 by 4 size as the JPEG; its 32 data bytes below are one per pixel.
    const std::string mask = "/Width 8 /Height 4 /ColorSpace /DeviceGray /BitsPerComponent 8";
    struct Case {
        std::vector<ImageObject> objects;
        std::string extension;
    };
    // What decides between keeping and decoding: a soft mask needs an alpha channel, which JPEG
    // lacks, so that case becomes a PNG. The CMYK file is kept when /Decode inverts its four
    // channels and is decoded without it. A missing /Width, or one of 9 with a colour key beside
    // it, still leaves the RGB file as a JPEG.
    const std::vector<Case> cases = {
        {{{"/Width 8 /Height 4 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode",
           rgb}},
         "jpg"},
        {{{"/Width 8 /Height 4 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode "
           "/SMask 5 0 R",
           rgb},
          {mask, std::string(32, '\x80')}},
         "png"},
        {{{"/Width 8 /Height 4 /ColorSpace /DeviceCMYK /BitsPerComponent 8 /Filter /DCTDecode "
           "/Decode [1 0 1 0 1 0 1 0]",
           cmyk}},
         "jpg"},
        {{{"/Width 8 /Height 4 /ColorSpace /DeviceCMYK /BitsPerComponent 8 /Filter /DCTDecode",
           cmyk}},
         "png"},
        {{{"/Height 4 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode", rgb}}, "jpg"},
        {{{"/Width 9 /Height 4 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode /Mask "
           "[0 0 0 0 0 0]",
           rgb}},
         "jpg"},
    };
    for (const Case& c : cases) {
        auto file = exported(c.objects);
        ASSERT_TRUE(file) << c.objects[0].entries << ": " << file.error();
        EXPECT_EQ(file->extension, c.extension) << c.objects[0].entries;
        // A kept JPEG must equal the stream byte for byte; a second encoding would lose quality
        // while still having the right extension.
        if (c.extension == "jpg") {
            EXPECT_EQ(text(*file->bytes), c.objects[0].data);
        }
    }
    // Case 1 is the one with the soft mask. Its samples are all 0x80, so the first pixel's alpha
    // must be exactly that.
    const Picture masked = read_png(*exported(cases[1].objects));
    EXPECT_TRUE(masked.alpha);
    EXPECT_EQ(masked.rgba[3], 0x80);
}

TEST(ExportImage, Refusals) {
    const std::string gray = "/ColorSpace /DeviceGray /BitsPerComponent 8";
    struct Case {
        std::string entries;
        std::string error;
    };
    // Each image gets the four bytes "abcd", enough for 2 by 2 at 8 bits, so 2 by 3 is two bytes
    // short. 20000 by 6000 is 120,000,000 pixels, above the limit of 100,000,000. In the colour
    // space cases, 5 0 R is a stream with /N 2 and 3 0 R is a dictionary without stream data. An
    // /Indexed hival of 256 is one more than an 8-bit index can reach.
    const std::vector<Case> cases = {
        {"/Width 2 /Height 2 /Filter /JPXDecode", "JPEG 2000 images can't be exported yet"},
        {"/Width 2 /Height 2 /Filter [/FlateDecode /JBIG2Decode]",
         "JBIG2 images can't be exported yet"},
        {"/Width 2 /Height 2 /Filter /CCF", "CCITT fax images can't be exported yet"},
        {"/Width 2 /Height 2 /Filter [/AHx /DCT]",
         "JPEG images inside other filters can't be exported yet"},
        {"/Height 2 " + gray, "the image has no size"},
        {"/Width 20000 /Height 6000 " + gray, "20000 \u00d7 6000 is too large to export"},
        {"/Width 2 /Height 2 /BitsPerComponent 12 /ColorSpace /DeviceGray",
         "12 bits per component isn't supported"},
        {"/Width 2 /Height 3 " + gray, "the image data is shorter than its size says"},
        {"/Width 2 /Height 2 /BitsPerComponent 8", "the image has no colour space"},
        {"/Width 2 /Height 2 /BitsPerComponent 8 /ColorSpace /Lab",
         "Lab images can't be exported yet"},
        {"/Width 2 /Height 2 /BitsPerComponent 8 /ColorSpace [/Separation /Spot /DeviceGray 1 0 R]",
         "Separation images can't be exported yet"},
        {"/Width 2 /Height 2 /BitsPerComponent 8 /ColorSpace [/Indexed /DeviceRGB 256 <00>]",
         "an indexed colour space with an invalid hival"},
        {"/Width 2 /Height 2 /BitsPerComponent 8 /ColorSpace [/Indexed [/Indexed /DeviceRGB 1 "
         "<00>] 1 <00>]",
         "nested indexed colour spaces aren't valid"},
        {"/Width 2 /Height 2 /BitsPerComponent 8 /ColorSpace [/Indexed /DeviceRGB 1]",
         "an indexed colour space without a lookup table"},
        {"/Width 2 /Height 2 /BitsPerComponent 8 /ColorSpace [/ICCBased 5 0 R]",
         "an ICC colour space with an unusual number of components"},
        {"/Width 2 /Height 2 /BitsPerComponent 8 /ColorSpace [/ICCBased 3 0 R]",
         "a damaged ICC colour space"},
        {"/Width 2 /Height 2 /BitsPerComponent 8 /ColorSpace [1]", "a damaged colour space"},
    };
    for (const Case& c : cases) {
        // Object 5 is there for the /ICCBased case; the other entries don't refer to it.
        auto file = exported({{c.entries, "abcd"}, {"/N 2", "", false}});
        ASSERT_FALSE(file) << c.entries;
        EXPECT_EQ(file.error(), c.error) << c.entries;
    }
    // Object 4 is a stream here, but without /Subtype /Image. In the next check object 1 is the
    // catalog, which isn't a stream at all, and the message is the same.
    EXPECT_EQ(export_image_xobject(pdf_of({{"/N 2", "", false}}), 4).error(), "not an image");
    EXPECT_EQ(export_image_xobject(pdf_of({{"/N 2", "", false}}), 1).error(), "not an image");
}

TEST(ExportImage, SamplesDecodeArraysAndColourSpaces) {
    struct Case {
        std::string entries;
        // Data with zero bytes is given with an explicit length, because a plain literal would end
        // at the first zero.
        std::string data;
        Bytes first_pixels;  // RGBA of the first two pixels
    };
    // Worked values: 0x40 starts with the bits 0 and 1, and 0x30 at 2 bits starts with 0 and 3,
    // the darkest and the lightest. A depth of 2.0 counts as 2, while 2.5 isn't integral and falls
    // back to 8. /Decode [0 0.5] halves 255 to 127.5, rounded to 128. CMYK 0, 255, 0, 128 gives
    // red 255 - 0 - 128 = 127, green 0 and blue 127. At 16 bits the high byte of each sample is
    // kept, so 0x1234 becomes 0x12.
    const std::vector<Case> cases = {
        // 1-bit grey with an inverting /Decode: 0 white, 1 black.
        {"/Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 1 /Decode [1 0]",
         "\x40",
         {255, 255, 255, 255, 0, 0, 0, 255}},
        {"/Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 2.0",
         "\x30",
         {0, 0, 0, 255, 255, 255, 255, 255}},
        {"/Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 2.5",
         "\x10\x20",
         {16, 16, 16, 255, 32, 32, 32, 255}},
        {"/Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 /Decode [0 0.5]",
         std::string("\xff\x00", 2),
         {128, 128, 128, 255, 0, 0, 0, 255}},
        {"/Width 1 /Height 1 /ColorSpace /DeviceCMYK /BitsPerComponent 8",
         std::string("\x00\xff\x00\x80", 4),
         {127, 0, 127, 255}},
        {"/Width 2 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 16",
         std::string("\x12\x34\x56\x78\x9a\xbc\x01\x02\x03\x04\x05\x06", 12),
         {0x12, 0x56, 0x9a, 255, 1, 3, 5, 255}},
        // Lookup tables shorter than hival asks: black for RGB and grey, white for CMYK.
        {"/Width 2 /Height 1 /ColorSpace [/Indexed /DeviceRGB 3 <0a141e>] /BitsPerComponent 8",
         std::string("\x00\x02", 2),
         {10, 20, 30, 255, 0, 0, 0, 255}},
        {"/Width 2 /Height 1 /ColorSpace [/I /G 3 <ff>] /BitsPerComponent 8",
         std::string("\x00\x01", 2),
         {255, 255, 255, 255, 0, 0, 0, 255}},
        {"/Width 1 /Height 1 /ColorSpace [/Indexed /DeviceCMYK 3 <00>] /BitsPerComponent 8",
         std::string("\x01", 1),
         {255, 255, 255, 255}},
        {"/Width 2 /Height 1 /ColorSpace [/ICCBased 5 0 R] /BitsPerComponent 8",
         std::string("\x00\xff", 2),
         {0, 0, 0, 255, 255, 255, 255, 255}},
        // An image mask: the painted places white, without alpha.
        {"/Width 2 /Height 1 /ImageMask true", "\x40", {255, 255, 255, 255, 0, 0, 0, 255}},
        {"/Width 2 /Height 1 /ImageMask true /Decode [1 0]",
         "\x40",
         {0, 0, 0, 255, 255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        // Object 5 stands in as a one-component ICC profile; its data is empty, so /N alone must
        // be enough to treat the samples as grey.
        const Bytes rgba = rgba_of({{c.entries, c.data}, {"/N 1", "", false}});
        // Stops before the iterator range below could run past the end. One-pixel cases list four
        // bytes and two-pixel cases eight.
        ASSERT_GE(rgba.size(), c.first_pixels.size()) << c.entries;
        EXPECT_EQ(
            Bytes(rgba.begin(), rgba.begin() + static_cast<std::ptrdiff_t>(c.first_pixels.size())),
            c.first_pixels)
            << c.entries;
    }
    // The pixel table can't show this: opaque alpha and no alpha both read back as 255.
    const auto mask_file = exported({{"/Width 2 /Height 1 /ImageMask true", "\x40"}});
    EXPECT_FALSE(read_png(*mask_file).alpha);
}

TEST(ExportImage, MasksMatteAndColourKeys) {
    const std::string gray = "/ColorSpace /DeviceGray /BitsPerComponent 8";
    // A colour key of black on grey; one with the wrong number of bounds is ignored.
    Picture keyed = read_png(
        *exported({{"/Width 2 /Height 1 /Mask [0 0] " + gray, std::string("\x00\x80", 2)}}));
    // Bytes 3 and 7 are the alpha of the first and second pixel. Sample 0 lies within the key's
    // bounds 0 to 0, and 0x80 doesn't.
    EXPECT_EQ(keyed.rgba[3], 0);
    EXPECT_EQ(keyed.rgba[7], 255);
    EXPECT_FALSE(read_png(*exported({{"/Width 2 /Height 1 /Mask [0 0 0 0] " + gray,
                                      std::string("\x00\x80", 2)}}))
                     .alpha);
    // A stencil mask: where it paints (sample 0) is opaque.
    Picture stencil = read_png(*exported({{"/Width 2 /Height 1 /Mask 5 0 R " + gray, "ab"},
                                          {"/Width 2 /Height 1 /ImageMask true", "\x40"}}));
    // The mask byte 0x40 holds the samples 0 and 1, so the first pixel stays visible and the
    // second is cut out.
    EXPECT_EQ(stencil.rgba[3], 255);
    EXPECT_EQ(stencil.rgba[7], 0);
    // A soft mask of half the size is resampled; a short one is ignored.
    Picture half =
        read_png(*exported({{"/Width 4 /Height 2 /SMask 5 0 R " + gray, "abcdefgh"},
                            {"/Width 2 /Height 1 " + gray, std::string("\x00\xff", 2)}}));
    // The mask row 0, 255 stretched to four pixels gives 0, 64, 191, 255: the ends keep their
    // values and the middle ones are blends. The checks ask just for something strictly between at
    // pixel 1, which copying the nearest sample would not give.
    ASSERT_TRUE(half.alpha);
    EXPECT_EQ(half.rgba[3], 0);
    EXPECT_EQ(half.rgba[3 * 4 + 3], 255);
    EXPECT_GT(half.rgba[1 * 4 + 3], 0);
    EXPECT_LT(half.rgba[1 * 4 + 3], 255);
    EXPECT_FALSE(read_png(*exported({{"/Width 4 /Height 2 /SMask 5 0 R " + gray, "abcdefgh"},
                                     {"/Width 4 /Height 2 " + gray, "abc"}}))
                     .alpha);
    // Matte: colours were premultiplied against white.
    Picture matte = read_png(*exported({{"/Width 1 /Height 1 /SMask 5 0 R " + gray, "\xc0"},
                                        {"/Width 1 /Height 1 /Matte [1] " + gray, "\x80"}}));
    // Undoes the blend c' = m + a * (c - m) with m = 255 and a = 128 / 255. The sample 0xc0 is
    // 192, so 255 + (-63 * 255) / 128 = 255 - 125 = 130. The product comes before the division,
    // which truncates towards zero.
    EXPECT_EQ(matte.rgba[0], 255 + (0xc0 - 255) * 255 / 0x80);
}

// What MuPDF extracts of the same images is what we export, pixel for pixel.
TEST(ExportImage, SameAsMutoolExtract) {
    std::string rgb;
    // 30 pixels with no two alike, so a swapped row or column would show. The largest factor, 29 *
    // 8 = 232, keeps each channel within a byte.
    for (int i = 0; i < 6 * 5; ++i)
        rgb += {static_cast<char>(i * 8), static_cast<char>(255 - i * 8), static_cast<char>(i * 3)};
    std::string alpha;
    for (int i = 0; i < 6 * 5; ++i) alpha += static_cast<char>(i * 8);
    const cos::Document document =
        pdf_of({{"/Width 6 /Height 5 /ColorSpace /DeviceRGB /BitsPerComponent 8 /SMask 5 0 R", rgb},
                {"/Width 6 /Height 5 /ColorSpace /DeviceGray /BitsPerComponent 8", alpha}});
    const ImageFile ours = export_image_xobject(document, 4).value();
    // Both programs get the same document: ours was exported from it in memory, mutool reads the
    // saved bytes.
    const Bytes pdf = testing::saved(document);
    cos::testing::TempFile pdf_file(pdf);
    cos::testing::TempFile ours_file(*ours.bytes);
    const std::filesystem::path folder = pdf_file.path().string() + ".extract";
    std::filesystem::create_directories(folder);
    // mutool extract writes into the current directory, hence the cd into a folder of its own.
    auto extract = cos::testing::run_command("cd " + folder.string() + " && mutool extract " +
                                             pdf_file.path().string());
    ASSERT_EQ(extract.exit_code, 0) << extract.output;
    // MuPDF writes the colours and the soft mask as two pictures.
    const std::string ours_path = ours_file.path().string();
    // mutool puts the object number in the file name: 4 is the picture and 5 its soft mask.
    const std::string colour = folder.string() + "/image-0004.png";
    const std::string mask = folder.string() + "/image-0005.png";
    ASSERT_TRUE(std::filesystem::exists(colour)) << extract.output;
    // Our single RGBA file is split to match: alpha is dropped for the colours here and taken out
    // as a grey picture for the mask below. compare with the AE metric prints the number of pixels
    // that differ, and null: throws the difference picture away.
    auto colours_differ = cos::testing::run_command(
        "convert " + ours_path + " -alpha off " + folder.string() +
        "/ours.png && compare -metric AE " + colour + " " + folder.string() + "/ours.png null:");
    auto alpha_differs = cos::testing::run_command(
        "convert " + ours_path + " -alpha extract " + folder.string() +
        "/alpha.png && compare -metric AE " + mask + " " + folder.string() + "/alpha.png null:");
    // The folder can go before the checks because the printed counts are already held in the two
    // results.
    std::filesystem::remove_all(folder);
    EXPECT_EQ(colours_differ.output, "0") << colours_differ.output;
    EXPECT_EQ(alpha_differs.output, "0") << alpha_differs.output;
}

TEST(UnpackSamples, BitsAndShortData) {
    const Bytes data{0b10110001, 0xAB, 0xCD};
    EXPECT_EQ(unpack_samples(data, 8, 1, 1, 1), (Bytes{1, 0, 1, 1, 0, 0, 0, 1}));
    // Two samples fit in a byte, high half first, so three samples take two bytes and the low half
    // of 0xAB is padding.
    EXPECT_EQ(unpack_samples(data, 3, 1, 1, 4), (Bytes{0xB, 0x1, 0xA}));
    // Of the 16-bit sample 0xB1AB the high byte is kept.
    EXPECT_EQ(unpack_samples(data, 1, 1, 1, 16), (Bytes{0xB1}));
    // The top two bits of 0xB1, 0xAB and 0xCD are 10, 10 and 11.
    EXPECT_EQ(unpack_samples(data, 1, 3, 1, 2), (Bytes{2, 2, 3}));  // each row starts on a byte
    // Four rows of one byte need four bytes and there are three: nothing comes back, rather than a
    // partly filled result.
    EXPECT_FALSE(unpack_samples(data, 1, 4, 1, 8));
}

TEST(WritePng, RgbOrRgbaWithTheShorterPlane) {
    const Bytes rgb{1, 2, 3, 4, 5, 6};
    const Picture plain =
        read_png({"png", cos::share_bytes(write_png(2, 1, rgb, std::nullopt).value())});
    EXPECT_FALSE(plain.alpha);
    EXPECT_EQ(plain.rgba, (Bytes{1, 2, 3, 255, 4, 5, 6, 255}));
    const Bytes alpha{9, 8};
    const Picture with_alpha =
        read_png({"png", cos::share_bytes(write_png(2, 1, rgb, alpha).value())});
    EXPECT_EQ(with_alpha.rgba, (Bytes{1, 2, 3, 9, 4, 5, 6, 8}));
    // Three RGB pixels need nine bytes and the plane has six.
    EXPECT_FALSE(write_png(3, 1, rgb, std::nullopt));
    // Six pixels with alphas from 0 to 255. The third is pure blue with alpha 0, and it must come
    // back blue, so colours are stored untouched by alpha even where nothing is visible.
    const Bytes rgba{255, 0, 0, 255, 0, 255, 0, 128, 0, 0,  255, 0,
                     1,   2, 3, 4,   5, 6,   7, 8,   9, 10, 11,  12};
    const Picture straight =
        read_png({"png", cos::share_bytes(write_rgba_png(3, 2, rgba).value())});
    EXPECT_EQ(straight.rgba, rgba);
    EXPECT_EQ(straight.height, 2u);
    // A third row would need 36 bytes against the 24 given; a width of zero is refused too.
    EXPECT_FALSE(write_rgba_png(3, 3, rgba));
    EXPECT_FALSE(write_rgba_png(0, 2, rgba));
}

// The picture decoder gives colours as the file holds them, not multiplied
// by their alpha (MuPDF's own form), so a half-transparent picture made into
// a PDF or put on the clipboard keeps its colours.
TEST(DecodePicture, HalfTransparentColoursComeBackStraight) {
    // Four pixels with alphas 128, 255, 0 and 1.
    const Bytes rgba{200, 100, 50, 128, 10, 20, 30, 255, 90, 80, 70, 0, 255, 255, 255, 1};
    const Bytes png = write_rgba_png(4, 1, rgba).value();
    const render::PictureDecode decoded = render::decode_picture(png, 16, 1 << 24);
    const auto* picture = std::get_if<render::DecodedPicture>(&decoded);
    // get_if gives null when the variant holds another alternative, so a failed decode stops the
    // test before the pointer is used.
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->rgba.size(), rgba.size());
    // Covers the first two pixels. One step of tolerance allows for a trip through multiplied
    // colours: 200 at alpha 128 becomes 100, and back again 199. At alpha 0 no colour survives
    // such a trip, so the remaining two pixels are checked for alpha alone.
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_NEAR(picture->rgba[i], rgba[i], 1) << "sample " << i;
    }
    EXPECT_EQ(picture->rgba[11], 0);  // fully transparent stays transparent
    EXPECT_EQ(picture->rgba[15], 1);
}

}  // namespace
}  // namespace ts::create
