/*
 * Turns a photo into a signature graphic: a file is decoded, given a frame, and the frame scanned
 * for ink on a worker thread. Changes go through request_signature_scan, which runs one scan at a
 * time and keeps only the newest request waiting. The worker answers over a channel, so results
 * appear only when poll_signature_scan is called, which also starts the waiting request. Scans of
 * a dropped photo move to a retired list, so the caller never waits for them, and
 * reap_retired_scans clears them once done.
 */
#include "ui/fill_sign/photo_scan.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <system_error>

#include "base/thread_name.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"

namespace ts::ui {

namespace {

// One counter for the whole process, so a number isn't used again when a new dialog or photo
// starts with a fresh PhotoScan.
std::uint64_t next_photo_version() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

ScanSettings current_scan_settings(const PhotoScan& scan, bool full) {
    return ScanSettings{scan.frame, scan.sensitivity, full};
}

// If no thread can be started, the scan runs right here and the caller waits for it; either way
// the request gets an answer.
void start_or_run_scan(SignatureCaptureState& state, const ScanSettings& settings,
                       const std::weak_ptr<ShellContext>& shell) {
    if (start_signature_scan_thread(*state.scan, settings, shell)) return;
    apply_signature_scan_result(state, settings, run_signature_scan(*state.scan->photo, settings));
}

std::string photo_message(std::string_view error) {
    return fill_placeholders(tr("Couldn't use the photo: {e}"), {{"e", error}});
}

}  // namespace

// A deadline of now makes this a look without waiting. Any status but TimedOut means that the
// worker has answered or its sender is gone, so erasing the scan joins a thread that is at its
// end.
void reap_retired_scans(RetiredScans& retired) {
    std::erase_if(retired, [](std::unique_ptr<RunningSignatureScan>& scan) {
        std::optional<ScanOutcome> dropped;
        return scan->receiver.receive(std::chrono::steady_clock::now(), dropped) !=
               js::ReceiveStatus::TimedOut;
    });
}

// Only the running part moves out. The photo and its settings stay in `state`, which can then be
// destroyed without waiting for the thread.
void retire_signature_scan(SignatureCaptureState& state, RetiredScans& retired) {
    if (state.scan && state.scan->running) retired.push_back(std::move(state.scan->running));
}

std::expected<ChosenPhoto, std::string> prepare_signature_photo(
    std::span<const std::uint8_t> file) {
    auto photo = engine::signature_image_from_bytes(file);
    if (!photo) return std::unexpected(engine::signature_scan_error_text(photo.error()));
    try {
        // An empty `found` is no error: use_signature_photo then falls back to the default frame.
        ChosenPhoto chosen{std::move(*photo), std::nullopt};
        chosen.found = engine::find_signature_frame(chosen.photo);
        return chosen;
    } catch (const std::exception& e) {
        return std::unexpected(*e.what() ? std::string(e.what()) : std::string("unknown error"));
    }
}

// A frame in the middle of the picture: 700 × 1000 gives 500 × 300 at (100, 350). The products are
// worked out in 64 bits so that large sides can't overflow, and a side is at least 1, as for a
// width of 1, where 5 / 7 rounds down to 0.
engine::FrameRect default_signature_frame(std::uint32_t width, std::uint32_t height) {
    const std::uint64_t w = width, h = height;
    const auto fw = static_cast<std::uint32_t>(
        std::clamp<std::uint64_t>(5 * w / 7, 1, std::max<std::uint64_t>(w, 1)));
    const auto fh = static_cast<std::uint32_t>(
        std::clamp<std::uint64_t>(3 * h / 10, 1, std::max<std::uint64_t>(h, 1)));
    const auto x = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(w - std::min<std::uint64_t>(w, fw), w / 7));
    const auto y = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(h - std::min<std::uint64_t>(h, fh), 7 * h / 20));
    return {x, y, fw, fh};
}

void use_signature_photo(SignatureCaptureState& state, RetiredScans& retired,
                         std::expected<ChosenPhoto, std::string> chosen,
                         const std::weak_ptr<ShellContext>& shell) {
    // A photo that can't be used leaves the earlier one and its result in place and only sets the
    // message.
    if (!chosen) {
        state.message = photo_message(chosen.error());
        return;
    }
    auto photo = std::make_shared<const engine::RgbPicture>(std::move(chosen->photo));
    engine::FrameRect frame;
    if (chosen->found) {
        // Only a frame more than twice as high as wide is turned: 100 × 201 is, 100 × 200 isn't.
        frame = *chosen->found;
        // A signature standing on its side is turned upright.
        if (frame.height > 2ull * frame.width)
            frame = engine::rotate_image_quarter(photo, true, frame);
    } else {
        frame = default_signature_frame(photo->width, photo->height);
    }
    // Has to come before emplace, which destroys the old PhotoScan and would wait for a scan still
    // running in it.
    retire_signature_scan(state, retired);
    state.scan.emplace();
    state.scan->photo = std::move(photo);
    state.scan->frame = frame;
    state.scan->picture_version = next_photo_version();
    // The settings are copied from the scan during this call, so the photo and frame must be in
    // place by now.
    request_signature_scan(state, true, shell);
    state.message.reset();
}

void request_signature_scan(SignatureCaptureState& state, bool full,
                            const std::weak_ptr<ShellContext>& shell) {
    if (!state.scan) return;
    PhotoScan& scan = *state.scan;
    // Cleared at once, so a result still on show doesn't pass for the final one while the new scan
    // is under way.
    scan.result_final = false;
    const ScanSettings settings = current_scan_settings(scan, full);
    if (scan.running) {
        // One slot, overwritten: with A running, a request B and then C leaves only C to run. It
        // holds settings alone; the photo is read when the scan starts, so a turn in between is
        // picked up.
        scan.queued = settings;
        return;
    }
    start_or_run_scan(state, settings, shell);
}

bool start_signature_scan_thread(PhotoScan& scan, const ScanSettings& settings,
                                 const std::weak_ptr<ShellContext>& shell) {
    auto [sender, receiver] = js::make_channel<ScanOutcome>();
    auto worker = std::make_unique<RunningSignatureScan>(std::move(receiver));
    try {
        // The worker owns a share of the photo, so the pixels outlive a closed dialog. It holds
        // the shell only weakly, and asks for the repaint after sending, so the answer is there
        // when the next frame polls.
        worker->thread =
            std::jthread([photo = scan.photo, settings, sender = std::move(sender), shell] {
                base::set_thread_name("signature-scan");
                sender.send(run_signature_scan(*photo, settings));
                if (const auto alive = shell.lock()) alive->request_repaint();
            });
    } catch (const std::system_error&) {
        return false;
    }
    // Set only once the thread exists, so after a failure `running` isn't left pointing at a scan
    // that never started.
    scan.running = std::move(worker);
    scan.running_settings = settings;
    return true;
}

// Lets no exception out, since one leaving the worker's function would end the program. Failures
// come back as a scan error or as plain text.
ScanOutcome run_signature_scan(const engine::RgbPicture& photo, const ScanSettings& settings) {
    try {
        auto picture =
            engine::scan_signature_from_image(photo, settings.frame, settings.sensitivity,
                                              settings.full ? kFullScanSize : kQuickScanSize);
        if (!picture) return std::move(picture.error());
        return std::move(*picture);
    } catch (const std::exception& e) {
        return *e.what() ? std::string(e.what()) : std::string("unknown error");
    } catch (...) {
        return std::string("unknown error");
    }
}

void poll_signature_scan(SignatureCaptureState& state, const std::weak_ptr<ShellContext>& shell) {
    if (!state.scan || !state.scan->running) return;
    PhotoScan& scan = *state.scan;
    std::optional<ScanOutcome> answer;
    const js::ReceiveStatus status =
        scan.running->receiver.receive(std::chrono::steady_clock::now(), answer);
    if (status == js::ReceiveStatus::TimedOut) return;
    // A status other than TimedOut without an answer means that the worker ended without sending,
    // which is reported as an error rather than waited on.
    ScanOutcome outcome =
        answer ? std::move(*answer) : ScanOutcome{std::string("the scan stopped unexpectedly")};
    scan.running.reset();
    ScanSettings finished = scan.running_settings;
    if (!scan.queued) {
        apply_signature_scan_result(state, finished, std::move(outcome));
        return;
    }
    finished.full = false;  // shown, but a newer request is on its way
    apply_signature_scan_result(state, finished, std::move(outcome));
    // Taken out of the slot before it starts; left there, it would run again after its own result
    // arrives.
    const ScanSettings next = *std::exchange(state.scan->queued, std::nullopt);
    start_or_run_scan(state, next, shell);
}

void apply_signature_scan_result(SignatureCaptureState& state, const ScanSettings& settings,
                                 ScanOutcome outcome) {
    if (!state.scan) return;
    PhotoScan& scan = *state.scan;
    // Final only for a full scan whose frame and sensitivity are still the current ones. If the
    // user moved the frame meanwhile, the result is shown but not final. This is set for failures
    // too.
    scan.result_final =
        settings.full && settings.frame == scan.frame && settings.sensitivity == scan.sensitivity;
    if (auto* picture = std::get_if<engine::SignatureImage>(&outcome)) {
        scan.result = std::move(*picture);
        scan.error.reset();
        return;
    }
    // A result and an error exclude each other: each outcome sets one and clears the other.
    scan.result.reset();
    if (const auto* error = std::get_if<engine::SignatureScanError>(&outcome)) {
        scan.error = error->kind == engine::SignatureScanError::Kind::NotFound
                         ? std::string(tr("No signature was found in the frame. Move the frame "
                                          "over the signature or raise the ink sensitivity."))
                         : engine::signature_scan_error_text(*error);
    } else {
        scan.error = std::get<std::string>(outcome);
    }
}

void turn_signature_photo(SignatureCaptureState& state, bool counter_clockwise,
                          const std::weak_ptr<ShellContext>& shell) {
    if (!state.scan) return;
    PhotoScan& scan = *state.scan;
    // The frame is replaced by the one that fits the turned picture, before the new request copies
    // it. A scan already running keeps its own share of the picture it began with.
    scan.frame = engine::rotate_image_quarter(scan.photo, counter_clockwise, scan.frame);
    scan.picture_version = next_photo_version();
    request_signature_scan(state, true, shell);
}

}  // namespace ts::ui
