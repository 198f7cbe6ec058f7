/*
 * Ties four command names to functions that pick the signing tool, start a certification without a
 * drawn area, or validate the signatures and show their panel. The functions share one signature
 * so that a single table can hold them. They act through the scope they are given and keep no
 * state here.
 */
#include "ui/sign_ui/digital_id_commands.hpp"

#include <algorithm>

#include "ui/canvas/documents.hpp"
#include "ui/canvas/page_tool.hpp"
#include "ui/canvas/side_panels.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/chrome/side_panel.hpp"
#include "ui/sign_ui/certificate_actions.hpp"
#include "ui/sign_ui/sign_area.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

// A template argument, not a parameter, carries the choice, since the table needs functions of one
// signature.
template <bool Certify>
bool sign_tool(SignState&, const AreaScope& scope, const TargetPages&) {
    scope.workspace.page_tool =
        PageTool{PageToolKind::Sign, Certify ? std::uint8_t{1} : std::uint8_t{0}, 0};
    set_status_message(scope.notice, "Drag to draw the area where the signature should appear.",
                       {});
    return true;
}

bool certify_invisible(SignState& sign, const AreaScope& scope, const TargetPages&) {
    const DocumentTab* tab = active_document_tab(scope.documents);
    // Without an active tab the page falls back to 0.
    start_signing(sign, scope, tab ? tab->view.current_page : 0, {}, std::nullopt, true);
    return true;
}

bool validate(SignState&, const AreaScope& scope, const TargetPages&) {
    // A check still running after an open validates with this same trust
    // list; the interface does not wait for it.
    const bool checked = std::ranges::all_of(scope.documents.engine.sessions,
                                             [](const auto& s) { return s.signatures.ready(); });
    // One unready session holds this back for all; with no sessions all_of is true. The panel
    // opens either way.
    if (checked)
        apply_trusted_certificates(trust_scope(scope),
                                   *scope.documents.engine.trusted_certificates);
    show_side_panel(scope.workspace, kSignaturesPanel);
    return true;
}

constexpr AreaCommand<SignState> kDigitalIdCommands[] = {
    {"sign.digital", sign_tool<false>},
    {"sign.certify", sign_tool<true>},
    {"sign.certify_invisible", certify_invisible},
    {"sign.validate", validate},
};

}  // namespace

std::span<const AreaCommand<SignState>> digital_id_commands() { return kDigitalIdCommands; }

}  // namespace ts::ui
