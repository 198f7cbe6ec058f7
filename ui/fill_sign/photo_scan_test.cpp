// The photo method: the first frame, turning a signature on its side, and
// the scans on their worker with the latest request queued behind the
// running one.
#include "ui/fill_sign/photo_scan.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ui/settings/testing/signature_pictures.hpp"

namespace ts::ui {
namespace {

// A failed decode throws at value(), so a broken fixture ends the test here and not later as an
// odd scan result.
engine::RgbPicture ink_photo(std::uint32_t width, std::uint32_t height) {
    return engine::signature_image_from_bytes(testing::ink_on_white_png(width, height)).value();
}

// Polls as the dialog does each frame until no scan runs.
void finish_scans(SignatureCaptureState& state) {
    // The limit turns a hung worker into a failed test, where a bare loop would block the whole
    // run.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (state.scan && state.scan->running && std::chrono::steady_clock::now() < give_up) {
        poll_signature_scan(state, {});
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A failed ASSERT in a helper returns from the helper only: the calling test records the
    // failure and goes on.
    ASSERT_FALSE(state.scan && state.scan->running) << "the scan never ended";
}

// 5/7 of 700 is 500 and 3/10 of 1000 is 300, which centred leaves (700 - 500) / 2 = 100 and (1000
// - 300) / 2 = 350. In the 1 by 3 photo both shares fall below one pixel, yet each side must stay
// at least 1.
TEST(PhotoScan, APhotoWithoutAFoundSignatureGetsTheCentredFrame) {
    EXPECT_EQ(default_signature_frame(700, 1000), (engine::FrameRect{100, 350, 500, 300}));
    EXPECT_EQ(default_signature_frame(1, 3), (engine::FrameRect{0, 1, 1, 1}));
    SignatureCaptureState state;
    RetiredScans retired;
    use_signature_photo(state, retired, ChosenPhoto{ink_photo(700, 1000), std::nullopt}, {});
    ASSERT_TRUE(state.scan);
    EXPECT_EQ(state.scan->frame, (engine::FrameRect{100, 350, 500, 300}));
    EXPECT_EQ(state.scan->sensitivity, 50);
    EXPECT_TRUE(state.scan->running) << "a full scan starts at once";
    finish_scans(state);
}

// A found frame 2.5 times as high as wide is turned, one exactly twice as high is not. After the
// turn the 300 by 400 photo is 400 wide and the frame's old height of 250 has become its width.
TEST(PhotoScan, ASignatureStandingOnItsSideIsTurned) {
    const struct {
        engine::FrameRect found;
        bool turned;
    } cases[] = {{{10, 20, 100, 250}, true}, {{10, 20, 100, 200}, false}};
    for (const auto& c : cases) {
        SignatureCaptureState state;
        RetiredScans retired;
        use_signature_photo(state, retired, ChosenPhoto{ink_photo(300, 400), c.found}, {});
        ASSERT_TRUE(state.scan);
        EXPECT_EQ(state.scan->photo->width, c.turned ? 400u : 300u) << c.found.height;
        EXPECT_EQ(state.scan->frame.width, c.turned ? 250u : 100u) << c.found.height;
        finish_scans(state);
    }
}

TEST(PhotoScan, OnlyTheLatestRequestWaitsAndOnlyAFullScanIsFinal) {
    SignatureCaptureState state;
    RetiredScans retired;
    use_signature_photo(state, retired, ChosenPhoto{ink_photo(300, 200), std::nullopt}, {});
    ASSERT_TRUE(state.scan && state.scan->running);
    // The reference holds for the whole test because no other photo is used and state.scan is
    // never reset.
    PhotoScan& scan = *state.scan;
    scan.frame = {0, 0, 300, 200};
    // Nothing polls between these requests, so they all meet the first scan still marked as
    // running and have to queue.
    request_signature_scan(state, false, {});
    scan.sensitivity = 60;
    request_signature_scan(state, false, {});
    scan.sensitivity = 70;
    request_signature_scan(state, false, {});
    ASSERT_TRUE(scan.queued);
    EXPECT_EQ(scan.queued->sensitivity, 70) << "the last request replaced the others";
    EXPECT_FALSE(scan.queued->full);

    // The first scan's answer is shown, the queued quick scan runs next.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // This ends when the queued request has left the queue, which means started, not finished;
    // finish_scans below waits for its answer.
    while (scan.queued && std::chrono::steady_clock::now() < give_up) {
        poll_signature_scan(state, {});
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(scan.queued);
    // The first scan was a full one, but the frame and the sensitivity have changed since it
    // began, so its answer must not count as final.
    EXPECT_FALSE(scan.result_final);
    finish_scans(state);
    EXPECT_TRUE(scan.result) << "the ink line is found";
    EXPECT_FALSE(scan.result_final) << "a quick scan is never final";

    request_signature_scan(state, true, {});
    finish_scans(state);
    EXPECT_TRUE(scan.result_final);
    // On the Scan tab a final result makes the signature usable, and that is what enables Apply in
    // the footer.
    state.tab = SignatureCaptureTab::Scan;
    EXPECT_TRUE(signature_capture_usable(state));

    scan.sensitivity = 50;
    request_signature_scan(state, false, {});
    finish_scans(state);
    EXPECT_FALSE(scan.result_final) << "back to the earlier value, but only a quick scan";
}

TEST(PhotoScan, ScansLeaveTheChosenPictureAlone) {
    SignatureCaptureState state;
    state.picture = engine::decode_signature_image(testing::ink_on_white_png(90, 40)).value();
    RetiredScans retired;
    use_signature_photo(state, retired, ChosenPhoto{ink_photo(300, 200), std::nullopt}, {});
    finish_scans(state);
    EXPECT_TRUE(state.scan->result) << "the ink line is found";
    // The top 40 rows of the photo hold no ink, so this scan has to replace the earlier result
    // with none.
    state.scan->frame = {0, 0, 300, 40};
    request_signature_scan(state, true, {});
    finish_scans(state);
    EXPECT_FALSE(state.scan->result) << "plain paper: nothing found";
    ASSERT_TRUE(state.picture) << "neither a found signature nor none replaces the picture";
    // The picture is 90 wide and the photo 300, so the width tells which of the two is held.
    EXPECT_EQ(state.picture->width, 90u);
}

TEST(PhotoScan, FailuresAreWorded) {
    SignatureCaptureState state;
    RetiredScans retired;
    // With no photo there is no scan to hold an error, so the reason goes to state.message; the
    // next good photo must clear it.
    use_signature_photo(state, retired, std::unexpected(std::string("Choose a PNG or JPEG image.")),
                        {});
    EXPECT_EQ(state.message.value_or(""), "Couldn't use the photo: Choose a PNG or JPEG image.");
    EXPECT_FALSE(state.scan);

    // Plain paper in the frame: no ink found.
    use_signature_photo(state, retired, ChosenPhoto{ink_photo(300, 200), std::nullopt}, {});
    EXPECT_FALSE(state.message);
    finish_scans(state);
    state.scan->frame = {0, 0, 300, 40};
    request_signature_scan(state, true, {});
    finish_scans(state);
    EXPECT_FALSE(state.scan->result);
    EXPECT_EQ(state.scan->error.value_or(""),
              "No signature was found in the frame. Move the frame over the signature or raise "
              "the ink sensitivity.");

    // Handing the outcome in directly tests a stopped scan without having to make a worker fail.
    apply_signature_scan_result(state, ScanSettings{},
                                std::string("the scan stopped unexpectedly"));
    EXPECT_EQ(state.scan->error.value_or(""), "the scan stopped unexpectedly");
}

TEST(PhotoScan, ANewPhotoLeavesTheRunningScanToFinish) {
    SignatureCaptureState state;
    RetiredScans retired;
    use_signature_photo(state, retired, ChosenPhoto{ink_photo(600, 400), std::nullopt}, {});
    // Copied before the second photo replaces the scan. The dialog compares this version to decide
    // whether its photo texture is stale.
    const auto first = state.scan->picture_version;
    use_signature_photo(state, retired, ChosenPhoto{ink_photo(300, 200), std::nullopt}, {});
    EXPECT_NE(state.scan->picture_version, first);
    EXPECT_EQ(retired.size(), 1u) << "the old worker is kept, not joined in the frame";
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Reaping is repeated because a worker still running stays in the list until a later call.
    while (!retired.empty() && std::chrono::steady_clock::now() < give_up) {
        reap_retired_scans(retired);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(retired.empty());
    finish_scans(state);
}

}  // namespace
}  // namespace ts::ui
