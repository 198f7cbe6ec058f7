#pragma once
// The signature capture dialog's state: the tab shown, the typed name, the
// pad's strokes, the chosen picture and the photo being scanned with the
// signature lifted out of it, with the rules for when "Apply" may save and
// what it saves.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include "engine/signature_capture.hpp"
#include "engine/signature_image.hpp"
#include "js/script_channel.hpp"
#include "ui/settings/records.hpp"

namespace ts::ui {

enum class SignatureCaptureTab : std::uint8_t { Type, Draw, Image, Scan };

inline constexpr std::size_t kMaxTypedSignatureCharacters = 256;

// What one scan of the photo is asked to do.
struct ScanSettings {
    engine::FrameRect frame;
    std::uint8_t sensitivity = 50;
    bool full = false;  // 2400 pixels a side, else a quick 900
    friend bool operator==(const ScanSettings&, const ScanSettings&) = default;
};

// One scan's answer: the lifted picture, the engine's refusal, or a failure
// text.
using ScanOutcome = std::variant<engine::SignatureImage, engine::SignatureScanError, std::string>;

struct RunningSignatureScan {
    js::ChannelReceiver<ScanOutcome> receiver;
    std::jthread thread;  // declared last: joined before the rest goes
};

// How the frame is being dragged.
enum class FrameDrag : std::uint8_t { None, Corner, Move };

// The photo method while a photo is loaded.
struct PhotoScan {
    ScanSettings running_settings;
    std::unique_ptr<RunningSignatureScan> running;  // while a worker scans
    std::optional<ScanSettings> queued;
    std::optional<std::string> error;
    std::shared_ptr<const engine::RgbPicture> photo;
    engine::FrameRect frame;
    // The signature the last scan lifted out; apart from the chosen picture,
    // so each page keeps its own.
    std::optional<engine::SignatureImage> result;
    std::uint64_t picture_version = 0;
    FrameDrag drag = FrameDrag::None;
    float anchor_x = 0, anchor_y = 0;  // the fixed corner or the grab offset, photo pixels
    bool result_final = false;
    std::uint8_t sensitivity = 50;
};

struct SignatureCaptureState {
    bool initials = false;
    bool changing = false;
    SignatureCaptureTab tab = SignatureCaptureTab::Type;
    std::string text;
    Strokes strokes;
    std::optional<engine::SignatureImage> picture;
    std::optional<PhotoScan> scan;
    std::optional<std::string> message;  // the photo's message line
    bool focus_text = true;              // the name field takes the keys when first shown
};

// A new capture: a signature starts as the trimmed name, initials as the
// first character of each of its words.
SignatureCaptureState typed_signature_from_name(bool initials, std::string_view name);
// A change of the saved graphic, on the tab that made it.
SignatureCaptureState capture_from_saved_graphic(bool initials, const SignGraphic& saved);

bool signature_capture_usable(const SignatureCaptureState& state);
std::optional<SignGraphic> captured_signature_graphic(const SignatureCaptureState& state);

// "Undo": strokes go from the end up to and including the last one of
// more than one point.
void undo_signature_stroke(Strokes& strokes);

}  // namespace ts::ui
