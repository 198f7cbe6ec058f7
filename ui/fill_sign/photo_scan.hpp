#pragma once
// The signature lifted out of a photo: the photo's first frame, and scans
// of the frame on a worker thread, quick while the user drags and full when
// the drag ends, one at a time with the latest request queued behind it.
#include <expected>
#include <memory>
#include <string>
#include <vector>

#include "engine/signature_capture.hpp"
#include "ui/fill_sign/signature_capture_state.hpp"
#include "ui/shell/shell_context.hpp"

namespace ts::ui {

inline constexpr std::uint32_t kFullScanSize = 2400;
inline constexpr std::uint32_t kQuickScanSize = 900;

// Scans left behind by a new photo or a closed dialog: they run to their end
// and are joined then (or at exit).
using RetiredScans = std::vector<std::unique_ptr<RunningSignatureScan>>;
void reap_retired_scans(RetiredScans& retired);
void retire_signature_scan(SignatureCaptureState& state, RetiredScans& retired);

// A chosen photo with the frame found in it (none: nothing found).
struct ChosenPhoto {
    engine::RgbPicture photo;
    std::optional<engine::FrameRect> found;
};
// Reads the photo's file bytes and looks for the signature: worker work.
std::expected<ChosenPhoto, std::string> prepare_signature_photo(std::span<const std::uint8_t> file);

// The frame of a photo where nothing was found: centred, 5/7 wide, 3/10 high.
engine::FrameRect default_signature_frame(std::uint32_t width, std::uint32_t height);

void use_signature_photo(SignatureCaptureState& state, RetiredScans& retired,
                         std::expected<ChosenPhoto, std::string> chosen,
                         const std::weak_ptr<ShellContext>& shell);
void request_signature_scan(SignatureCaptureState& state, bool full,
                            const std::weak_ptr<ShellContext>& shell);
void poll_signature_scan(SignatureCaptureState& state, const std::weak_ptr<ShellContext>& shell);
bool start_signature_scan_thread(PhotoScan& scan, const ScanSettings& settings,
                                 const std::weak_ptr<ShellContext>& shell);
ScanOutcome run_signature_scan(const engine::RgbPicture& photo, const ScanSettings& settings);
void apply_signature_scan_result(SignatureCaptureState& state, const ScanSettings& settings,
                                 ScanOutcome outcome);
// A quarter turn of the photo with its frame, and a full scan of it.
void turn_signature_photo(SignatureCaptureState& state, bool counter_clockwise,
                          const std::weak_ptr<ShellContext>& shell);

}  // namespace ts::ui
