/*
 * Supplies the table through which the dialog window draws the signing dialogs, one entry per
 * dialog kind. Each draw function renders a frame from SignState and asks to be closed through
 * frame.close_requested. The certificate viewer hands back its choice as an action value, which is
 * carried out here once its drawing has returned.
 */
#include "ui/sign_ui/sign_dialogs.hpp"

#include "ui/canvas/documents.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/sign_ui/certificate_actions.hpp"
#include "ui/sign_ui/certificate_viewer.hpp"
#include "ui/sign_ui/sign_area.hpp"

namespace ts::ui {

namespace {

void certificate_viewer_dialog(SignState& sign, const AreaScope& scope, DialogFrame& frame,
                               ShellContext& context) {
    // Without viewer state there is nothing to draw, so the dialog closes itself.
    if (!sign.certificate_viewer) {
        frame.close_requested = true;
        return;
    }
    // A copy: trusting a certificate below replaces the engine's list.
    const std::shared_ptr<const std::vector<sign::Certificate>> trusted =
        scope.documents.engine.trusted_certificates;
    CertificateViewerResult result =
        certificate_viewer_ui(*sign.certificate_viewer, *trusted, theme_palette(context.imgui()));
    if (auto* add = std::get_if<certificate_viewer::AddToTrusted>(&result.action)) {
        add_trusted_certificate(trust_scope(scope), add->certificate);
    } else if (auto* exported = std::get_if<certificate_viewer::Export>(&result.action)) {
        export_certificate(scope.transfers, scope.notice, scope.shell, exported->certificate);
    }
    // The state goes with the dialog; any later draw without a new state takes the early return
    // above.
    if (result.close_requested) {
        frame.close_requested = true;
        sign.certificate_viewer.reset();
    }
}

void sign_dialog(SignState& sign, const AreaScope& scope, DialogFrame& frame, ShellContext&) {
    if (sign_dialog_body(sign, scope)) frame.close_requested = true;
}

constexpr DialogEntry<SignState> kSignDialogs[] = {
    {.kind = Dialog::Sign, .draw = sign_dialog},
    {.kind = Dialog::CertificateViewer, .width = 700.0f, .draw = certificate_viewer_dialog},
};

}  // namespace

std::span<const DialogEntry<SignState>> sign_dialogs() { return kSignDialogs; }

}  // namespace ts::ui
