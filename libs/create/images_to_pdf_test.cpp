/*
 * Checks the image to PDF conversion on small image files generated in memory, from page sizes and
 * refusals to titles, shared profiles and peak memory. Most tests go through made_from and then
 * inspect the returned document's objects directly. One test saves the PDF and compares what
 * external command line tools report and draw, and another runs the conversion in a child process
 * to measure its memory.
 */
#include "create/images_to_pdf.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "cos/open.hpp"
#include "create/image_export.hpp"
#include "create/testing/image_files.hpp"
#include "create/testing/pdf_checks.hpp"

namespace ts::create {
namespace {

using testing::Bytes;

// Owns the name and bytes that an ImageInput merely views.
struct File {
    std::string name;
    Bytes bytes;
};

// The inputs point into files, which therefore has to outlive the conversion; a temporary list in
// the caller's expression lives long enough. With the default arguments the images' own resolution
// counts and dpi is ignored.
std::expected<cos::Document, CreateError> made_from(const std::vector<File>& files,
                                                    bool fixed_dpi = false, double dpi = 72) {
    std::vector<ImageInput> inputs;
    for (const File& f : files) inputs.push_back({f.name, f.bytes});
    return create_pdf_from_images(inputs, fixed_dpi, dpi);
}

// Sizes in points, in page order, so an index here is also the page's index.
std::vector<std::pair<double, double>> page_sizes(const cos::Document& document) {
    std::vector<std::pair<double, double>> sizes;
    for (const cos::PageEntry& page : cos::collect_pages(document))
        sizes.push_back(cos::page_display_size(page.dict, document));
    return sizes;
}

// No resolution is given, and the tests expect such a file to count as 72 dpi, so that one pixel
// becomes one point.
Bytes grey_png(std::uint32_t width, std::uint32_t height) {
    return testing::png_file(
        {.width = width, .height = height, .colour_type = PNG_COLOR_TYPE_GRAY, .pixel = {128}});
}

TEST(CreatePdfFromImages, PageSizesFromResolutionAndDpi) {
    auto plain = made_from({{"wide.png", grey_png(1000, 500)}});
    ASSERT_TRUE(plain) << plain.error().display();
    EXPECT_EQ(page_sizes(*plain), (std::vector<std::pair<double, double>>{{1000, 500}}));
    const cos::PageEntry page = cos::collect_pages(*plain)[0];
    EXPECT_EQ(testing::page_content(*plain, page), "q 1000.000 0 0 500.000 0 0 cm /Im0 Do Q\n");
    // Only the start is compared, because the object number that follows Im0 depends on how many
    // objects were written before it.
    EXPECT_EQ(cos::testing::written(*cos::dict_get(page.dict, "Resources")).substr(0, 17),
              "<</XObject <</Im0");

    struct Case {
        std::uint32_t width, height;
        bool fixed;
        double dpi;
        std::pair<double, double> size;
    };
    // At a fixed 300 dpi, 2550 pixels become 2550 * 72 / 300 = 612 points. The rows at 14400 and
    // 30000 pixels stand on and past the longest side allowed, and only the latter is shrunk. 1
    // and 1200 are the ends of the accepted dpi range. The NaN in the last row must do no harm,
    // since fixed_dpi is false there.
    const Case cases[] = {
        {2550, 3300, true, 300, {612, 792}},
        {30000, 1000, false, 0, {14400, 480}},
        {14400, 100, false, 0, {14400, 100}},
        {100, 50, true, 1, {7200, 3600}},
        {1200, 600, true, 1200, {72, 36}},
        {144, 72, false, std::numeric_limits<double>::quiet_NaN(), {144, 72}},
    };
    for (const Case& c : cases) {
        auto made = made_from({{"s.png", grey_png(c.width, c.height)}}, c.fixed, c.dpi);
        ASSERT_TRUE(made) << made.error().display();
        ASSERT_EQ(page_sizes(*made).size(), 1u);
        // A tolerance is needed because a scale such as 14400 / 30000 has no exact binary form.
        EXPECT_NEAR(page_sizes(*made)[0].first, c.size.first, 1e-6) << c.width;
        EXPECT_NEAR(page_sizes(*made)[0].second, c.size.second, 1e-6) << c.width;
    }
}

TEST(CreatePdfFromImages, RefusalsComeBeforeAnythingIsRead) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::string dpi_message = "image DPI must be finite and between 1 and 1200";
    struct Case {
        std::vector<File> files;
        double dpi;
        std::string error;
    };
    // The single byte 1 is no image, so getting the dpi message for it shows that the dpi is
    // checked before any file is read. The empty list with dpi 0 shows that the dpi check also
    // precedes the one for missing images. In the last row a good first file does not save the
    // result: the second file's error is returned, with its name in front.
    const std::vector<Case> cases = {
        {{{"bad", {1}}}, 0.5, dpi_message},
        {{{"bad", {1}}}, 1200.5, dpi_message},
        {{{"bad", {1}}}, inf, dpi_message},
        {{{"bad", {1}}}, std::numeric_limits<double>::quiet_NaN(), dpi_message},
        {{}, 0, dpi_message},
        {{}, 300, "no images"},
        {{{"a.png", grey_png(2, 2)}, {"b.png", {0x89, 'P'}}, {"c.png", grey_png(2, 2)}},
         300,
         "b.png: use a PNG, JPEG, JPEG 2000, TIFF, GIF or BMP image"},
    };
    for (const Case& c : cases) {
        auto made = made_from(c.files, true, c.dpi);
        ASSERT_FALSE(made) << c.dpi;
        EXPECT_EQ(made.error().display(), c.error);
    }
}

TEST(CreatePdfFromImages, TiffPagesThenJpegTitlesAndSharedProfiles) {
    // Three TIFF pages of different widths followed by two JPEGs make five pages, so the widths
    // alone reveal a wrong order.
    const Bytes tiff = testing::tiff_file({{3, 2}, {4, 2}, {5, 2}});
    const Bytes profile = testing::icc_profile("RGB ");
    const Bytes jpeg = testing::jpeg_file({.icc_chunks = {{1, 1, profile}}});
    auto made = made_from({{"scan.page1.tif", tiff}, {"photo.jpg", jpeg}, {"again.jpg", jpeg}});
    ASSERT_TRUE(made) << made.error().display();
    const auto sizes = page_sizes(*made);
    ASSERT_EQ(sizes.size(), 5u);
    EXPECT_EQ(sizes[0].first, 3);
    EXPECT_EQ(sizes[2].first, 5);
    EXPECT_EQ(sizes[3].first, 8);
    const cos::Reference info = *cos::dict_get(made->trailer, "Info")->as_ref();
    EXPECT_EQ(cos::testing::written(
                  *cos::dict_get(testing::dict_of(cos::get_object(*made, info.number)), "Title")),
              "(scan.page1)");
    // Profile streams are recognised by their Alternate key. Both JPEGs embed the same profile, so
    // a count of 2 would mean that the cache was not shared between input files.
    std::size_t profiles = 0;
    for (const auto& [number, entry] : made->changed_objects)
        if (entry.object && entry.object->as_stream() &&
            cos::dict_contains(entry.object->as_stream()->dict, "Alternate"))
            ++profiles;
    EXPECT_EQ(profiles, 1u);

    // A name without a full stop is the title as it stands. In ".png" the last full stop is at
    // position 0, which leaves an empty title.
    for (const auto& [name, title] : {std::pair("photo", "(photo)"), std::pair(".png", "()")}) {
        auto one = made_from({{name, grey_png(2, 2)}});
        const cos::Reference ref = *cos::dict_get(one->trailer, "Info")->as_ref();
        EXPECT_EQ(cos::testing::written(
                      *cos::dict_get(testing::dict_of(cos::get_object(*one, ref.number)), "Title")),
                  title);
    }
}

// The made PDF as independent readers see it: sound, with the image's
// size, colour, depth and resolution, and drawn as the source picture.
TEST(CreatePdfFromImages, IndependentReadersAgree) {
    const std::uint32_t w = 120, h = 80;
    // Each channel follows a different gradient, so a flipped, shifted or channel-swapped picture
    // cannot pass. The largest values are 238, 237 and 198, so none of them wraps around.
    Bytes rgb(std::size_t{w} * h * 3);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            std::uint8_t* p = rgb.data() + (std::size_t{y} * w + x) * 3;
            p[0] = static_cast<std::uint8_t>(x * 2);
            p[1] = static_cast<std::uint8_t>(y * 3);
            p[2] = static_cast<std::uint8_t>((x + y) % 256);
        }
    const Bytes png = write_png(w, h, rgb, std::nullopt).value();
    auto made = made_from({{"scan.png", png}}, true, 144);
    ASSERT_TRUE(made);
    const Bytes pdf = testing::saved(*made);
    EXPECT_QPDF_ACCEPTS(pdf);
    const std::string listed = testing::tool_output("pdfimages -list", pdf);
    std::istringstream lines(listed);
    std::string header, rule, row;
    // pdfimages prints a heading and a rule before the first image's row, so two lines are read
    // and set aside.
    std::getline(lines, header);
    std::getline(lines, rule);
    std::getline(lines, row);
    std::istringstream fields(row);
    std::string page, num, type, width, height, color, comp, bpc, enc, interp, object, id, x_ppi,
        y_ppi;
    fields >> page >> num >> type >> width >> height >> color >> comp >> bpc >> enc >> interp >>
        object >> id >> x_ppi >> y_ppi;
    // The pixel size, colour and depth come from the image itself, while the two 144s follow from
    // the page size that the fixed dpi produced.
    EXPECT_EQ(width + " " + height + " " + color + " " + bpc + " " + x_ppi + " " + y_ppi,
              "120 80 rgb 8 144 144")
        << listed;

    // Drawn at 144 dpi the page is the picture itself, pixel for pixel.
    cos::testing::TempFile pdf_file(pdf);
    cos::testing::TempFile png_file(png);
    const std::string drawn = pdf_file.path().string() + ".drawn.png";
    // The page measures 60 by 40 points, and drawing it at the same 144 dpi gives 120 by 80 pixels
    // again, so no resampling blurs the comparison.
    auto draw = cos::testing::run_command("mutool draw -q -r 144 -o " + drawn + " " +
                                          pdf_file.path().string());
    ASSERT_EQ(draw.exit_code, 0) << draw.output;
    // The AE metric counts differing pixels, and the 1% fuzz lets small rounding differences in
    // colour pass. An output of 0 therefore means that every pixel matched.
    auto compare = cos::testing::run_command("compare -metric AE -fuzz 1% " + drawn + " " +
                                             png_file.path().string() + " null:");
    std::filesystem::remove(drawn);
    EXPECT_EQ(compare.output, "0") << compare.output;
}

TEST(ImportImageXobject, FirstImageAtItsOwnResolution) {
    cos::Document document = cos::new_document();
    // Density unit 1 means dots per inch, so 600 pixels at 300 dpi are 600 * 72 / 300 = 144
    // points.
    auto jpeg = import_image_xobject(
        document, "p.jpg",
        testing::jpeg_file(
            {.width = 600, .height = 300, .density = filters::JpegDensity{1, 300, 300}}));
    ASSERT_TRUE(jpeg) << jpeg.error().display();
    EXPECT_DOUBLE_EQ(jpeg->width, 144);
    EXPECT_DOUBLE_EQ(jpeg->height, 72);
    EXPECT_EQ(jpeg->reference.generation, 0);
    // The two pages differ in size, so a width of 3 proves that the first one was taken.
    auto tiff = import_image_xobject(document, "t.tif", testing::tiff_file({{3, 2}, {9, 9}}));
    ASSERT_TRUE(tiff);
    EXPECT_EQ(cos::dict_get_int(testing::dict_of(cos::get_object(document, tiff->reference.number)),
                                "Width"),
              3);
    // The count is taken after two successful imports, so the refused file must leave it exactly
    // as it is.
    const auto before = document.changed_objects.size();
    // A valid GIF signature with almost nothing behind it is recognised as a GIF and then fails
    // while being read.
    const Bytes damaged{'G', 'I', 'F', '8', '9', 'a', 0};
    auto refused = import_image_xobject(document, "x.gif", damaged);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().display().starts_with("x.gif: ")) << refused.error().display();
    EXPECT_EQ(document.changed_objects.size(), before);
}

// Twenty scans of 24 MB each when decoded: made one at a time, the process
// never holds more than a few of them.
TEST(CreatePdfFromImages, OneDecodedImageAtATime) {
    const std::uint32_t w = 4000, h = 2000;
    const Bytes scan = testing::png_file({.width = w, .height = h, .pixel = {250, 250, 250}});
    std::vector<File> files(20, File{"scan.png", scan});
    int pipe_ends[2];
    // ru_maxrss is a peak that never falls, so a high peak left by an earlier test in this process
    // could hide the growth. The conversion therefore runs in a child, which sends its figure back
    // through the pipe.
    ASSERT_EQ(::pipe(pipe_ends), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipe_ends[0]);
        rusage before{};
        ::getrusage(RUSAGE_SELF, &before);
        auto made = made_from(files);
        rusage after{};
        ::getrusage(RUSAGE_SELF, &after);
        // -1 reports a failed conversion, so that it is not mistaken for low memory use.
        const long grown_kib = made ? after.ru_maxrss - before.ru_maxrss : -1;
        // The child leaves through _exit straight after this, so it neither runs exit handlers nor
        // goes on with the parent's remaining tests.
        [[maybe_unused]] auto written = ::write(pipe_ends[1], &grown_kib, sizeof grown_kib);
        ::_exit(0);
    }
    ::close(pipe_ends[1]);
    long grown_kib = -2;
    // This blocks until the child has written. The parent's own write end is already closed, so a
    // child that dies early gives an end of file and a failed assertion here instead of a hang.
    ASSERT_EQ(::read(pipe_ends[0], &grown_kib, sizeof grown_kib),
              static_cast<ssize_t>(sizeof grown_kib));
    ::close(pipe_ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // 4000 * 2000 * 3 bytes are 23437 KiB, so growth has to stay below 93748 KiB. Holding all
    // twenty images decoded would take about 468750 KiB.
    const long one_image_kib = static_cast<long>(std::size_t{w} * h * 3 / 1024);
    ASSERT_GE(grown_kib, 0);
    EXPECT_LT(grown_kib, 4 * one_image_kib) << "grew " << grown_kib << " KiB";
}

}  // namespace
}  // namespace ts::create
