#pragma once
// What the Fill & Sign area keeps in the App: the open capture dialog's
// state, the texture caches of its previews and of the saved graphics'
// cards, the picture being read for the dialog, and scans left to finish.
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <variant>

#include "engine/signature_image.hpp"
#include "js/script_channel.hpp"
#include "ui/fill_sign/photo_scan.hpp"
#include "ui/fill_sign/signature_capture_state.hpp"
#include "ui/fill_sign/signature_paint.hpp"

namespace ts::ui {

// Which dialog a picture pick was made for.
struct SignaturePick {
    std::uint64_t generation = 0;
    bool initials = false;
    bool photo = false;  // the Scan tab asked
};

using PictureLoadOutcome = std::variant<std::expected<engine::SignatureImage, std::string>,
                                        std::expected<ChosenPhoto, std::string>>;

// A chosen file read and decoded on a worker thread.
struct PictureLoad {
    SignaturePick pick;
    js::ChannelReceiver<PictureLoadOutcome> receiver;
    std::jthread thread;  // declared last: joined before the rest goes
};

struct FillSignState {
    std::optional<SignatureCaptureState> capture;
    SignatureTextureCache dialog_cache;  // typed, picture and scan result
    PhotoTextureCache photo_cache;       // the Scan tab's photo
    SignatureTextureCache signature_card;
    SignatureTextureCache initials_card;
    std::unique_ptr<PictureLoad> loading;
    RetiredScans retired_scans;
};

// Opens the dialog on a new state; a scan of the old one is left to finish.
void open_capture_state(FillSignState& fill_sign, SignatureCaptureState state);

}  // namespace ts::ui
