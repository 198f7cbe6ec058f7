/*
 * Tests the camera feature from coordinate mapping up to whole edits of an open document. The
 * first tests call the mapping and scale functions on hand-made page records. Two fixtures then
 * open a one-page PDF holding a photograph of a sheet with known corners, one drawn by a test
 * helper and one warped by external tools. Their tests detect the corners, enhance the page, and
 * undo, which must bring the photograph back before the next cleanup mode is tried. Corners are
 * compared in the page's user space, with y pointing up, while the photographs are described in
 * pixels with y pointing down.
 */
#include "engine/camera.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "create/image_export.hpp"
#include "edit/page_images.hpp"
#include "engine/derived_documents.hpp"
#include "engine/edit_history.hpp"
#include "engine/save_session.hpp"
#include "engine/testing/camera_photo.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "print/testing/print_oracle.hpp"

namespace ts::engine {
namespace {

// The box holds left, bottom, right, top. A quarter turn swaps the displayed width and height, so
// size is the page as seen on screen while box stays unrotated.
inspect::SummaryPage page_record(inspect::Rect box, std::uint16_t rotation) {
    inspect::SummaryPage page;
    page.box = box;
    const float w = box[2] - box[0], h = box[3] - box[1];
    page.size = rotation % 180 == 0 ? std::array{w, h} : std::array{h, w};
    page.rotation = rotation;
    return page;
}

TEST(CameraMapping, PageAndRasterPointsMapBackOntoThemselves) {
    // The second box has a negative left edge and a raised bottom edge, so a mapping that forgets
    // the box's origin fails on it.
    const inspect::Rect boxes[] = {{0, 0, 612, 792}, {-20, 35, 400, 300}};
    const geom::Point points[] = {{0, 0}, {123.5, 456.25}, {611, 10}};
    for (const inspect::Rect& box : boxes) {
        for (const std::uint16_t rotation : {0, 90, 180, 270}) {
            const inspect::SummaryPage page = page_record(box, rotation);
            for (const std::uint32_t raster_width : {300u, 1200u}) {
                for (const geom::Point p : points) {
                    // The points are written for a 612 × 792 page and scaled into the current box.
                    // For the second box, x = 123.5 becomes -20 + 123.5 × 420 / 612, about 64.75.
                    const geom::Point in_page = {box[0] + p.x * (box[2] - box[0]) / 612,
                                                 box[1] + p.y * (box[3] - box[1]) / 792};
                    const geom::Point pixel = camera_page_to_raster(in_page, page, raster_width);
                    const geom::Point back = camera_raster_to_page(pixel, page, raster_width);
                    EXPECT_NEAR(back.x, in_page.x, 1e-3) << rotation << " " << raster_width;
                    EXPECT_NEAR(back.y, in_page.y, 1e-3) << rotation << " " << raster_width;
                }
            }
        }
    }
}

// The round trip above would also pass if both directions shared the same wrong rotation; fixed
// expected points rule that out. Pages turn clockwise, so at 90 degrees the bottom left corner (0,
// 0) of the unrotated page is shown at the top left.
TEST(CameraMapping, TheTopLeftOnScreenFollowsTheRotation) {
    const inspect::Rect box{0, 0, 200, 100};
    const struct {
        std::uint16_t rotation;
        geom::Point page_point;
    } cases[] = {{0, {0, 100}}, {90, {0, 0}}, {180, {200, 0}}, {270, {200, 100}}};
    for (const auto& c : cases) {
        const geom::Point p = camera_raster_to_page({0, 0}, page_record(box, c.rotation), 400);
        EXPECT_NEAR(p.x, c.page_point.x, 1e-4) << c.rotation;
        EXPECT_NEAR(p.y, c.page_point.y, 1e-4) << c.rotation;
    }
}

// Scales are pixels per point, so 1 means 72 dpi and 600 / 72 = 8.33 is the upper limit. The huge
// page has 6e6 square points, and sqrt(4e7 / 6e6) = 2.58 is the largest scale that stays within 40
// megapixels. A4 at 600 dpi needs about 35 megapixels and so meets only the dpi limit.
TEST(CameraRenderScale, KeepsThePicturesDetailBetween72And600DpiUnder40Megapixels) {
    const inspect::SummaryPage a4 = page_record({0, 0, 595, 842}, 0);
    const inspect::SummaryPage huge = page_record({0, 0, 2000, 3000}, 0);
    const struct {
        std::string name;
        float native;
        const inspect::SummaryPage* page;
        float scale;
    } cases[] = {
        {"300 dpi without pictures", 4.1666665f, &a4, 4.1666665f},
        {"150 dpi photograph", 150 / 72.0f, &a4, 150 / 72.0f},
        {"1200 dpi photograph capped at 600", 1200 / 72.0f, &a4, 8.333333f},
        {"below 72 dpi raised", 0.5f, &a4, 1.0f},
        {"40 megapixel cap", 600 / 72.0f, &huge, 2.5819889f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(camera_render_scale(c.native, *c.page), c.scale, 1e-5) << c.name;
}

// A photograph of a sheet as a page of its own, 150 pixels per inch.
class CameraPages : public ::testing::Test {
  protected:
    static constexpr std::uint32_t kWidth = 900, kHeight = 1200;
    // Corners in pixels of the photograph, clockwise from the top left. No two sides are parallel,
    // so the sheet needs a real perspective correction and not just a crop or a rotation.
    const geom::PageCorners sheet{{{140, 120}, {780, 170}, {740, 1080}, {110, 1020}}};

    // A fatal failure here makes the test framework skip the test body, so the tests can rely on
    // id naming an open document.
    void SetUp() override {
        const testing::SheetPhoto photo = testing::sheet_photo(kWidth, kHeight, sheet);
        const cos::Bytes png = create::write_png(kWidth, kHeight, photo.rgb, std::nullopt).value();
        const create::ImageInput input{"photo.png", png};
        const auto pdf = create_source_document(engine, std::span(&input, 1), true, 150);
        ASSERT_TRUE(pdf) << pdf.error().message();
        id = testing::open_in(engine, *pdf);
    }
    // The sheet's corners in user space of the unrotated page.
    geom::PageCorners sheet_in_page() const {
        geom::PageCorners c;
        // At 150 pixels per inch a pixel is 0.48 points, and y is flipped because user space
        // starts at the bottom. The corner (140, 120) becomes (67.2, 518.4).
        const double k = 72.0 / 150.0;
        for (std::size_t i = 0; i < 4; ++i) c[i] = {sheet[i].x * k, (kHeight - sheet[i].y) * k};
        return c;
    }
    // Looks the session up anew at each call, so the list reflects the document after the latest
    // edit or undo.
    std::vector<edit::ImagePlacement> images() {
        return edit::find_page_images(*find_session(engine, id)->document, 0).value();
    }

    Engine engine;
    DocumentId id = 0;
};

TEST_F(CameraPages, CornersAreFoundAtEveryRotationWithinOnePercent) {
    const geom::PageCorners want = sheet_in_page();
    // The diagonal is 1500 pixels or 720 points, so one percent allows 7.2 points, which is 15
    // pixels of the photograph.
    const double diagonal = std::hypot(kWidth, kHeight) * 72.0 / 150.0;
    // The turns add up across the loop: the page is tried at 0, 90, 180 and 270 degrees. The
    // expected corners stay the same, because rotation changes how the page is shown and not its
    // user space.
    for (const std::int64_t turn : {0, 90, 90, 90}) {
        if (turn) {
            ASSERT_TRUE(apply_to_document(engine, id, edits::RotatePages{{0}, turn}));
        }
        const auto found = detect_camera_corners(engine, id, 0);
        ASSERT_TRUE(found) << "rotated by "
                           << find_session(engine, id)->structure.inspected.pages[0].rotation;
        // Found in screen order; the same four points of the page whatever the turn.
        for (const geom::Point w : want) {
            // Matches by distance and not by index, since the order of the found corners changes
            // with the rotation.
            double nearest = 1e9;
            for (const geom::Point f : *found)
                nearest = std::min(nearest, std::hypot(f.x - w.x, f.y - w.y));
            EXPECT_LE(nearest, 0.01 * diagonal) << "rotation step " << turn;
        }
    }
    // Page indices start at 0 and the document has one page, so index 1 is already past the end.
    // Both calls must return an error.
    EXPECT_FALSE(detect_camera_corners(engine, id, 1));
    EXPECT_FALSE(detect_camera_corners(engine, id + 100, 0));
}

TEST_F(CameraPages, EnhancingSwapsThePageForOnePictureAndUndoRestoresIt) {
    // Pairs each cleanup mode with the encoding its picture must have. Black and white is stored
    // losslessly but still as 8-bit grey, so the bit depth checked below is the same for all three
    // modes.
    const struct {
        CleanupMode mode;
        std::string filter;
        std::string colours;
    } cases[] = {
        {CleanupMode::BlackAndWhite, "FlateDecode", "DeviceGray"},
        {CleanupMode::Greyscale, "DCTDecode", "DeviceGray"},
        {CleanupMode::Colour, "DCTDecode", "DeviceRGB"},
    };
    const cos::SharedBytes before = find_session(engine, id)->render_source;
    for (const auto& c : cases) {
        ASSERT_TRUE(enhance_camera_page(engine, id, 0, sheet_in_page(), c.mode, 60));
        const Session& session = *find_session(engine, id);
        // The edit must be the newest entry on the undo stack, since that is the one undo_edit
        // takes back at the end of this pass.
        EXPECT_EQ(session.undo.back().label.text, "Enhance camera image");
        const auto placed = images();
        ASSERT_EQ(placed.size(), 1u);
        // The straightened sheet at the photograph's scale: about 640 × 910 pixels.
        EXPECT_NEAR(placed[0].width, 660, 40);
        // The longer sides of the sheet are hypot(640, 50) = 642 and hypot(40, 910) = 911 pixels.
        // Both lie inside the tolerances, while the photograph's own 900 × 1200 lies outside them.
        EXPECT_NEAR(placed[0].height, 930, 40);
        ASSERT_TRUE(placed[0].object);
        const auto image = cos::resolve_dict(*session.document, cos::Object(*placed[0].object));
        ASSERT_TRUE(image);
        EXPECT_EQ(create::filter_names(*image), std::vector<std::string>{c.filter});
        // The fallback values match no expected value, so a missing entry fails the check like a
        // wrong one.
        EXPECT_EQ(cos::dict_get_name(*image, "ColorSpace").value_or(""), c.colours);
        EXPECT_EQ(cos::dict_get_int(*image, "BitsPerComponent").value_or(0), 8);
        // Undoing inside the loop gives the next mode the photograph again; otherwise its corners
        // would be applied to a page that is already straightened.
        ASSERT_TRUE(undo_edit(engine, id));
        EXPECT_EQ(images()[0].width, kWidth) << "the photograph is back";
    }
}

TEST_F(CameraPages, FailuresChangeNothing) {
    // All four points lie on y = x, so they enclose no area and no perspective mapping exists for
    // them.
    const geom::PageCorners line{{{10, 10}, {20, 20}, {30, 30}, {40, 40}}};
    // The page index counts from 0 while the message counts from 1, which is why index 1 is
    // reported as page 2.
    const struct {
        std::string name;
        DocumentId document;
        std::uint64_t page;
        geom::PageCorners corners;
        std::string message;
    } cases[] = {
        {"past the last page", id, 1, sheet_in_page(), "there is no page 2"},
        {"unknown document", id + 100, 0, sheet_in_page(), "no such document"},
        {"corners in a line", id, 0, line,
         "the four corners must enclose an area (a convex quadrilateral)"},
    };
    for (const auto& c : cases) {
        const auto enhanced =
            enhance_camera_page(engine, c.document, c.page, c.corners, CleanupMode::Colour, 50);
        ASSERT_FALSE(enhanced) << c.name;
        EXPECT_EQ(enhanced.error().message(), c.message) << c.name;
    }
    // Checked after all the cases: a refused call must not leave an undo step behind, or the user
    // could undo an edit that never happened.
    EXPECT_TRUE(find_session(engine, id)->undo.empty());
}

// A page of text, drawn by MuPDF and warped by ImageMagick onto a dark
// table at known corners, then placed as a page of its own at 150 pixels
// per inch: a photograph made by tools other than ours.
class WarpedTextPhoto : public ::testing::Test {
  protected:
    // The media box of 300 × 400 points drawn at 144 dpi, two pixels a point, gives this size. It
    // is also the size every page is stretched to before it is compared.
    static constexpr int kPageWidth = 600, kPageHeight = 800;  // the text page at 144 dpi
    static constexpr int kWidth = 900, kHeight = 1200;
    const geom::PageCorners sheet{{{140, 120}, {780, 170}, {740, 1080}, {110, 1020}}};

    void SetUp() override {
        render::fixtures::TestPage page;
        page.entries = "/MediaBox [0 0 300 400]";
        page.resources = testing::kHelvetica;
        // Each string is followed by a move 44 points down, so the seven baselines run from y =
        // 350 to y = 86 and stay clear of the blue bar at 20 to 32. The lines contain no
        // parentheses or backslashes, which would have to be escaped in a PDF string.
        std::string content = "0 g BT /F1 22 Tf 30 350 Td";
        for (const char* line :
             {"Camera photo", "of a page that", "holds large black", "words on white",
              "paper, lit evenly", "and straightened", "back to its sheet."}) {
            content += std::string(" (") + line + ") Tj 0 -44 Td";
        }
        page.content = content + " ET 0.2 0.3 0.8 rg 30 20 240 12 re f";
        const std::vector<std::uint8_t> pdf = render::fixtures::make_pdf({page});
        oracle.file("page.pdf", cos::Bytes(pdf.begin(), pdf.end()));
        // page.ppm is both the source of the warp below and the reference that
        // mean_difference_from_text_page reads later, so it must stay in place for the whole test.
        ASSERT_EQ(run("mutool draw -q -r 144 -o " + oracle.quoted("page.ppm") + " " +
                      oracle.quoted("page.pdf") + " 1"),
                  0);
        // ImageMagick takes control points as source x,y followed by destination x,y. Four such
        // pairs fix a perspective mapping, and the corners must be listed in the same order on
        // both sides or the sheet would be twisted.
        std::string points;
        const geom::Point from[] = {
            {0, 0}, {kPageWidth, 0}, {kPageWidth, kPageHeight}, {0, kPageHeight}};
        for (std::size_t i = 0; i < 4; ++i) {
            points += fmt::format("{},{} {},{} ", from[i].x, from[i].y, sheet[i].x, sheet[i].y);
        }
        // The viewport sets the output to the photograph's size instead of the sheet's, and the
        // virtual pixel setting fills everything outside the sheet with the dark background. The
        // slight blur softens the edges as a lens would.
        ASSERT_EQ(run(fmt::format("convert {} -alpha off -background 'rgb(38,40,44)' "
                                  "-virtual-pixel background -define distort:viewport={}x{}+0+0 "
                                  "-distort Perspective '{}' -blur 0x0.6 -depth 8 png:{}",
                                  oracle.quoted("page.ppm"), kWidth, kHeight, points,
                                  oracle.quoted("photo.png"))),
                  0);
        const std::string png = oracle.read("photo.png");
        // Catches a photograph that could not be read back before its bytes are handed to the
        // engine.
        ASSERT_FALSE(png.empty());
        const cos::Bytes png_bytes(png.begin(), png.end());
        const create::ImageInput input{"photo.png", png_bytes};
        const auto photo_pdf = create_source_document(engine, std::span(&input, 1), true, 150);
        ASSERT_TRUE(photo_pdf) << photo_pdf.error().message();
        id = testing::open_in(engine, *photo_pdf);
    }

    int run(const std::string& command) const {
        return print::testing::PrintOracle::run(command).code;
    }

    geom::PageCorners sheet_in_page() const {
        geom::PageCorners c;
        const double k = 72.0 / 150.0;
        // The same conversion from pixels to points as in the other fixture: the lower left corner
        // (110, 1020) becomes (52.8, 86.4).
        for (std::size_t i = 0; i < 4; ++i) c[i] = {sheet[i].x * k, (kHeight - sheet[i].y) * k};
        return c;
    }

    // The mean difference in grey levels (0..255) between the text page as
    // MuPDF draws it and page 1 of `pdf` drawn and stretched to its size.
    double mean_difference_from_text_page(const cos::Bytes& pdf, const std::string& name) const {
        oracle.file(name + ".pdf", pdf);
        // The second command runs only when the first succeeded. The exclamation mark makes the
        // resize ignore the aspect ratio, so both pictures have equal dimensions and can be
        // compared pixel by pixel.
        if (run("mutool draw -q -r 144 -o " + oracle.quoted(name + ".png") + " " +
                oracle.quoted(name + ".pdf") + " 1") != 0 ||
            run(fmt::format("convert {} -alpha off -resize {}x{}! -type TrueColor -depth 8 ppm:{}",
                            oracle.quoted(name + ".png"), kPageWidth, kPageHeight,
                            oracle.quoted(name + ".ppm"))) != 0) {
            // 255 is the largest difference possible, so a tool that fails exceeds every upper
            // limit the tests set instead of looking like a perfect match.
            return 255;
        }
        const auto drawn = print::testing::read_ppm(oracle.read(name + ".ppm"));
        const auto original = print::testing::read_ppm(oracle.read("page.ppm"));
        if (!drawn || !original || drawn->width != original->width ||
            drawn->height != original->height) {
            return 255;
        }
        // The weights add up to 1, so the grey value stays within 0 to 255 like the channels.
        const auto grey = [](const std::uint8_t* p) {
            return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
        };
        double sum = 0;
        for (int y = 0; y < original->height; ++y)
            for (int x = 0; x < original->width; ++x)
                sum += std::abs(grey(drawn->at(x, y)) - grey(original->at(x, y)));
        // Dividing by a double avoids an integer product and gives the average per pixel,
        // independent of the page size.
        return sum / (double(original->width) * original->height);
    }

    print::testing::PrintOracle oracle;
    Engine engine;
    DocumentId id = 0;
};

TEST_F(WarpedTextPhoto, CornersAreFoundAtEveryRotationWithinOnePercentOfTheDiagonal) {
    const geom::PageCorners want = sheet_in_page();
    const double diagonal = std::hypot(kWidth, kHeight) * 72.0 / 150.0;
    for (const std::int64_t turn : {0, 90, 90, 90}) {
        if (turn) {
            ASSERT_TRUE(apply_to_document(engine, id, edits::RotatePages{{0}, turn}));
        }
        // Read after the turn has been applied, so the messages name the page's actual rotation
        // and not the step.
        const std::uint16_t rotation =
            find_session(engine, id)->structure.inspected.pages[0].rotation;
        const auto found = detect_camera_corners(engine, id, 0);
        ASSERT_TRUE(found) << "rotation " << rotation;
        // The corners lie more than 1 % of the diagonal apart, so each found
        // one matches a different corner of the sheet.
        double worst = 0;
        for (const geom::Point w : want) {
            double nearest = 1e9;
            for (const geom::Point f : *found)
                nearest = std::min(nearest, std::hypot(f.x - w.x, f.y - w.y));
            EXPECT_LE(nearest, 0.01 * diagonal) << "rotation " << rotation;
            // The maximum over the four corners is only reported; the limit is checked for each
            // corner on its own.
            worst = std::max(worst, nearest);
        }
        std::printf("rotation %u: farthest corner %.2f pt, %.3f %% of the diagonal\n",
                    unsigned{rotation}, worst, 100 * worst / diagonal);
    }
}

TEST_F(WarpedTextPhoto, EnhancingGivesOnePictureCloseToTheTextPageAndUndoRestoresThePhoto) {
    // The detected corners are used here, not the known ones, so detection and straightening are
    // tested together. They are found once and stay valid for every mode because each pass ends by
    // restoring the photograph.
    const auto corners = detect_camera_corners(engine, id, 0);
    ASSERT_TRUE(corners);
    const auto photo = save_incremental(engine, id);
    ASSERT_TRUE(photo);
    // The photograph itself, stretched to the page, is far from it: the
    // measure tells a straightened sheet from an unstraightened one.
    const double unstraightened = mean_difference_from_text_page(**photo, "photo");
    EXPECT_GT(unstraightened, 40);
    // The limits are in grey levels and far below the 40 that the untouched photograph must
    // exceed. Black and white gets a little more room than the other two modes.
    const struct {
        CleanupMode mode;
        std::string name;
        double most;
    } cases[] = {
        {CleanupMode::Colour, "colour", 6},
        {CleanupMode::Greyscale, "greyscale", 6},
        {CleanupMode::BlackAndWhite, "black and white", 8},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(enhance_camera_page(engine, id, 0, *corners, c.mode, 50)) << c.name;
        const Session& session = *find_session(engine, id);
        ASSERT_EQ(session.structure.inspected.pages.size(), 1u) << c.name;
        const auto placed = edit::find_page_images(*session.document, 0).value();
        ASSERT_EQ(placed.size(), 1u) << c.name;
        const auto saved = save_incremental(engine, id);
        ASSERT_TRUE(saved) << c.name;
        // The saved file is also checked by qpdf, a reader independent of the engine, so a broken
        // incremental update is noticed even if the page still draws.
        EXPECT_TRUE(oracle.qpdf_check(**saved)) << c.name;
        const double difference = mean_difference_from_text_page(**saved, "enhanced");
        std::printf("%s: mean grey difference %.2f (photo %.2f)\n", c.name.c_str(), difference,
                    unstraightened);
        EXPECT_LT(difference, c.most) << c.name;

        ASSERT_TRUE(undo_edit(engine, id)) << c.name;
        const auto back = edit::find_page_images(*find_session(engine, id)->document, 0).value();
        ASSERT_EQ(back.size(), 1u) << c.name;
        EXPECT_EQ(back[0].width, kWidth) << c.name << ": the photograph is back";
        EXPECT_EQ(back[0].height, kHeight) << c.name;
        const auto restored = save_incremental(engine, id);
        ASSERT_TRUE(restored) << c.name;
        EXPECT_TRUE(oracle.qpdf_check(**restored)) << c.name;
        // The restored page must measure the same as the photograph did before any edit. An undo
        // that restored only the picture's size would pass the checks above but fail here.
        EXPECT_NEAR(mean_difference_from_text_page(**restored, "restored"), unstraightened, 0.01)
            << c.name;
    }
}

}  // namespace
}  // namespace ts::engine
