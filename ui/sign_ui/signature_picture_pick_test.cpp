// "Choose image…" on the sign page with pictures made by ImageMagick: the
// limits and their notices, the reduction, the orientation, the paper made
// transparent, and picks that come back to another dialog.
#include "ui/sign_ui/signature_picture_pick.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/testing/picture_files.hpp"
#include "sign/test_openssl.hpp"
#include "ui/app/app.hpp"
#include "ui/settings/testing/signature_pictures.hpp"
#include "ui/sign_ui/sign_area.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

using sign::testing::run_command;

// An App with the Sign dialog open on a drawn rectangle, its work done in
// the call.
struct PictureApp {
    TestFolder folder;
    App app = default_app();

    PictureApp() {
        // With synchronous work a pick has its full effect before pick() returns, so the tests
        // need no waiting or polling.
        app.synchronous_work = true;
        start_signing(app.sign, area_scope(app), 0,
                      {SignaturePlacement::Rectangle{{20, 20, 220, 80}}}, std::nullopt, false);
    }
    std::string path(const std::string& name) const { return (folder.path() / name).string(); }
    // ImageMagick's convert with the arguments, writing `name`.
    std::string convert(const std::string& arguments, const std::string& name) const {
        // The shell joins the error stream to the output, so a failing convert shows its own
        // message in the expectation. The path stands in single quotes and must not contain one.
        const auto made = run_command("convert " + arguments + " '" + path(name) + "' 2>&1");
        EXPECT_EQ(made.status, 0) << made.output;
        return path(name);
    }
    // Skips the file picker and calls its continuation with the current dialog_changes, so the
    // pick counts as one for the open dialog.
    void pick(const std::string& file) {
        SignScope scope = sign_scope(app.sign, area_scope(app));
        import_signature_image_pick(scope, app.requests.dialog_changes, {file});
    }
    // Valid only while a signing is pending, as it dereferences the optional unchecked.
    PendingSignature& pending() { return *app.sign.pending; }
};

cos::Bytes read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return cos::Bytes(std::istreambuf_iterator<char>(in), {});
}

void write_bytes(const std::string& path, const cos::Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

TEST(SignaturePicturePick, RefusedPicturesAreNoticesAndThePreviousChoiceStays) {
    PictureApp s;
    // Random noise hardly compresses: 1300 × 1300 pixels of three bytes are 5,070,000 bytes, above
    // the 4,194,304 of 4 MiB. At 1.69 megapixels the picture is far below the pixel limits, so
    // only its file size can refuse it.
    const std::string noise = s.convert("-size 1300x1300 xc: +noise Random", "noise.png");
    ASSERT_GT(std::filesystem::file_size(noise), 4u << 20);
    // The reverse case: a plain white JPEG is a small file, and 6000 is below 8192 pixels per
    // side, but 6000 × 6000 makes 36 megapixels. The assertion keeps the byte limit from being the
    // reason for the refusal.
    const std::string square = s.convert("-size 6000x6000 xc:white", "square.jpg");
    ASSERT_LT(std::filesystem::file_size(square), 4u << 20);
    const std::string gif = s.convert("-size 40x20 xc:white", "note.gif");
    const std::string whole = s.convert(
        "-size 300x200 xc:white -fill black -draw 'circle "
        "150,100 150,160'",
        "whole.png");
    cos::Bytes cut = read_bytes(whole);
    // The first half still begins with the PNG signature, so the file passes as a PNG and fails
    // while being decoded, not as an unknown format.
    cut.resize(cut.size() / 2);
    write_bytes(s.path("cut.png"), cut);

    constexpr std::string_view kTooLarge =
        "Choose an image smaller than 4 MiB and 32 megapixels (at most 8192 pixels per side).";
    const struct {
        const char* what;
        std::string file;
        // Only the start is compared, because the decoding and reading notices go on with a reason
        // that this test does not fix.
        std::string notice_start;
    } cases[] = {
        {"5 MB PNG", noise, std::string(kTooLarge)},
        {"36 megapixel JPEG", square, std::string(kTooLarge)},
        {"GIF", gif, "Choose a PNG or JPEG image."},
        {"truncated PNG", s.path("cut.png"), "Couldn't decode the signature image: "},
        {"missing file", s.path("none.png"), "Couldn't read the signature image: "},
    };
    // A picture taken first, which every refusal must leave in place.
    s.pick(s.convert("-size 80x40 xc:white -fill black -draw 'line 5,20 75,20'", "ink.png"));
    ASSERT_EQ(s.pending().graphic.kind, SignatureGraphicChoice::Kind::Image);
    const engine::SignatureImage before = *s.pending().imported_image;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so a notice left by the case before cannot satisfy the check.
        s.app.notice.notice.reset();
        s.pick(c.file);
        EXPECT_TRUE(s.app.notice.notice.value_or("").starts_with(
            "Couldn't import the signature image: " + c.notice_start))
            << s.app.notice.notice.value_or("");
        EXPECT_EQ(s.pending().graphic.kind, SignatureGraphicChoice::Kind::Image);
        EXPECT_EQ(s.pending().graphic.picture.rgba, before.rgba);
        EXPECT_EQ(s.pending().imported_image->rgba, before.rgba);
    }
}

TEST(SignaturePicturePick, APictureIsReducedTurnedUprightAndLosesItsPaper) {
    PictureApp s;
    // 4000 × 3000 within 4 MiB: at most 4,194,304 pixels afterwards.
    s.pending().error = "an earlier line";
    // 4000 × 3000 is 12,000,000 pixels, so each side shrinks by the square root of 4,194,304 /
    // 12,000,000, about 0.5912. That gives 2364.8 × 1773.6, rounded down to 2364 × 1773, or
    // 4,191,372 pixels. Rounding to the nearest would give 2365 × 1774, which is 4,195,510 and
    // over the limit.
    s.pick(s.convert("-size 4000x3000 xc:white -fill black -draw 'rectangle 100,1400 3900,1600'",
                     "wide.png"));
    ASSERT_TRUE(s.pending().imported_image) << s.app.notice.notice.value_or("");
    EXPECT_EQ(s.pending().imported_image->width, 2364u);
    EXPECT_EQ(s.pending().imported_image->height, 1773u);
    EXPECT_LE(s.pending().imported_image->png->size(), 4u << 20);
    EXPECT_EQ(s.pending().graphic.kind, SignatureGraphicChoice::Kind::Image);
    EXPECT_EQ(s.pending().graphic.picture.rgba, s.pending().imported_image->rgba);
    EXPECT_FALSE(s.pending().error) << "a picture taken clears the error line";

    // A JPEG stored on its side (ink along its left edge) whose EXIF
    // orientation 6 turns it clockwise: upright the ink runs along the top.
    const std::string side =
        s.convert("-size 60x20 xc:white -fill black -draw 'rectangle 0,0 9,19'", "side.jpg");
    // The tag leaves the stored pixels alone; only a reader that honours it gets 20 × 60 from the
    // 60 × 20 file. The ink in columns 0 to 9 then fills rows 0 to 9.
    write_bytes(s.path("turned.jpg"), engine::testing::add_orientation_tag(read_bytes(side), 6));
    s.pick(s.path("turned.jpg"));
    ASSERT_TRUE(s.pending().imported_image) << s.app.notice.notice.value_or("");
    const engine::SignatureImage& turned = *s.pending().imported_image;
    ASSERT_EQ(turned.width, 20u);
    ASSERT_EQ(turned.height, 60u);
    // Pixels are stored row by row with four bytes each, alpha last. For (10, 3) at width 20 the
    // index is (3 × 20 + 10) × 4 + 3 = 283.
    const auto alpha = [&](std::uint32_t x, std::uint32_t y) {
        return (*turned.rgba)[(std::size_t{y} * turned.width + x) * 4 + 3];
    };
    // Rows 3 and 50 both lie well away from the edge of the ink at row 10, where JPEG compression
    // may blur it.
    EXPECT_EQ(alpha(10, 3), 255) << "the ink is at the top";
    EXPECT_EQ(alpha(10, 50), 0) << "the paper below is gone";

    // Paper, a faint tint and ink: alpha 0 wherever the darkest channel is
    // 245 or lighter, and the ink kept.
    s.pick(
        s.convert("-size 120x60 xc:white -fill 'rgb(250,247,245)' -draw 'rectangle 0,0 59,29' "
                  "-fill 'rgb(200,210,220)' -draw 'rectangle 60,30 89,59' -fill black -draw "
                  "'rectangle 90,30 119,59'",
                  "paper.png"));
    ASSERT_TRUE(s.pending().imported_image);
    const engine::SignatureImage& paper = *s.pending().imported_image;
    std::size_t light = 0, grey = 0, ink = 0;
    for (std::size_t i = 0; i + 3 < paper.rgba->size(); i += 4) {
        const auto* p = paper.rgba->data() + i;
        // Pixels are sorted by colour, which has to survive even where alpha becomes 0. The tint's
        // darkest channel is 245, exactly on the limit, so it counts as light; 200 counts as grey
        // and 0 as ink. A value from 210 to 244 would be counted nowhere and make the totals below
        // fall short.
        const int darkest = std::min({p[0], p[1], p[2]});
        if (darkest >= 245) {
            ++light;
            EXPECT_EQ(p[3], 0) << "pixel " << i / 4;
        } else if (darkest < 210) {
            // The conditional yields the counter itself, so the increment goes to whichever of the
            // two was chosen.
            ++(darkest < 20 ? ink : grey);
            EXPECT_EQ(p[3], 255) << "pixel " << i / 4;
        }
    }
    // The light area is 7200 pixels less the two 30 × 30 squares, so 5400, of which the tint makes
    // up 60 × 30 = 1800.
    EXPECT_EQ(light, 120u * 60 - 2 * 30 * 30);
    EXPECT_EQ(grey, 30u * 30);
    EXPECT_EQ(ink, 30u * 30);
}

TEST(SignaturePicturePick, APickForAnEarlierDialogIsDropped) {
    PictureApp s;
    // The picture lives in the folder of `s`, which has to last through the loop, while each case
    // below gets an app of its own.
    const std::string ink =
        s.convert("-size 80x40 xc:white -fill black -draw 'line 5,20 75,20'", "ink.png");
    const std::uint64_t noted = s.app.requests.dialog_changes;
    struct Case {
        const char* what;
        std::function<void(App&)> meanwhile;
        bool taken;
    };
    const Case cases[] = {
        {"the same dialog", [](App&) {}, true},
        {"closed and opened again",
         [](App& app) {
             // A Sign dialog is open again afterwards, so its kind alone would let the pick
             // through; the count, raised here by hand, is what tells the two dialogs apart.
             app.requests.dialog.reset();
             ++app.requests.dialog_changes;
             start_signing(app.sign, area_scope(app), 0,
                           {SignaturePlacement::Rectangle{{1, 1, 90, 40}}}, std::nullopt, false);
             ++app.requests.dialog_changes;
         },
         false},
        {"closed", [](App& app) { app.requests.dialog.reset(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PictureApp fresh;
        // Each fresh app starts at the noted count, so the pick matches unless the case changes
        // something.
        fresh.app.requests.dialog_changes = noted;
        c.meanwhile(fresh.app);
        SignScope scope = sign_scope(fresh.app.sign, area_scope(fresh.app));
        import_signature_image_pick(scope, noted, {ink});
        const bool taken = fresh.app.sign.pending && fresh.app.sign.pending->imported_image;
        EXPECT_EQ(taken, c.taken);
        if (fresh.app.sign.pending && !c.taken) {
            // The graphic is still of the kind the dialog began with, so the dropped pick left no
            // trace.
            EXPECT_EQ(fresh.app.sign.pending->graphic.kind, SignatureGraphicChoice::Kind::Name);
        }
    }
}

}  // namespace
}  // namespace ts::ui
