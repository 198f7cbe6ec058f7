#pragma once
// Stand-in for the Fill & Sign signature capture until it lands: the
// Signature dialog's body says it is not built and offers Close, so it
// never reports a captured graphic.
namespace ts::ui {

struct App;

struct SignatureCaptureAnswer {
    bool done = false;
    bool cancelled = false;
    bool pick_image = false;
};

SignatureCaptureAnswer signature_capture_dialog_ui(App& app);

}  // namespace ts::ui
