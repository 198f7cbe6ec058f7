#include "ui/standins/fill_sign.hpp"

#include "ui/standins/not_built.hpp"

namespace ts::ui {

SignatureCaptureAnswer signature_capture_dialog_ui(App&) {
    return {false, not_built_body("Signature capture"), false};
}

}  // namespace ts::ui
