#pragma once
// The Certificate Viewer dialog's body: a certificate chain as an indented
// list and, for the selected certificate, its summary, its fields and
// whether it is trusted, with the actions to trust or export it.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "sign/certificate.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

enum class CertificateViewerTab : std::uint8_t { Summary = 0, Details = 1, Trust = 2 };

// The certificate the viewer was opened for first, then the others in the
// order the opener gave them.
struct CertificateViewerState {
    std::vector<sign::Certificate> chain;
    std::size_t selected = 0;
    CertificateViewerTab tab = CertificateViewerTab::Summary;
};

namespace certificate_viewer {
struct AddToTrusted {
    sign::Certificate certificate;
};
struct Export {
    sign::Certificate certificate;
};
}  // namespace certificate_viewer
using CertificateViewerAction =
    std::variant<std::monostate, certificate_viewer::AddToTrusted, certificate_viewer::Export>;

struct CertificateViewerResult {
    bool close_requested = false;
    CertificateViewerAction action;
};

// How far the selected certificate is trusted.
enum class CertificateTrust : std::uint8_t {
    Listed = 0,         // it is in the trusted list
    ThroughIssuer = 1,  // each certificate above it issued the one below, up to a trusted one
    NotTrusted = 2,
};
CertificateTrust certificate_trust(const std::vector<sign::Certificate>& chain,
                                   std::size_t selected,
                                   const std::vector<sign::Certificate>& trusted);

// The rows (name, value) of a tab's grid for the certificate; the fixed
// value texts translated, the names untranslated (the grid translates them).
std::vector<std::pair<std::string, std::string>> certificate_rows(
    const sign::Certificate& certificate, CertificateViewerTab tab);

// Draws one grid of (name, value) rows, its identity derived from the tab.
void certificate_field_grid(CertificateViewerTab tab,
                            const std::vector<std::pair<std::string, std::string>>& rows,
                            const ThemePalette& palette);

// The dialog's body, drawn every frame while it is open; `selected` is
// lowered into the chain first.
CertificateViewerResult certificate_viewer_ui(CertificateViewerState& state,
                                              const std::vector<sign::Certificate>& trusted,
                                              const ThemePalette& palette);

}  // namespace ts::ui
