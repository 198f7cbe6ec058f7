/*
 * Replaces the dialog's state, parking a running scan first so its thread isn't joined here.
 */
#include "ui/fill_sign/fill_sign_state.hpp"

namespace ts::ui {

void open_capture_state(FillSignState& fill_sign, SignatureCaptureState state) {
    if (fill_sign.capture) retire_signature_scan(*fill_sign.capture, fill_sign.retired_scans);
    fill_sign.capture = std::move(state);
}

}  // namespace ts::ui
