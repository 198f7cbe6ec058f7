/*
 * Records whether the signature is to certify, then requests the Sign dialog for display.
 */
#include "ui/dialogs/sign_request.hpp"

namespace ts::ui {

void refresh_digital_ids(ToolDialogStates& tool_dialogs, Requests& requests, std::uint64_t,
                         bool certify) {
    tool_dialogs.sign_certify = certify;
    requests.dialog = DialogKind{Dialog::Sign, 0};
}

}  // namespace ts::ui
