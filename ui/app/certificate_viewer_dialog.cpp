/*
 * Draws the Certificate Viewer for one frame, carries out the action its body hands back, and
 * closes the dialog on request. The App's certificate_viewer optional decides whether there is
 * anything to show, and closing both tells the outcome and clears it.
 */
#include "ui/app/certificate_viewer_dialog.hpp"

#include "ui/app/app.hpp"
#include "ui/sign_ui/certificate_actions.hpp"
#include "ui/sign_ui/certificate_viewer.hpp"

namespace ts::ui {

void certificate_viewer_dialog(App& app, DialogOutcome& outcome, const ThemePalette& palette) {
    // Without a viewer the dialog has nothing to draw, so it asks to be closed.
    if (!app.certificate_viewer) {
        outcome.close_requested = true;
        return;
    }
    // A copy: trusting a certificate below replaces the engine's list.
    const std::shared_ptr<const std::vector<sign::Certificate>> trusted =
        app.documents.engine.trusted_certificates;
    CertificateViewerResult result =
        certificate_viewer_ui(*app.certificate_viewer, *trusted, palette);
    if (auto* add = std::get_if<certificate_viewer::AddToTrusted>(&result.action)) {
        add_trusted_certificate(trust_scope(app), add->certificate);
    } else if (auto* exported = std::get_if<certificate_viewer::Export>(&result.action)) {
        export_certificate(app.transfers, app.notice, app.gui_context, exported->certificate);
    }
    // Comes after the action, so an action and a close in the same frame both take effect.
    if (result.close_requested) {
        outcome.close_requested = true;
        app.certificate_viewer.reset();
    }
}

}  // namespace ts::ui
