/*
 * Builds small PDFs in memory, renders them and checks size, pixels, warnings, counters and error
 * texts. A typical test makes a file with PdfBuilder or make_pdf, wraps it with share(), opens it
 * with new_page_renderer and sends it requests; the expected pixels are either written out or come
 * from MupdfReference. Tests in the suites declared with DRAWN_BOTH_WAYS run twice, once drawing
 * directly and once recording first, through the render() helper, while the plain TESTs call
 * run_render_request themselves. PDF points count upwards from the bottom left and result pixels
 * downwards from the top left, so most sample positions are flipped vertically.
 */
#include "render/page_renderer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "render/content_ops.hpp"
#include "render/job_result.hpp"
#include "render/testing/mupdf_reference.hpp"
#include "render/testing/pdf_builder.hpp"
#include "render/testing/random_content.hpp"

namespace ts::render {
namespace {

using fixtures::make_pdf;
using fixtures::MupdfReference;
using fixtures::PdfBuilder;
using fixtures::TestPage;

// Moves the bytes into a shared, constant buffer that several renderers can be given at once. Two
// calls give two distinct buffers even for equal contents, which the silent annotation test
// depends on.
DocumentBytes share(std::vector<std::uint8_t> bytes) {
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
}

// `page` counts from 0 while error texts count from 1: asking for page 5 of a one-page file
// answers "page 6 does not exist".
RenderRequest whole_page(std::uint64_t page, float scale) {
    return {page, 0, WholePage{}, scale, false, false};
}

// Text, paths, strokes, an image, transparency and a clip: the common
// ingredients of real pages.
TestPage mixed_page(const std::string& entries) {
    // The drawing is laid out for an area of about 200 by 100 points; `entries` supplies the
    // boxes, rotation and user unit, so the same marks can be put through different page
    // geometries.
    TestPage page;
    page.entries = entries;
    page.resources =
        "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> "
        "/F2 << /Type /Font /Subtype /Type1 /BaseFont /Times-Bold >> >> "
        "/ExtGState << /Half << /ca 0.5 /CA 0.5 >> >> >>";
    // The inline image is 2 by 2 pixels of three bytes, hence the explicit length of 12: its data
    // holds zero bytes, and a string built from the bare literal would end at the first of them.
    page.content =
        "0.1 0.3 0.9 rg 10 10 80 40 re f "
        "1 0 0 RG 3 w 5 95 m 190 60 l 150 10 120 90 60 70 c S "
        "q /Half gs 0 0.8 0 rg 50 30 100 50 re f Q "
        "BT /F1 18 Tf 0 0 0 rg 20 70 Td (Tessolan page) Tj ET "
        "BT /F2 11 Tf 0.5 0 0.5 rg 1 0 0.3 1 100 20 Tm (Skewed text) Tj ET "
        "q 30 20 m 60 20 l 45 45 l h W n 0.9 0.6 0 rg 0 0 200 100 re f Q "
        "q 40 0 0 30 150 65 cm BI /W 2 /H 2 /CS /RGB /BPC 8 ID " +
        std::string("\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF\xFF\xFF\x00", 12) + " EI Q";
    return page;
}

// `differing` counts pixels, not channels, and `max_difference` is the largest gap found in one
// channel. Two equal pictures leave both at 0.
struct Comparison {
    std::size_t differing = 0;
    int max_difference = 0;
};

// Compares pixel by pixel with MuPDF's own raster. A wrong size is recorded as a test failure here
// and also comes back as "everything differs", so the caller's check fails as well.
Comparison compare(const RenderResult& ours, const fixtures::ReferenceRaster& reference) {
    Comparison c;
    EXPECT_EQ(ours.width, static_cast<std::uint32_t>(reference.width));
    EXPECT_EQ(ours.height, static_cast<std::uint32_t>(reference.height));
    // The loop below indexes the reference by our pixel count, so it may only run when both sizes
    // agree; otherwise it could read past the end of the reference.
    if (ours.width != static_cast<std::uint32_t>(reference.width) ||
        ours.height != static_cast<std::uint32_t>(reference.height))
        return {ours.pixels.size(), 255};
    for (std::size_t i = 0; i < ours.pixels.size(); ++i) {
        const Rgba p = ours.pixels[i];
        const std::uint8_t* q = reference.rgb.data() + i * 3;
        // The reference has three bytes a pixel and no alpha, so our pixel must be opaque to
        // match: an alpha of 250 counts as a difference of 5 even when the colours are equal.
        const int d =
            std::max({std::abs(p.r - q[0]), std::abs(p.g - q[1]), std::abs(p.b - q[2]), 255 - p.a});
        if (d) ++c.differing;
        c.max_difference = std::max(c.max_difference, d);
    }
    return c;
}

// Tells whether our content reader accepts the content; the operations it collects are thrown
// away. PlainContentDrawsAsWithMupdfsInterpreter uses it to be sure that it compares two different
// readers.
bool reads_plainly(const std::string& content) {
    ContentOperations ops;
    return read_content_operations(
        {reinterpret_cast<const std::uint8_t*>(content.data()), content.size()}, ops);
}

// Pixels lie row by row from the top. The index is computed in size_t so that large pictures do
// not overflow 32 bits. at() throws past the last pixel, but an x beyond the width quietly lands
// in a following row, so callers must keep x below r.width.
Rgba pixel(const RenderResult& r, std::uint32_t x, std::uint32_t y) {
    return r.pixels.at(std::size_t{y} * r.width + x);
}

// How a page is drawn: straight into its pixels, or recorded first and
// rasterised once the document is released, as when another thread may be
// waiting for the document.
enum class Drawing { Direct, Recorded };

// Hands a job the document it asks for and says that others may wait for it.
class WaitedForAccess final : public DocumentAccess {
  public:
    // The job interprets on the very document it asked for, so a recorded drawing differs from a
    // direct one only in how it is drawn, not in what it reads.
    RenderDocument* acquire(RenderDocument& requested) override { return &requested; }
    void release() override { ++releases; }
    // This answer is what asks for the recorded way: DocumentTurn passes it on while it holds the
    // document.
    bool others_may_wait() const override { return true; }
    // Counted so that render() can check for exactly one release per job.
    int releases = 0;
};

// The request run as run_render_request runs it, drawn the given way;
// `mupdf_reads` has MuPDF's interpreter read the page content.
RenderResult render(PageRenderer& renderer, const RenderRequest& request, Drawing drawing,
                    bool mupdf_reads = false) {
    // The plain case takes the public entry point, with its counting and its parsing again after a
    // crash. The other combinations call render_page_job directly, so they leave the renderer's
    // statistics and parse count alone.
    if (drawing == Drawing::Direct && !mupdf_reads) return run_render_request(renderer, request);
    const auto start = std::chrono::steady_clock::now();
    WaitedForAccess access;
    WarningList warnings;
    // A copy, so the changes below last for this one drawing and the renderer's own settings stay
    // as they were. It is declared after `access` and `warnings`, which it points to, and is
    // therefore destroyed before them.
    InterpreterSettings settings = renderer.interpreter_settings();
    settings.mupdf_reads_content = mupdf_reads;
    // For a direct drawing read by MuPDF the access stays null, which means that the job has the
    // document to itself and need not record.
    if (drawing == Drawing::Recorded) settings.access = &access;
    settings.on_warning = [&warnings](mupdf::RendererWarning w) { warnings.record(w); };
    // A request that asks for plain colours must lose the reading mode here, because
    // render_page_job takes the reading parameters as a separate argument.
    const std::optional<ReadingParams> reading =
        request.plain_colours() ? std::nullopt : renderer.options().reading_params;
    // Dereferenced without a check: callers must pass a renderer whose bytes could be parsed.
    RenderDocument& document = *renderer.document();
    // A new cache for each call, so a drawing cannot profit from what an earlier one left in it.
    RenderCache cache(document);
    JobOutcome outcome =
        render_page_job(document, document.page_count(), cache, settings, reading, request);
    // The document was handed back before the page was rasterised.
    if (drawing == Drawing::Recorded) {
        // One release, not two: DocumentTurn::release() clears its held flag, so a turn given up
        // early is not released again by the destructor.
        EXPECT_EQ(access.releases, 1);
    }
    return build_render_result(request, std::move(outcome), warnings.take(), start);
}

// Tests that hold for both ways of drawing.
class DrawingTest : public ::testing::TestWithParam<Drawing> {
  protected:
    // Shadows the free function of the same name and fills in the suite's parameter, so test
    // bodies need not mention the way of drawing. The call inside must be qualified, or it would
    // find this member again.
    RenderResult render(PageRenderer& renderer, const RenderRequest& request,
                        bool mupdf_reads = false) {
        return ts::render::render(renderer, request, GetParam(), mupdf_reads);
    }
};

// Also serves as the suffix of the test names, where GoogleTest accepts only letters, digits and
// underscores.
const char* drawing_name(Drawing drawing) {
    return drawing == Drawing::Direct ? "Direct" : "Recorded";
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Drawing; without it a failing parameter would be printed as raw bytes or a number.
void PrintTo(Drawing drawing, std::ostream* out) { *out << drawing_name(drawing); }

// Declares a suite class and instantiates it for both ways of drawing. A test then appears under a
// name such as BothDrawings/PageDrawing.PixelsEqualMupdfsOwnRendering/Recorded, so a failure tells
// which way broke. The closing semicolon comes from the place of use.
#define DRAWN_BOTH_WAYS(Suite)                                                      \
    class Suite : public DrawingTest {};                                            \
    INSTANTIATE_TEST_SUITE_P(                                                       \
        BothDrawings, Suite, ::testing::Values(Drawing::Direct, Drawing::Recorded), \
        [](const auto& info) { return std::string(drawing_name(info.param)); })

// TEST_P derives from the class it names, so the suites must be declared above their tests. The
// reopened namespaces further down still see them, since an unnamed namespace is the same one
// throughout a source file.
DRAWN_BOTH_WAYS(PageDrawing);
DRAWN_BOTH_WAYS(RenderWarnings);
DRAWN_BOTH_WAYS(RenderLayers);
DRAWN_BOTH_WAYS(RenderAnnotations);
DRAWN_BOTH_WAYS(RenderReadingMode);

// Contents of the plain forms that our content reader runs instead of
// MuPDF's interpreter draw exactly as they draw with MuPDF's interpreter
// reading them, turned or not, with default colour spaces of the page or
// not, and (to MuPDF whole) with a transparency group.
TEST_P(PageDrawing, PlainContentDrawsAsWithMupdfsInterpreter) {
    // The same resources with a default RGB space of the page.
    std::string default_rgb = fixtures::kContentResources;
    const std::string gray = "/CS1 /DeviceGray";
    // Puts a /DefaultRGB entry straight behind /CS1, inside the same dictionary. This needs the
    // shared resources to contain that exact text: if find() failed, replace() would throw
    // std::out_of_range.
    default_rgb.replace(
        default_rgb.find(gray), gray.size(),
        gray +
            " /DefaultRGB [/CalRGB << /WhitePoint [0.9505 1 1.089] /Gamma "
            "[1.8 1.8 1.8] >>]");  // Each operator family once for certain, then random contents.
    // These eight contents take seeds 0 to 7, and the 80 random ones take seeds 8 to 87. Adding
    // one here shifts the seeds after it and so changes which page settings the random contents
    // get.
    const std::vector<std::string> fixed = {
        "q /GS3 gs 1 0 0 RG 10 10 m 200 150 l 300 20 l S Q 5 w [6 3] 2 d 0 1 0 RG 20 280 m 380 "
        "200 l S",
        "2 J 1 j 3 M 8 w 0 0 1 RG 40 40 m 200 250 l 360 40 l s 0.5 g 50 60 m 100 200 150 20 "
        "300 150 c 320 10 350 250 v 100 100 380 200 y h f* ",
        "q 50 50 200 150 re 100 100 m 300 280 l 20 280 l h W* n 0.2 0.6 0.9 rg 0 0 400 300 re f Q",
        "/CS0 cs 0.7 0.2 0.1 sc 10 10 100 100 re f /CS1 CS 0.3 SC 4 w 150 20 200 120 re S "
        "/DeviceCMYK cs 0.1 0.8 0.2 0 scn 20 150 80 80 re B",
        "0.8 0 0.8 0.4 k 0.1 0.9 0.2 RG 3 w 50 50 300 200 re b 1 0 0 1 30 20 cm 2 0 0 2 0 0 cm 10 "
        "10 40 40 re b*",
        "BT /F2 24 Tf 20 200 Td 1 Tr 2 w (Stroked) Tj 2 Tr 0 -40 Td (Both) Tj 0 Tr 150 Tz 2 Tc "
        "5 Tw 3 Ts 0 -40 Td [(Kern) -400 (ed) 120 <416263>] TJ 20 TL T* (next) ' 1 2 (quoted) "
        "\" ET",
        "q 100 0 0 80 20 20 cm /Im0 Do Q q 1 0 0 1 200 150 cm /Fm0 Do Q q 2 0 0 2 150 20 cm "
        "/Fm0 Do Q",
        "q BT /F1 40 Tf 7 Tr 30 100 Td (Clip) Tj ET 0 0 1 rg 0 0 400 300 re f Q "
        "q BT /F1 40 Tf 4 Tr 30 200 Td (Fill) Tj ET 1 0 0 rg 0 0 400 300 re f Q",
    };
    fixtures::Lcg rng;
    std::size_t inked = 0;
    for (int seed = 0; seed < 80 + static_cast<int>(fixed.size()); ++seed) {
        const bool is_fixed = seed < static_cast<int>(fixed.size());
        // Foreign contents, such as seeds 11 and 17, are exempt from the check that our reader
        // takes them; they only have to draw the same in the end.
        const bool foreign = !is_fixed && seed % 6 == 5;
        const std::string content = is_fixed ? fixed[static_cast<std::size_t>(seed)]
                                             : fixtures::random_content(rng, foreign);
        // Without this the test could pass for the wrong reason: if our reader refused the
        // content, MuPDF's interpreter might have drawn both pictures.
        if (!foreign) {
            ASSERT_TRUE(reads_plainly(content)) << content;
        }
        // The page settings hang on different remainders of the seed, so they mix. Seed 9, for
        // example, is rotated (9 % 7 is 2), has the default RGB space (9 % 4 is 1) and is drawn at
        // 0.75 (9 % 3 is 0), but has no transparency group (9 % 5 is 4).
        std::string entries = "/MediaBox [0 0 400 300]";
        if (!is_fixed && seed % 5 == 3) entries += " /Group << /S /Transparency /CS /DeviceRGB >>";
        if (seed % 7 == 2) entries += " /Rotate 90";
        const auto bytes = fixtures::content_page(
            content, entries, seed % 4 == 1 ? default_rgb : fixtures::kContentResources);
        PageRenderer renderer = new_page_renderer(share(bytes), {});
        const float scale = seed % 3 == 0 ? 0.75f : 1.5f;
        const RenderResult ours = render(renderer, whole_page(0, scale));
        // Same renderer, page and scale; only the reader of the page content changes, so a
        // difference can be laid to the content reader.
        const RenderResult mupdf = render(renderer, whole_page(0, scale), true);
        ASSERT_FALSE(ours.error) << *ours.error;
        ASSERT_FALSE(mupdf.error) << *mupdf.error;
        ASSERT_EQ(ours.pixels.size(), mupdf.pixels.size());
        // Exact equality with no tolerance, as the two readers are expected to lead to the same
        // drawing calls. The size check above keeps std::equal from running past the second
        // picture.
        ASSERT_TRUE(std::equal(ours.pixels.begin(), ours.pixels.end(), mupdf.pixels.begin()))
            << "seed " << seed << ":\n"
            << content;
        // Adds 1 when some pixel differs from the first one, that is, when the page is not a
        // single flat colour.
        inked += std::count(ours.pixels.begin(), ours.pixels.end(), ours.pixels.front()) !=
                 static_cast<std::ptrdiff_t>(ours.pixels.size());
    }
    // Of the 88 pages, at least 71 must show something; a few random ones may draw nothing
    // visible.
    EXPECT_GT(inked, 70u) << "pages that draw nothing prove little";
}

TEST_P(PageDrawing, PixelsEqualMupdfsOwnRendering) {
    // The boxes cover turns both ways, an origin other than zero, a user unit and a crop. The last
    // crop box measures 180.25 by 94.25 points, so its pixel size has to be rounded just as MuPDF
    // rounds it at each scale.
    const std::vector<TestPage> pages = {
        mixed_page("/MediaBox [0 0 200 100]"),
        mixed_page("/MediaBox [0 0 200 100] /Rotate 90"),
        mixed_page("/MediaBox [0 0 200 100] /Rotate -90 /CropBox [20 10 180 95]"),
        mixed_page("/MediaBox [-50 -20 150 80] /Rotate 180"),
        mixed_page("/MediaBox [0 0 200 100] /UserUnit 2"),
        mixed_page("/MediaBox [0 0 200 100] /CropBox [10.5 5.25 190.75 99.5] /Rotate 270"),
    };
    const auto bytes = make_pdf(pages);
    MupdfReference reference(bytes);
    PageRenderer renderer = new_page_renderer(share(bytes), {});
    // One renderer serves all pages and scales in turn, so state left over from an earlier request
    // would show up as a difference here.
    for (std::uint64_t page = 0; page < pages.size(); ++page) {
        for (float scale : {0.5f, 1.0f, 2.0f, 3.7f}) {
            SCOPED_TRACE(testing::Message() << "page " << page << " scale " << scale);
            const RenderResult ours = render(renderer, whole_page(page, scale));
            ASSERT_FALSE(ours.error) << *ours.error;
            const Comparison c = compare(ours, reference.render(static_cast<int>(page), scale));
            EXPECT_EQ(c.differing, 0u) << "max difference " << c.max_difference;
        }
    }
    // Not a blank page that trivially matches: the blue rectangle is there.
    const RenderResult first = render(renderer, whole_page(0, 1));
    // Pixel (20, 85) is the page point near (20, 15), inside the rectangle that starts at (10, 10)
    // and is 80 by 40. Its colour 0.1 0.3 0.9 becomes 25.5, 76.5 and 229.5, which come out rounded
    // down.
    EXPECT_EQ(pixel(first, 20, 85), (Rgba{25, 76, 229, 255}));
}

// Text blocks too costly for one call are drawn in pieces, so that an
// abandoned page stops inside them; the pieces paint what MuPDF paints in
// one call, translucent, stroked and overlapping glyphs included.
TEST_P(PageDrawing, TextDrawnInPiecesEqualsMupdfsOneCall) {
    const std::string fonts =
        "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> "
        "/ExtGState << /Half << /ca 0.5 /CA 0.5 >> >> >>";
    TestPage lines;  // 1,800 small glyphs in one block
    lines.entries = "/MediaBox [0 0 300 200]";
    lines.resources = fonts;
    // The ' operator moves down by the leading of 6 before it shows its text, so the 30 lines sit
    // at heights 184 down to 10 and all fit on the page of 200 points.
    lines.content = "/Half gs 0.2 0.4 0.8 rg BT /F1 5 Tf 5 190 Td 6 TL\n";
    for (int line = 0; line < 30; ++line)
        lines.content += "(" + std::string(60, static_cast<char>('A' + line % 26)) + ") '\n";
    lines.content += "ET";
    // 60 large glyphs over each other: translucent, and filled and stroked.
    const auto spot = [&](const std::string& paint) {
        TestPage page;
        page.entries = "/MediaBox [0 0 300 200]";
        page.resources = fonts;
        page.content = paint + " BT /F1 150 Tf 20 40 Td\n";
        // Td moves from the start of the current line, not from the end of the text shown, so each
        // W lies only half a point right of the last and a quarter above it. All 60 overlap, and a
        // glyph lost or painted twice would change the translucent colour.
        for (int i = 0; i < 60; ++i) page.content += "(W) Tj 0.5 0.25 Td\n";
        page.content += "ET";
        return page;
    };
    const auto bytes = make_pdf(
        {lines, spot("/Half gs 0.9 0.1 0.1 rg"), spot("0.9 0.1 0.1 rg 0 0 1 RG 4 w 2 Tr")});
    MupdfReference reference(bytes);
    PageRenderer renderer = new_page_renderer(share(bytes), {});
    for (std::uint64_t page = 0; page < 3; ++page) {
        for (float scale : {1.0f, 3.0f}) {
            SCOPED_TRACE(testing::Message() << "page " << page << " scale " << scale);
            const RenderResult ours = render(renderer, whole_page(page, scale));
            ASSERT_FALSE(ours.error) << *ours.error;
            const Comparison c = compare(ours, reference.render(static_cast<int>(page), scale));
            EXPECT_EQ(c.differing, 0u) << "max difference " << c.max_difference;
        }
    }
    // Guards against both pictures being equal because both lack their glyphs: of the 300 by 200
    // pixels, fewer than 54,000 may be white.
    for (std::uint64_t page = 0; page < 3; ++page) {
        const RenderResult drawn = render(renderer, whole_page(page, 1));
        const auto white = std::ranges::count(drawn.pixels, Rgba{255, 255, 255, 255});
        EXPECT_LT(white, static_cast<long>(drawn.pixels.size() * 9 / 10))
            << "page " << page << " has its glyphs";
    }
}

TEST(PageRenderer, RegionsAreCutsOfTheWholePicture) {
    const auto bytes = make_pdf({mixed_page("/MediaBox [0 0 200 100] /Rotate 90")});
    PageRenderer renderer = new_page_renderer(share(bytes), {});
    const RenderResult full = run_render_request(renderer, whole_page(0, 2));
    // The turn makes the page 100 by 200 points, which scale 2 doubles to 200 by 400 pixels.
    ASSERT_EQ(full.width, 200u);
    ASSERT_EQ(full.height, 400u);
    // The region is given in pixels of the scaled and rotated picture, not in points: it starts at
    // column 37 and row 101 and ends before column 97 and row 191, well within the page.
    const RenderRequest cut{0, 0, PageRegion{37, 101, 60, 90}, 2.0f, false, false};
    const RenderResult part = run_render_request(renderer, cut);
    ASSERT_FALSE(part.error);
    ASSERT_EQ(part.width, 60u);
    ASSERT_EQ(part.height, 90u);
    // Anti-aliased edges may round one step apart at another origin.
    int max_difference = 0;
    std::size_t differing = 0;
    for (std::uint32_t y = 0; y < part.height; ++y) {
        for (std::uint32_t x = 0; x < part.width; ++x) {
            // The region's own origin is its top left corner, so the same spot of the full picture
            // lies 37 columns and 101 rows further on.
            const Rgba a = pixel(part, x, y), b = pixel(full, 37 + x, 101 + y);
            const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            differing += d != 0;
            max_difference = std::max(max_difference, d);
        }
    }
    EXPECT_LE(max_difference, 2);
    // The region has 5,400 pixels, so fewer than 108 of them may differ. A cut shifted by even one
    // pixel would break one of the two limits along the edges of the drawing.
    EXPECT_LT(differing, part.pixels.size() / 50);
}

TEST(PageRenderer, PageSizesFollowTheBoxRules) {
    struct Case {
        const char* entries;
        float scale;
        std::uint32_t width, height;
    };
    // A crop box outside the media box and an empty media box both lead to the same fallback size.
    // A rotation of 450 is a full turn and 90 more, so it swaps the sides as 90 does, and box
    // corners may be given in either order.
    const Case cases[] = {
        {"/MediaBox [0 0 200 100] /CropBox [300 300 400 400]", 0.5f, 298, 421},
        {"/MediaBox [0 0 0 0]", 0.5f, 298, 421},
        {"/MediaBox [0 0 100 100] /UserUnit 2", 1, 200, 200},
        {"/MediaBox [0 0 200 100] /Rotate 90", 1, 100, 200},
        {"/MediaBox [0 0 200 100] /Rotate 450", 1, 100, 200},
        {"/MediaBox [200 100 0 0]", 1, 200, 100},
    };
    std::vector<TestPage> pages;
    // Page i is built from cases[i], so the page index can be used to look up the expected size
    // below.
    for (const Case& c : cases) pages.push_back({c.entries, "<< >>", "0 0 1 rg 0 0 50 50 re f"});
    PageRenderer renderer = new_page_renderer(share(make_pdf(pages)), {});
    for (std::uint64_t i = 0; i < pages.size(); ++i) {
        const RenderResult r = run_render_request(renderer, whole_page(i, cases[i].scale));
        ASSERT_FALSE(r.error) << *r.error;
        EXPECT_EQ(r.width, cases[i].width) << cases[i].entries;
        EXPECT_EQ(r.height, cases[i].height) << cases[i].entries;
        EXPECT_EQ(r.pixels.size(), std::size_t{r.width} * r.height);
    }
    // UserUnit 2 is applied once: the 50-point square covers 100 pixels.
    const RenderResult doubled = run_render_request(renderer, whole_page(2, 1));
    // The square then fills columns 0 to 99 and rows 100 to 199 of the 200 by 200 picture. The two
    // samples lie on either side of its top right corner: applied twice, the unit would colour the
    // second as well, and left out, the first would not be blue.
    EXPECT_EQ(pixel(doubled, 99, 101), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(pixel(doubled, 101, 99), (Rgba{255, 255, 255, 255}));
}

}  // namespace
}  // namespace ts::render

namespace ts::render {
namespace {

// Builds a page tree whose /Count is given apart from the number of pages really listed. The
// tree's number is reserved first, because each page names it as its parent before the tree itself
// can be written.
std::vector<std::uint8_t> pages_claiming(int count, int kids) {
    PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    std::string list;
    for (int i = 0; i < kids; ++i) {
        list += std::to_string(pdf.add("<< /Type /Page /Parent " + std::to_string(tree) +
                                       " 0 R /MediaBox [0 0 50 50] >>")) +
                " 0 R ";
    }
    pdf.set(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
    pdf.set(tree, "<< /Type /Pages /Kids [" + list + "] /Count " + std::to_string(count) + " >>");
    return pdf.finish(catalog);
}

// A renderer without a document still answers: the result carries the error and the request it was
// given, with no pixels and no size. The statistics must stay at zero, unlike for a page that does
// not exist, which is counted.
TEST(RunRenderRequest, UnreadableBytesAnswerWithoutCounting) {
    PageRenderer renderer = new_page_renderer(share({'n', 'o', 't'}), {});
    EXPECT_FALSE(renderer.has_document());
    const RenderRequest request = whole_page(0, 1);
    const RenderResult r = run_render_request(renderer, request);
    EXPECT_EQ(r.error, "the document could not be parsed");
    EXPECT_TRUE(r.pixels.empty());
    EXPECT_EQ(r.width, 0u);
    EXPECT_EQ(r.height, 0u);
    EXPECT_FALSE(r.page_text);
    EXPECT_TRUE(r.request == request);
    EXPECT_EQ(renderer.statistics(), RenderStatistics{});
}

TEST(RunRenderRequest, MissingPagesAreErrors) {
    // A file with an empty page tree does parse; it is the request that fails, not the opening.
    PageRenderer empty = new_page_renderer(share(pages_claiming(0, 0)), {});
    ASSERT_TRUE(empty.has_document());
    EXPECT_EQ(run_render_request(empty, whole_page(0, 1)).error, "page 1 does not exist");

    PageRenderer one = new_page_renderer(share(make_pdf({mixed_page("/MediaBox [0 0 9 9]")})), {});
    const RenderResult r = run_render_request(one, whole_page(5, 1));
    EXPECT_EQ(r.error, "page 6 does not exist");
    // A missing page is an ordinary failure and not a crash, so the document is not parsed again.
    EXPECT_EQ(one.parse_count(), 1u);
}

TEST(RunRenderRequest, HugePagesStayWithinTheLimits) {
    // Plain MuPDF asks for petabytes for this page.
    const auto bytes = make_pdf(
        {{"/MediaBox [0 0 2000000000 10] /UserUnit 99999999999", "<< >>", "0 0 10 10 re f"}});
    PageRenderer renderer = new_page_renderer(share(bytes), {});
    const RenderResult r = run_render_request(renderer, whole_page(0, 1));
    ASSERT_FALSE(r.error) << *r.error;
    // The width is held at 8192. The page is 200 million times as wide as it is high, so the
    // height in proportion would be far below one pixel; it comes out as 1, since a picture needs
    // at least one row.
    EXPECT_EQ(r.width, 8192u);
    EXPECT_EQ(r.height, 1u);
}

TEST(RunRenderRequest, APageWhoseParentLoopsInheritsAlongItsTree) {
    // The second page names a /Parent chain that loops instead of the node
    // listing it; it takes its box from the tree that lists it, as the
    // object layer reads it, rather than failing on the loop.
    PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    const int loop = pdf.reserve();
    pdf.set(loop, "<< /Type /Pages /Parent " + std::to_string(loop) + " 0 R >>");
    const int first =
        pdf.add("<< /Type /Page /Parent " + std::to_string(tree) + " 0 R /MediaBox [0 0 50 50] >>");
    // This page has no /MediaBox of its own, so its size shows which ancestors were asked.
    const int second = pdf.add("<< /Type /Page /Parent " + std::to_string(loop) + " 0 R >>");
    pdf.set(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
    // The tree's box of 30 by 40 differs from the first page's own 50 by 50, so an inherited size
    // cannot be mistaken for the other page's.
    pdf.set(tree, "<< /Type /Pages /MediaBox [0 0 30 40] /Kids [" + std::to_string(first) +
                      " 0 R " + std::to_string(second) + " 0 R] /Count 2 >>");
    PageRenderer renderer = new_page_renderer(share(pdf.finish(catalog)), {});
    ASSERT_TRUE(renderer.has_document());
    // The second page is asked for first, so its loop is met before anything else has been drawn
    // from the document.
    const RenderResult second_page = run_render_request(renderer, whole_page(1, 1));
    ASSERT_FALSE(second_page.error) << *second_page.error;
    EXPECT_EQ(second_page.width, 30u);
    EXPECT_EQ(second_page.height, 40u);
    const RenderResult first_page = run_render_request(renderer, whole_page(0, 1));
    ASSERT_FALSE(first_page.error) << *first_page.error;
    EXPECT_EQ(first_page.width, 50u);
    // Still the first parse: the loop must be handled as data and not end in a crash that reopens
    // the document.
    EXPECT_EQ(renderer.parse_count(), 1u);
}

TEST(RunRenderRequest, AWidgetWhoseParentChainLoopsCostsOnlyThatWidget) {
    // Widget 1 names field 2, whose /Parent is widget 1; widget 3 is sound.
    // The page draws, with widget 3 and without widget 1.
    PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    const int looping = pdf.reserve();
    const int field = pdf.reserve();
    const auto ref = [](int number) { return std::to_string(number) + " 0 R"; };
    // A form of 10 by 10 points filled with one colour, as large as the widgets' rectangles, so
    // that it covers them fully.
    const auto box = [&](const char* colour) {
        return pdf.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 10 10]",
                              std::string(colour) + " rg 0 0 10 10 re f");
    };
    pdf.set(looping, "<< /Type /Annot /Subtype /Widget /Rect [0 0 10 10] /Parent " + ref(field) +
                         " /AP << /N " + ref(box("1 0 0")) + " >> >>");
    // Closes the loop: the widget's parent is this field, and the field's parent is the widget.
    pdf.set(field, "<< /FT /Tx /T (loop) /Parent " + ref(looping) + " >>");
    const int sound = pdf.add(
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (sound) /Rect [20 0 30 10] "
        "/AP << /N " +
        ref(box("0 0 1")) + " >> >>");
    const int page =
        pdf.add("<< /Type /Page /Parent " + ref(tree) + " /MediaBox [0 0 40 10] /Annots [" +
                ref(looping) + " " + ref(sound) + "] >>");
    pdf.set(tree, "<< /Type /Pages /Kids [" + ref(page) + "] /Count 1 >>");
    pdf.set(catalog, "<< /Type /Catalog /Pages " + ref(tree) + " /AcroForm << /Fields [" +
                         ref(field) + " " + ref(sound) + "] >> >>");
    PageRenderer renderer = new_page_renderer(share(pdf.finish(catalog)), {});
    ASSERT_TRUE(renderer.has_document());
    const RenderResult result = run_render_request(renderer, whole_page(0, 1));
    ASSERT_FALSE(result.error) << *result.error;
    ASSERT_EQ(result.width, 40u);
    // Reads row 5, the middle of a page 40 pixels wide and 10 high; column 5 falls on the looping
    // widget and column 25 on the sound one.
    const auto pixel = [&](std::uint32_t x) { return result.pixels.at(5 * 40 + x); };
    EXPECT_EQ(pixel(25).b, 255);
    EXPECT_EQ(pixel(25).r, 0);
    // The looping widget's appearance is red, so red alone would not show that it is missing;
    // green at 255 as well rules the red box out.
    EXPECT_EQ(pixel(5).r, 255);
    EXPECT_EQ(pixel(5).g, 255);
}

TEST(RunRenderRequest, CountsRequestsByKind) {
    PageRenderer renderer =
        new_page_renderer(share(make_pdf({mixed_page("/MediaBox [0 0 9 9]")})), {});
    RenderRequest text = whole_page(0, 1);
    text.want_text = true;
    RenderRequest region{0, 0, PageRegion{0, 0, 4, 4}, 1, false, false};
    RenderRequest region_text = region;
    region_text.want_text = true;
    for (const RenderRequest& r : {whole_page(0, 1), text, region, region_text, whole_page(3, 1)})
        run_render_request(renderer, r);
    // In order: 3 raster requests, 5 in all, 2 for regions and 2 for text. The region asked for as
    // text counts both as a region and as text, the missing page 3 counts as a raster request, and
    // text requests count even though this renderer has no text reader.
    EXPECT_EQ(renderer.statistics(), (RenderStatistics{3, 5, 2, 2}));
}

// Stands in for text extraction: one run naming the page, or a crash.
JobOutcome one_run_text(RenderDocument&, const InterpreterSettings&, const RenderRequest& request,
                        DocumentTurn&) {
    // Page index 1 plays the crash and puts "page 2" in its message. The second member sets
    // `crashed`, which asks for the document to be parsed again.
    if (request.page == 1) return JobFailure{"text extraction crashed on page 2: boom", true};
    auto text = PageText::from_sequences({TextRun{std::to_string(request.page), {}, {}, {1, 0}}},
                                         {0}, {false});
    // Text results carry no pixels and a size of 0 by 0; the test below checks that they reach the
    // caller in that form.
    return JobSuccess{{}, 0, 0, std::make_shared<const PageText>(std::move(*text))};
}

TEST(RunRenderRequest, TextRequestsGoToTheTextReader) {
    const auto bytes = share(pages_claiming(2, 2));
    RenderRequest text = whole_page(0, 1);
    text.want_text = true;

    // Without a reader the request is refused with its own error, and the document itself is fine.
    PageRenderer without = new_page_renderer(bytes, {});
    EXPECT_EQ(run_render_request(without, text).error, "text extraction is not available");

    PageRenderer renderer = new_page_renderer(bytes, {}, one_run_text);
    const RenderResult r = run_render_request(renderer, text);
    EXPECT_FALSE(r.error);
    ASSERT_TRUE(r.page_text);
    ASSERT_EQ(r.page_text->size(), 1u);
    EXPECT_EQ(r.page_text->runs()[0].text, "0");
    EXPECT_TRUE(r.pixels.empty());
    EXPECT_EQ(r.width, 0u);
    EXPECT_EQ(r.height, 0u);

    // A crash of the reader parses the document again, as a raster crash does.
    text.page = 1;
    EXPECT_EQ(run_render_request(renderer, text).error, "text extraction crashed on page 2: boom");
    // The count starts at 1 for the first parse; the crash flag of the failure adds the second.
    EXPECT_EQ(renderer.parse_count(), 2u);
}

TEST(RunRenderRequest, PasswordsUnlockEncryptedFiles) {
    const auto plain = make_pdf({{"/MediaBox [0 0 20 20]", "<< >>", "1 0 0 rg 0 0 20 20 re f"}});
    // Either of the two passwords must open the file, so the loop below goes through both.
    const auto locked = share(MupdfReference(plain).encrypted("user pw", "owner pw"));
    for (const char* password : {"user pw", "owner pw"}) {
        RenderOptions options;
        options.password = std::make_shared<const std::string>(password);
        PageRenderer renderer = new_page_renderer(locked, options);
        const RenderResult r = run_render_request(renderer, whole_page(0, 1));
        ASSERT_FALSE(r.error) << password;
        EXPECT_EQ(pixel(r, 10, 10), (Rgba{255, 0, 0, 255}));
    }
    RenderOptions wrong;
    wrong.password = std::make_shared<const std::string>("guess");
    // A wrong password does not throw: the renderer is made without a document, just as for
    // unreadable bytes, and so it is with no password at all.
    EXPECT_FALSE(new_page_renderer(locked, wrong).has_document());
    EXPECT_FALSE(new_page_renderer(locked, {}).has_document());
}

// Covers the kinds of thrown value that carry a message: a standard exception, a std::string and a
// plain C string. The literal is thrown as a const char pointer, because make_exception_ptr takes
// its argument by value.
TEST(PanicMessage, TakesTheMessageOfWhatWasThrown) {
    EXPECT_EQ(panic_message(std::make_exception_ptr(std::runtime_error("boom"))), "boom");
    EXPECT_EQ(panic_message(std::make_exception_ptr(std::string("owned"))), "owned");
    EXPECT_EQ(panic_message(std::make_exception_ptr("static")), "static");
    EXPECT_EQ(panic_message(std::make_exception_ptr(42)), "unknown panic");
}

}  // namespace
}  // namespace ts::render

namespace ts::render {
namespace {

// A reference to an object of generation 0.
std::string ref(int number) { return std::to_string(number) + " 0 R"; }

// One page over the builder's objects.
std::vector<std::uint8_t> one_page(PdfBuilder& pdf, const std::string& entries,
                                   const std::string& resources, const std::string& content,
                                   const std::string& catalog_entries = "") {
    // The page's own objects are added after the caller's, so those keep the lowest numbers. The
    // layer test relies on it when it names its two groups as 1 0 R and 2 0 R.
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    const int contents = pdf.add_stream("", content);
    const int page = pdf.add("<< /Type /Page /Parent " + ref(tree) + " " + entries +
                             " /Resources " + resources + " /Contents " + ref(contents) + " >>");
    pdf.set(tree, "<< /Type /Pages /Kids [" + ref(page) + "] /Count 1 >>");
    pdf.set(catalog, "<< /Type /Catalog /Pages " + ref(tree) + " " + catalog_entries + " >>");
    return pdf.finish(catalog);
}

// An image of 4 by 4 RGB pixels at 8 bits, which needs 48 bytes once decoded. `filter` is the
// whole filter entry, or empty for raw data.
int image(PdfBuilder& pdf, const std::string& filter, const std::string& data) {
    return pdf.add_stream(
        "/Type /XObject /Subtype /Image /Width 4 /Height 4 /ColorSpace "
        "/DeviceRGB /BitsPerComponent 8 " +
            filter,
        data);
}

TEST_P(RenderWarnings, UndecodableImagesAreReportedOnce) {
    PdfBuilder pdf;
    // The data is not valid deflate, so the image object loads but its pixels cannot be decoded.
    // When changing such strings, keep a character that is not a hex digit behind \x9c: a hex
    // escape takes in every hex digit that follows it.
    const int broken1 = image(pdf, "/Filter /FlateDecode", "x\x9cgarbage!!");
    const int broken2 = image(pdf, "/Filter /FlateDecode", "x\x9cmore garbage");
    const auto bytes = one_page(
        pdf, "/MediaBox [0 0 100 100]",
        "<< /XObject << /A " + ref(broken1) + " /B " + ref(broken2) + " >> >>",
        "q 40 0 0 40 0 0 cm /A Do Q q 40 0 0 40 50 50 cm /B Do Q 0 0 1 rg 80 0 20 20 re f");
    PageRenderer renderer = new_page_renderer(share(bytes), {});
    const RenderResult r = render(renderer, whole_page(0, 1));
    ASSERT_FALSE(r.error) << *r.error;
    // Two images fail, yet one warning comes back, since a kind of warning is listed once per
    // request.
    EXPECT_EQ(r.warnings, std::vector<RenderWarning>{RenderWarning::ImageNotDecoded});
    // The blue square is drawn after both broken images, so it shows that the rest of the page
    // content still ran.
    EXPECT_EQ(pixel(r, 90, 90), (Rgba{0, 0, 255, 255}));
    // Warnings belong to their request.
    RenderRequest region{0, 0, PageRegion{0, 60, 10, 10}, 1, false, false};
    // Rows 60 to 69 and columns 0 to 9 lie inside the first image alone. The second request
    // reports one warning of its own, neither none nor one added to those of the request before.
    EXPECT_EQ(render(renderer, region).warnings.size(), 1u);
}

TEST_P(RenderWarnings, AnImageThatCannotLoadLeavesTheRestOfThePage) {
    PdfBuilder pdf;
    const int jpx =
        image(pdf, "/Filter /JPXDecode", std::string("\x00\x00\x00\x0cjP  not a real jpx", 24));
    const auto bytes =
        one_page(pdf, "/MediaBox [0 0 100 100]", "<< /XObject << /J " + ref(jpx) + " >> >>",
                 "q 40 0 0 40 0 0 cm /J Do Q 0 0 1 rg 80 0 20 20 re f");
    PageRenderer renderer = new_page_renderer(share(bytes), {});
    // Every drawing finds the image again and says so, at any zoom.
    for (float scale : {1.0f, 1.0f, 2.0f}) {
        const RenderResult r = render(renderer, whole_page(0, scale));
        ASSERT_FALSE(r.error) << *r.error;
        EXPECT_EQ(r.warnings, std::vector<RenderWarning>{RenderWarning::ImageNotDecoded});
        EXPECT_EQ(pixel(r, static_cast<std::uint32_t>(90 * scale),
                        static_cast<std::uint32_t>(90 * scale)),
                  (Rgba{0, 0, 255, 255}));
        // A spot in the middle of the image's place: it stays paper white and is not filled with
        // some substitute.
        EXPECT_EQ(pixel(r, static_cast<std::uint32_t>(20 * scale),
                        static_cast<std::uint32_t>(80 * scale)),
                  (Rgba{255, 255, 255, 255}));
    }
}

TEST_P(RenderWarnings, GoodImagesGiveNone) {
    PdfBuilder pdf;
    // 48 bytes are exactly 4 times 4 pixels of three channels, each 0x40, which is the 64 expected
    // in every colour channel below.
    const int good = image(pdf, "", std::string(48, '\x40'));
    const auto bytes =
        one_page(pdf, "/MediaBox [0 0 100 100]", "<< /XObject << /G " + ref(good) + " >> >>",
                 "q 100 0 0 100 0 0 cm /G Do Q");
    PageRenderer renderer = new_page_renderer(share(bytes), {});
    const RenderResult r = render(renderer, whole_page(0, 1));
    EXPECT_TRUE(r.warnings.empty());
    EXPECT_EQ(pixel(r, 50, 50), (Rgba{64, 64, 64, 255}));
}

struct LayeredPage {
    std::vector<std::uint8_t> bytes;
    // The object number of the group named Marks, which options must give to address it.
    int group = 0;
};

// One page with two optional content groups, each marking a square of 20 points: Marks is blue on
// the left, Other is red on the right. `default_config` goes into the /D dictionary, which sets
// what is visible when the options say nothing.
LayeredPage layered_page(const std::string& default_config) {
    PdfBuilder pdf;
    const int group = pdf.add("<< /Type /OCG /Name (Marks) >>");
    const int other = pdf.add("<< /Type /OCG /Name (Other) >>");
    auto bytes =
        one_page(pdf, "/MediaBox [0 0 40 20]",
                 "<< /Properties << /L " + ref(group) + " /M " + ref(other) + " >> >>",
                 "/OC /L BDC 0 0 1 rg 0 0 20 20 re f EMC /OC /M BDC 1 0 0 rg 20 0 20 20 re f EMC",
                 "/OCProperties << /OCGs [" + ref(other) + " " + ref(group) + "] /D << " +
                     default_config + " >> >>");
    return {std::move(bytes), group};
}

TEST_P(RenderLayers, OptionsOverrideTheDefaultVisibility) {
    const Rgba blue{0, 0, 255, 255}, red{255, 0, 0, 255}, white{255, 255, 255, 255};
    // The named group (object 1) is drawn on the left, the other one
    // (object 2) on the right.
    struct Case {
        const char* config;
        std::optional<bool> visible;
        Rgba left;
        Rgba right;
    };
    // For example, with /BaseState /OFF both groups start hidden; switching the named one on gives
    // blue on the left and leaves the right white. An unset `visible` passes no layer list at all,
    // so the document's own default decides.
    const Case cases[] = {
        {"", std::nullopt, blue, red},
        {"", false, white, red},
        {"/BaseState /OFF", std::nullopt, white, white},
        {"/BaseState /OFF", true, blue, white},
        {"/OFF [1 0 R]", std::nullopt, white, red},
        {"/OFF [1 0 R]", true, blue, red},
        {"/OFF [2 0 R]", false, white, white},
    };
    for (const Case& c : cases) {
        const LayeredPage page = layered_page(c.config);
        RenderOptions options;
        if (c.visible) {
            // The entry for object 999 names nothing in the file and must have no effect. The list
            // is in order of object number, as InterpreterSettings requires.
            options.layers =
                std::make_shared<const std::vector<LayerState>>(std::vector<LayerState>{
                    {static_cast<std::uint32_t>(page.group), 0, *c.visible}, {999, 0, false}});
        }
        PageRenderer renderer = new_page_renderer(share(page.bytes), options);
        const RenderResult r = render(renderer, whole_page(0, 1));
        ASSERT_FALSE(r.error);
        EXPECT_EQ(pixel(r, 10, 10), c.left) << c.config;
        // The group not named keeps the document's default.
        EXPECT_EQ(pixel(r, 30, 10), c.right) << c.config;
    }
}

}  // namespace
}  // namespace ts::render

namespace ts::render {
namespace {

// A form of one flat colour. Its box of 10 by 10 is stretched to the annotation's rectangle, so a
// sample anywhere well inside the annotation shows the colour.
int appearance(PdfBuilder& pdf, const std::string& rgb, const std::string& extra = "") {
    return pdf.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 10 10] " + extra,
                          rgb + " rg 0 0 10 10 re f");
}

// The rectangle is 20 points square, with its left edge at x and its lower edge at the bottom of
// the page. `rest` holds the remaining entries, such as flags and appearances.
std::string annotation(const std::string& subtype, int x, const std::string& rest) {
    return "<< /Type /Annot /Subtype /" + subtype + " /Rect [" + std::to_string(x) + " 0 " +
           std::to_string(x + 20) + " 20] " + rest + " >>";
}

// Annotations side by side, 20 points apart; returns the file.
std::vector<std::uint8_t> annotated_page() {
    PdfBuilder pdf;
    const int red = appearance(pdf, "1 0 0");
    const int green = appearance(pdf, "0 1 0");
    const int grey = appearance(pdf, "0.5 0.5 0.5");
    const int blue = appearance(pdf, "0 0 1");
    // Position i covers x from 20 i to 20 i + 20. Position 3 has the Hidden flag (2), position 4
    // the NoView flag (32) and position 8 the Print flag (4), which does not matter on screen.
    // Position 5 has colours but no appearance, and position 7 is in a state for which it has no
    // appearance, so neither draws anything.
    const std::vector<std::string> annots = {
        annotation("Square", 0, "/AP << /N " + ref(red) + " >>"),
        annotation(
            "Widget", 20,
            "/FT /Btn /AP << /N << /On " + ref(green) + " /Off " + ref(grey) + " >> >> /AS /On"),
        annotation("Link", 40, "/AP << /N " + ref(blue) + " >>"),
        annotation("Square", 60, "/F 2 /AP << /N " + ref(red) + " >>"),
        annotation("Square", 80, "/F 32 /AP << /N " + ref(red) + " >>"),
        annotation("Square", 100, "/C [1 0 0] /IC [1 0 0]"),
        annotation("Text", 120, "/AP << /N " + ref(red) + " >>"),
        annotation("Widget", 140, "/FT /Btn /AP << /N << /On " + ref(green) + " >> >> /AS /Off"),
        annotation("Square", 160, "/F 4 /AP << /N " + ref(red) + " >>"),
    };
    std::string list;
    // The order of this list is the order of /Annots, and so gives the positions that the silent
    // annotation test refers to.
    for (const std::string& a : annots) list += ref(pdf.add(a)) + " ";
    return one_page(pdf, "/MediaBox [0 0 180 20] /Annots [" + list + "]", "<< >>", "");
}

TEST_P(RenderAnnotations, NormalAppearancesWithFlagsAndCommentsSwitch) {
    const Rgba white{255, 255, 255, 255}, red{255, 0, 0, 255}, green{0, 255, 0, 255},
        blue{0, 0, 255, 255};
    // Position 1 is green and not grey, because /AS picks the appearance named On.
    const Rgba shown[] = {red, green, blue, white, white, white, red, white, red};
    // With comments hidden, only the Widget and the Link remain, at positions 1 and 2.
    const Rgba without_comments[] = {white, green, blue, white, white, white, white, white, white};
    for (bool hide : {false, true}) {
        RenderOptions options;
        options.hide_comments = hide;
        PageRenderer renderer = new_page_renderer(share(annotated_page()), options);
        const RenderResult r = render(renderer, whole_page(0, 1));
        ASSERT_FALSE(r.error) << *r.error;
        // Samples the middle of each annotation: 10, 30, 50 and so on, at half the height of the
        // page.
        for (std::uint32_t i = 0; i < 9; ++i)
            EXPECT_EQ(pixel(r, 20 * i + 10, 10), hide ? without_comments[i] : shown[i])
                << "annotation " << i << (hide ? " without comments" : "");
    }
}

// The positions said to draw nothing are not read, only in the bytes they
// were listed for (here positions that would draw, to see them left out).
TEST_P(RenderAnnotations, SilentPositionsAreSkippedOnlyInTheirOwnBytes) {
    const Rgba white{255, 255, 255, 255}, red{255, 0, 0, 255}, green{0, 255, 0, 255},
        blue{0, 0, 255, 255};
    const auto listed = share(annotated_page());
    auto silent = std::make_shared<SilentAnnotations>();
    silent->bytes = listed;
    // For the only page, positions 0, 2 and 6, which would otherwise show red, blue and red.
    silent->positions = {{0, 2, 6}};
    RenderOptions options;
    options.silent_annotations = silent;
    // The second file is built by the same function but held in another buffer. It must draw
    // everything, as the list applies to the buffer it was made for and not to one that merely
    // looks alike.
    const struct {
        DocumentBytes bytes;
        std::vector<Rgba> expected;
    } cases[] = {
        {listed, {white, green, white, white, white, white, white, white, red}},
        {share(annotated_page()), {red, green, blue, white, white, white, red, white, red}},
    };
    for (const auto& c : cases) {
        PageRenderer renderer = new_page_renderer(c.bytes, options);
        const RenderResult r = render(renderer, whole_page(0, 1));
        ASSERT_FALSE(r.error) << *r.error;
        for (std::uint32_t i = 0; i < 9; ++i)
            EXPECT_EQ(pixel(r, 20 * i + 10, 10), c.expected[i])
                << "annotation " << i << (c.bytes == listed ? " in the listed bytes" : "");
    }
}

TEST_P(RenderAnnotations, AWidgetWhoseFieldChainLoopsLeavesThePageDrawn) {
    // MuPDF refuses to load a page holding a widget that is its own parent.
    PdfBuilder pdf;
    const int red = appearance(pdf, "1 0 0");
    const int green = appearance(pdf, "0 1 0");
    const int widget = pdf.reserve();
    pdf.set(widget, annotation("Widget", 0,
                               "/FT /Btn /T (w) /Parent " + ref(widget) + " /AP << /N " +
                                   ref(green) + " >>"));
    const int square = pdf.add(annotation("Square", 20, "/AP << /N " + ref(red) + " >>"));
    const auto bytes =
        one_page(pdf, "/MediaBox [0 0 180 20] /Annots [" + ref(widget) + " " + ref(square) + "]",
                 "<< >>", "0 0 1 rg 100 0 50 20 re f");
    PageRenderer renderer = new_page_renderer(share(bytes), {});
    // The second round uses the same renderer, to show that skipping the widget leaves the
    // document fit for another drawing and that the warning is given again.
    for (int round = 0; round < 2; ++round) {
        const RenderResult r = render(renderer, whole_page(0, 1));
        ASSERT_FALSE(r.error) << *r.error;
        EXPECT_EQ(pixel(r, 120, 10), (Rgba{0, 0, 255, 255})) << "the page content";
        EXPECT_EQ(pixel(r, 30, 10), (Rgba{255, 0, 0, 255})) << "the other annotation";
        EXPECT_EQ(pixel(r, 10, 10), (Rgba{255, 255, 255, 255})) << "the widget";
        EXPECT_EQ(r.warnings, std::vector<RenderWarning>{RenderWarning::AnnotationNotDrawn});
    }
}

TEST_P(RenderAnnotations, PlacementMatchesMupdf) {
    PdfBuilder pdf;
    // An appearance with its own matrix and an offset box, on a rotated,
    // cropped page: MuPDF places it the same way.
    const int form =
        pdf.add_stream("/Type /XObject /Subtype /Form /BBox [5 5 25 15] /Matrix [0 1 -1 0 0 0]",
                       "0.2 0.6 0.2 rg 5 5 20 10 re f 1 0 0 RG 2 w 5 5 m 25 15 l S");
    // The form's matrix maps (x, y) to (-y, x), so its box of 20 by 10 becomes 10 wide and 20
    // high, from (-15, 5) to (-5, 25). To fill this rectangle of 60 by 30 it is stretched 6 times
    // across and 1.5 times upwards. Uneven factors make a wrong order of turning and stretching
    // visible.
    const int square = pdf.add("<< /Type /Annot /Subtype /Square /Rect [30 40 90 70] /AP << /N " +
                               ref(form) + " >> >>");
    const auto bytes = one_page(
        pdf,
        "/MediaBox [0 0 200 100] /CropBox [10 10 190 95] /Rotate 90 /Annots [" + ref(square) + "]",
        "<< >>", "0 0 1 rg 20 20 50 50 re f");
    PageRenderer renderer = new_page_renderer(share(bytes), {});
    MupdfReference reference(bytes);
    for (float scale : {1.0f, 2.5f}) {
        const RenderResult r = render(renderer, whole_page(0, scale));
        ASSERT_FALSE(r.error);
        const Comparison c = compare(r, reference.render(0, scale));
        EXPECT_EQ(c.differing, 0u) << "scale " << scale << " max difference " << c.max_difference;
    }
}

TEST_P(RenderAnnotations, AStampWithAnUndecodableMaskLeavesTheRestOfThePage) {
    PdfBuilder pdf;
    // The broken mask is used twice, by the page content and inside the stamp, so both paths meet
    // the failure in one drawing.
    const int mask = pdf.add_stream(
        "/Type /XObject /Subtype /Image /Width 8 /Height 8 /ImageMask true /BitsPerComponent 1 "
        "/Filter /FlateDecode",
        "x\x9cnot a deflate stream at all");
    const int stamp = pdf.add_stream(
        "/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << /XObject << /M " +
            ref(mask) + " >> >>",
        "1 0 0 rg q 10 0 0 10 0 0 cm /M Do Q");
    const int green = appearance(pdf, "0 1 0");
    const std::string annots =
        ref(pdf.add(annotation("Stamp", 0, "/AP << /N " + ref(stamp) + " >>"))) + " " +
        ref(pdf.add(annotation("Square", 20, "/AP << /N " + ref(green) + " >>")));
    const auto bytes = one_page(pdf, "/MediaBox [0 0 100 100] /Annots [" + annots + "]",
                                "<< /XObject << /M " + ref(mask) + " >> >>",
                                "0 0 0 rg q 40 0 0 40 0 50 cm /M Do Q 0 0 1 rg 80 0 20 20 re f");
    PageRenderer renderer = new_page_renderer(share(bytes), {});
    const RenderResult r = render(renderer, whole_page(0, 1));
    ASSERT_FALSE(r.error) << *r.error;
    EXPECT_EQ(pixel(r, 90, 90), (Rgba{0, 0, 255, 255})) << "content after the mask";
    // Pixel (30, 90) is page point (30, 10), in the middle of the green square that follows the
    // stamp in /Annots. It shows that a failure inside one appearance does not end the drawing of
    // annotations.
    EXPECT_EQ(pixel(r, 30, 90), (Rgba{0, 255, 0, 255})) << "the annotation after the stamp";
    // Both failures are of the same kind, so one entry is left.
    EXPECT_EQ(r.warnings, std::vector<RenderWarning>{RenderWarning::ImageNotDecoded});
}

// A stamp whose appearance is a transparency group, a highlight drawn with
// a blend mode, and an ink comment stroked and filled with a shading: each
// appearance needs the page's default colour spaces to be drawn at all.
std::vector<std::uint8_t> blended_annotations_page() {
    PdfBuilder pdf;
    // An isolated group at 0.6 opacity with a second box over the first: drawn without the group's
    // own surface and blending, its colours would not match the reference.
    const int stamp = pdf.add_stream(
        "/Type /XObject /Subtype /Form /BBox [0 0 40 30] "
        "/Group << /S /Transparency /CS /DeviceRGB /I true /K false >> "
        "/Resources << /ExtGState << /H << /ca 0.6 >> >> >>",
        "/H gs 0.8 0.1 0.1 rg 0 0 40 30 re f 0 0 1 rg 10 10 20 10 re f");
    // Multiply needs something beneath it to matter: the page writes "marked" at (62, 45), inside
    // this annotation's rectangle, so the text must stay dark under the yellow.
    const int highlight = pdf.add_stream(
        "/Type /XObject /Subtype /Form /BBox [0 0 60 20] "
        "/Resources << /ExtGState << /M << /BM /Multiply /ca 1 >> >> >>",
        "/M gs 1 1 0 rg 0 0 60 20 re f");
    // The shading runs from red on the left to blue on the right, clipped to 5 to 45 of the 50
    // points. The middle of the annotation is page point (155, 45), the spot which the test
    // samples as pixel (155, 55) at scale 1.
    const int ink = pdf.add_stream(
        "/Type /XObject /Subtype /Form /BBox [0 0 50 50] "
        "/Resources << /Shading << /S << /ShadingType 2 /ColorSpace /DeviceRGB "
        "/Coords [0 0 50 0] /Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] "
        "/C1 [0 0 1] /N 1 >> /Extend [true true] >> >> >>",
        "q 5 5 40 40 re W n /S sh Q");
    const int a = pdf.add("<< /Type /Annot /Subtype /Stamp /Rect [10 10 50 40] /AP << /N " +
                          ref(stamp) + " >> >>");
    const int b = pdf.add("<< /Type /Annot /Subtype /Highlight /Rect [60 40 120 60] /AP << /N " +
                          ref(highlight) + " >> >>");
    const int c = pdf.add("<< /Type /Annot /Subtype /Ink /Rect [130 20 180 70] /AP << /N " +
                          ref(ink) + " >> >>");
    return one_page(
        pdf, "/MediaBox [0 0 200 100] /Annots [" + ref(a) + " " + ref(b) + " " + ref(c) + "]",
        "<< /Font << /F << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>",
        "BT /F 14 Tf 62 45 Td (marked) Tj ET");
}

TEST_P(RenderAnnotations, GroupsBlendModesAndShadingsMatchMupdf) {
    const auto bytes = blended_annotations_page();
    PageRenderer renderer = new_page_renderer(share(bytes), {});
    MupdfReference reference(bytes);
    for (float scale : {1.0f, 2.0f}) {
        const RenderResult r = render(renderer, whole_page(0, scale));
        ASSERT_FALSE(r.error) << *r.error;
        // An appearance that could not be drawn would be reported here, before the pixels are
        // compared.
        EXPECT_TRUE(r.warnings.empty());
        // Blended edges may round one level apart from MuPDF's direct
        // drawing; a missing appearance differs by far more.
        const Comparison c = compare(r, reference.render(0, scale));
        EXPECT_LE(c.max_difference, 1) << "scale " << scale << ", " << c.differing << " differ";
        // The ink's shading really is drawn: neither white nor missing.
        EXPECT_NE(pixel(r, static_cast<std::uint32_t>(155 * scale),
                        static_cast<std::uint32_t>(55 * scale)),
                  (Rgba{255, 255, 255, 255}));
    }
}

// Black text, a black Type 3 glyph, a black line, a red box, a photo-like
// image and a yellow comment.
std::vector<std::uint8_t> reading_page() {
    PdfBuilder pdf;
    // The d1 operator declares a glyph that is shape only and takes its colour from the text
    // state, so it should be recoloured as text is, even though it is built from a filled path.
    const int glyph = pdf.add_stream("", "1000 0 0 0 1000 1000 d1 0 0 1000 1000 re f");
    const int type3 = pdf.add(
        "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 "
        "0] /CharProcs << /box " +
        ref(glyph) +
        " >> /Encoding << /Differences [97 /box] >> "
        "/FirstChar 97 /LastChar 97 /Widths [1000] /Resources << >> >>");
    // A single pixel, drawn 20 by 20 points large, so any sample inside gives its exact bytes.
    const int photo = pdf.add_stream(
        "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceRGB "
        "/BitsPerComponent 8",
        std::string("\x20\x90\x40", 3));
    const int yellow = appearance(pdf, "1 1 0");
    const int note = pdf.add("<< /Type /Annot /Subtype /Square /Rect [150 0 170 20] /AP << /N " +
                             ref(yellow) + " >> >>");
    // The marks are kept apart from each other so that reading_pixels can take one clean sample of
    // each.
    return one_page(pdf, "/MediaBox [0 0 200 100] /Annots [" + ref(note) + "]",
                    "<< /Font << /F << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> /G " +
                        ref(type3) +
                        " >> "
                        "/XObject << /P " +
                        ref(photo) + " >> >>",
                    "BT /F 100 Tf 10 10 Td (I) Tj ET BT /G 20 Tf 170 60 Td (a) Tj ET "
                    "0 0 0 RG 6 w 50 90 m 140 90 l S "
                    "1 0 0 rg 50 10 30 30 re f "
                    "q 20 0 0 20 100 10 cm /P Do Q");
}

struct ReadingPixels {
    Rgba background, text, type3, line, box, photo, comment;
};

// Samples must stay in the order of the members of ReadingPixels. The page is 100 points high, so
// the row is 100 minus the height: the red box spans heights 10 to 40 and is read at its middle,
// 25, which is row 75.
ReadingPixels reading_pixels(const RenderResult& r) {
    return {pixel(r, 190, 50), pixel(r, 24, 55),  pixel(r, 180, 30), pixel(r, 95, 10),
            pixel(r, 65, 75),  pixel(r, 110, 80), pixel(r, 160, 90)};
}

TEST_P(RenderReadingMode, PatternCellsAreRecolouredLikeOtherLineArt) {
    PdfBuilder pdf;
    // A coloured tiling pattern: the cell brings its own black instead of taking the colour of the
    // fill, so recolouring has to reach the drawing inside the cell.
    const int cell = pdf.add_stream(
        "/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 "
        "/Resources << >>",
        "0 0 0 rg 0 0 10 10 re f");
    const auto bytes =
        one_page(pdf, "/MediaBox [0 0 100 100]", "<< /Pattern << /P " + ref(cell) + " >> >>",
                 "/Pattern cs /P scn 0 0 50 100 re f 0 g 50 0 50 100 re f");
    RenderOptions options;
    options.reading_params = ReadingParams{{255, 255, 255}, {0, 0, 0}, false, true};
    PageRenderer renderer = new_page_renderer(share(bytes), options);
    const RenderResult r = render(renderer, whole_page(0, 1));
    ASSERT_FALSE(r.error) << *r.error;
    EXPECT_EQ(pixel(r, 75, 50), (Rgba{255, 255, 255, 255})) << "plain black line art";
    // Compared with the plain half and not with a fixed colour, since the point is that both
    // halves are treated alike.
    EXPECT_EQ(pixel(r, 25, 50), pixel(r, 75, 50)) << "the same inside pattern cells";
}

TEST_P(RenderReadingMode, RecoloursTextAndLineArtOnly) {
    // The grey is what pure red becomes by brightness, 54 of 255. Black on white gives it as (54,
    // 54, 54), white on black gives 255 - 54 = 201 in each channel, and green on black gives (0,
    // 201, 0).
    const Rgba white{255, 255, 255, 255}, black{0, 0, 0, 255}, red{255, 0, 0, 255},
        photo{0x20, 0x90, 0x40, 255}, yellow{255, 255, 0, 255}, grey{54, 54, 54, 255};
    const ReadingParams white_on_black{{255, 255, 255}, {0, 0, 0}, false, true};
    // With line art left out, the Type 3 glyph keeps its black although the Helvetica letter turns
    // white.
    ReadingParams no_line_art = white_on_black;
    no_line_art.line_art = false;
    // In this mode black marks change but coloured ones do not: the line turns white while the box
    // stays red.
    ReadingParams only_black = white_on_black;
    only_black.only_black = true;
    const ReadingParams black_on_white{{0, 0, 0}, {255, 255, 255}, false, true};
    const ReadingParams green_on_black{{0, 255, 0}, {0, 0, 0}, false, true};

    struct Case {
        const char* name;
        std::optional<ReadingParams> params;
        std::uint64_t tag;
        ReadingPixels expected;
    };
    // The photo and the yellow comment are the same in each case, because reading mode must leave
    // images and annotations alone. The last case sets the plain colours bit together with other
    // tag bits, and the page then looks as it does without reading mode.
    const Case cases[] = {
        {"own colours", std::nullopt, 0, {white, black, black, black, red, photo, yellow}},
        {"white on black",
         white_on_black,
         0,
         {black, white, white, white, {201, 201, 201, 255}, photo, yellow}},
        {"without line art", no_line_art, 0, {black, white, black, black, red, photo, yellow}},
        {"only black", only_black, 0, {black, white, white, white, red, photo, yellow}},
        {"black on white", black_on_white, 0, {white, black, black, black, grey, photo, yellow}},
        {"green on black",
         green_on_black,
         0,
         {black,
          {0, 255, 0, 255},
          {0, 255, 0, 255},
          {0, 255, 0, 255},
          {0, 201, 0, 255},
          photo,
          yellow}},
        {"plain colours bit",
         white_on_black,
         kPlainColoursTag | 7,
         {white, black, black, black, red, photo, yellow}},
    };
    const auto bytes = share(reading_page());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderOptions options;
        options.reading_params = c.params;
        PageRenderer renderer = new_page_renderer(bytes, options);
        RenderRequest request = whole_page(0, 1);
        // The tag belongs to the request and the reading parameters to the renderer, so one
        // renderer can serve both recoloured and plain pictures.
        request.tag = c.tag;
        const RenderResult r = render(renderer, request);
        ASSERT_FALSE(r.error) << *r.error;
        const ReadingPixels got = reading_pixels(r);
        EXPECT_EQ(got.background, c.expected.background);
        EXPECT_EQ(got.text, c.expected.text);
        EXPECT_EQ(got.type3, c.expected.type3);
        EXPECT_EQ(got.line, c.expected.line);
        EXPECT_EQ(got.box, c.expected.box);
        EXPECT_EQ(got.photo, c.expected.photo);
        EXPECT_EQ(got.comment, c.expected.comment);
    }
}

}  // namespace
}  // namespace ts::render

namespace ts::render {
namespace {

// Opens the same bytes in four threads at once and compares with a picture drawn beforehand by one
// thread alone. State shared between renderers by mistake would show as a difference, or to a
// thread checker as a race.
TEST(PageRenderer, RenderersOnSeveralThreadsAgree) {
    const auto bytes = share(make_pdf({mixed_page("/MediaBox [0 0 200 100] /Rotate 90")}));
    PageRenderer single = new_page_renderer(bytes, {});
    const RasterPixels expected = run_render_request(single, whole_page(0, 1.5f)).pixels;
    // Sized before the threads start: each thread writes through a reference to its own element,
    // which growing the vector would invalidate.
    std::vector<RasterPixels> results(4);
    {
        // A jthread joins when it is destroyed, so the end of this block waits for all four
        // threads before the results are read.
        std::vector<std::jthread> threads;
        for (auto& out : results) {
            threads.emplace_back([&bytes, &out] {
                // Each thread makes its own renderer, as one may be used by only one thread at a
                // time; only the constant bytes are shared. Each round overwrites the last, so the
                // picture compared is that of the fifth.
                PageRenderer renderer = new_page_renderer(bytes, {});
                for (int i = 0; i < 5; ++i)
                    out = run_render_request(renderer, whole_page(0, 1.5f)).pixels;
            });
        }
    }
    for (const auto& pixels : results) EXPECT_TRUE(pixels == expected);
}

}  // namespace
}  // namespace ts::render
