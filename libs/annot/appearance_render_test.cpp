// Every kind of appearance drawn by MuPDF as page content, without the
// clipping to its box that a viewer adds: MuPDF reads it without a warning,
// and it paints something, inside the annotation's rectangle only.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "annot/appearance.hpp"
#include "annot/testing/appearance_checks.hpp"
#include "annot/testing/mupdf_page.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "cos/writer.hpp"

namespace ts::annot {
namespace {

using testing::parsed_dict;
using testing::stream_content;

// Used both as the /Rect of every case and as the area where ink is expected. On the 300 by 300
// page this leaves 50 free at the left and right and 60 above and below, where stray ink shows.
// Equal margins above and below keep the limits the same whether y counts from the top or the
// bottom.
constexpr double kX0 = 50, kY0 = 60, kX1 = 250, kY1 = 240;

// The fallback serves an absent entry, such as /Matrix on a drawing that isn't turned. An entry
// that is present must be an array of numbers, as nothing is checked before the dereference.
std::vector<double> numbers_of(const cos::Object* array, std::vector<double> fallback) {
    if (!array) return fallback;
    std::vector<double> out;
    for (const cos::Object& v : *array->as_array()) out.push_back(*v.as_number());
    return out;
}

// A page whose content draws the appearance mapped onto the rectangle the
// way a viewer maps it: /Matrix first, then the turned box onto /Rect.
std::string render_page_with(const cos::Stream& appearance) {
    const std::vector<double> box = numbers_of(cos::dict_get(appearance.dict, "BBox"), {});
    const std::vector<double> m =
        numbers_of(cos::dict_get(appearance.dict, "Matrix"), {1, 0, 0, 1, 0, 0});
    // A matrix may turn the box, so all four corners are mapped and the extremes taken; two
    // opposite corners would not be enough for every matrix.
    double lo_x = INFINITY, lo_y = INFINITY, hi_x = -INFINITY, hi_y = -INFINITY;
    for (double x : {box[0], box[2]}) {
        for (double y : {box[1], box[3]}) {
            const double tx = m[0] * x + m[2] * y + m[4], ty = m[1] * x + m[3] * y + m[5];
            lo_x = std::min(lo_x, tx), hi_x = std::max(hi_x, tx);
            lo_y = std::min(lo_y, ty), hi_y = std::max(hi_y, ty);
        }
    }
    // Both extents must be non-zero. A mapped box from x 0 to 100 gives a scale of 2 and an offset
    // of 50, which puts its right edge at 250.
    const double sx = (kX1 - kX0) / (hi_x - lo_x), sy = (kY1 - kY0) / (hi_y - lo_y);
    // Each cm applies before those already in force, so the matrix written last acts on the
    // drawing's coordinates first and the fit to the rectangle follows.
    const std::string content =
        fmt::format("q {} 0 0 {} {} {} cm {} {} {} {} {} {} cm\n", sx, sy, kX0 - lo_x * sx,
                    kY0 - lo_y * sy, m[0], m[1], m[2], m[3], m[4], m[5]) +
        stream_content(appearance) + "\nQ\n";
    // The drawing is pasted in as page content, so the names it uses, such as /GS0, must resolve
    // in the page's own /Resources.
    cos::Bytes resources;
    EXPECT_TRUE(cos::write_dictionary(*cos::dict_get(appearance.dict, "Resources")->as_dict(),
                                      resources));
    cos::testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3, fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources {} "
                              "/Contents 4 0 R >>",
                              std::string(resources.begin(), resources.end())));
    pdf.stream(4, "", content);
    // Object 5 is the image that the /TSPicture case refers to; on the other pages it is simply
    // unused. The explicit length keeps the string from ending at its leading zero byte.
    pdf.stream(5, "/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceGray "
                  "/BitsPerComponent 8",
               std::string("\x00\x80", 2));
    pdf.startxref(pdf.table(pdf.all_objects(), "/Size 6 /Root 1 0 R"));
    return pdf.str();
}

TEST(AppearanceRendering, EveryKindPaintsInsideItsRectangleOnly) {
    const std::string rect = fmt::format("/Rect [{} {} {} {}]", kX0, kY0, kX1, kY1);
    const std::string quads = "/QuadPoints [60 230 240 230 60 70 240 70]";
    // For the kinds drawn from points, every point lies within the rectangle. geometry_bounds
    // therefore leaves /Rect as the box, and the mapping doesn't shrink a drawing that strays
    // outside to make it fit.
    const std::string kinds[] = {
        "/Subtype /Square /C [1 0 0] /BS << /W 4 /S /D /D [6 2] >> /CA 0.5",
        "/Subtype /Circle /C [0 0 1] /IC [0 1 0]",
        "/Subtype /Polygon /C [1 0 0] /IC [1 1 0] /Vertices [80 90 220 90 220 210 80 210] "
        "/BE << /S /C /I 1 >>",
        "/Subtype /PolyLine /C [1 0 0] /Vertices [70 80 230 80 150 220] /LE [/ClosedArrow /Circle]",
        "/Subtype /Line /C [0 0 1] /L [70 150 230 150] /LE [/Diamond /Slash] /Measure << >> "
        "/TSMeasureValue (12.5 mm)",
        "/Subtype /Line /C [0 0 1] /L [70 150 230 150] /LE [/Square /RClosedArrow]",
        "/Subtype /Line /C [0 0 1] /L [70 150 230 150] /LE [/ROpenArrow /Butt]",
        "/Subtype /Ink /C [0 0 0] /BS << /W 3 >> /InkList [[70 80 120 200 180 90 230 220] [100 100]]",
        "/Subtype /Highlight /C [1 1 0] " + quads,
        "/Subtype /Underline /C [0 0 1] " + quads,
        "/Subtype /StrikeOut /C [1 0 0] " + quads,
        "/Subtype /Squiggly /C [0 0.5 0] " + quads,
        "/Subtype /Caret /C [0 0 1]",
        "/Subtype /Redact " + quads,
        "/Subtype /FreeText /C [0.9 0.9 1] /BS << /W 2 >> /DA (0 0 1 rg /Helv 14 Tf) /Q 1 "
        "/Contents (A text box of several words, wrapped\\nand a second paragraph \\200 \\(x\\))",
        "/Subtype /FreeText /CL [60 70 100 100 120 100] /RD [60 40 0 0] /LE /ClosedArrow "
        "/Contents (Callout)",
        "/Subtype /FreeText /TSTextRotate 90 /Border [0 0 1] /Contents (Turned text)",
        "/Subtype /Text /Name /Comment",
        "/Subtype /Text /C [0 0 1]",
        "/Subtype /FileAttachment /Name /Paperclip",
        "/Subtype /FileAttachment /Name /Tag",
        "/Subtype /FileAttachment",
        "/Subtype /Stamp /Name /Approved /TSStamp true",
        "/Subtype /Stamp /Name /TSWitness /TSStamp true /CA 0.6",
        "/Subtype /Stamp /Name /TSDynReceived /TSStamp true /TSByLine (By Ann, 12:30) "
        "/TSStampRotate 90",
        "/Subtype /Stamp /Name /TSCross",
        "/Subtype /Stamp /Name /TSLine",
        "/Subtype /Stamp /Name /TSDot /C [0 0 1]",
        "/Subtype /Stamp /TSOutline [[0.1 0.1 0.9 0.1 0.5 0.9] [0.2 0.2 0.3 0.3 0.2 0.4]]",
        "/Subtype /Stamp /TSPicture 5 0 R /TSPictureImage true /TSPictureRotate 270",
    };
    for (const std::string& kind : kinds) {
        const auto appearance = build_appearance(parsed_dict("<< " + kind + " " + rect + " >>"));
        // Stops the test here, because the stream is dereferenced next.
        ASSERT_TRUE(appearance) << kind;
        const testing::RenderedPage page =
            testing::render_first_page(render_page_with(*appearance));
        ASSERT_FALSE(page.failed) << kind;
        // The message is evaluated only when the check fails, and then the list has a front.
        EXPECT_TRUE(page.warnings.empty()) << kind << ": " << page.warnings.front();
        std::size_t inside = 0;
        std::size_t outside = 0;
        for (int y = 0; y < page.height; ++y) {
            for (int x = 0; x < page.width; ++x) {
                if (!page.inked(x, y)) continue;
                // Pixel indices are compared directly with page units. The slack admits columns 48
                // to 250 and rows 58 to 240, so edge pixels that are only partly covered don't
                // count as outside.
                const bool in = x >= kX0 - 2 && x < kX1 + 1 && y >= kY0 - 2 && y < kY1 + 1;
                ++(in ? inside : outside);
            }
        }
        // At least 21 pixels are required, so a few specks don't pass as a drawing.
        EXPECT_GT(inside, 20u) << kind;
        // No tolerance in the count: with no clip in the page content, a single stray pixel is
        // enough to fail the kind.
        EXPECT_EQ(outside, 0u) << kind;
    }
}

}  // namespace
}  // namespace ts::annot
