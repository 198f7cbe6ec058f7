#pragma once
// The Signatures tab: "Validate all", then one row per signature field,
// signed ones first, each with a verdict icon and a summary; an open row
// shows the signature's details.
#include <string>
#include <vector>

#include "sign/signature_info.hpp"
#include "ui/panels/inspector_requests.hpp"

namespace ts::ui {

void show_signatures_tab(PanelContext& context);

// Signed fields first, then unsigned ones, each group by revision; equal
// keys keep the document's order.
std::vector<const sign::SignatureInfo*> signature_rows(
    const std::vector<sign::SignatureInfo>& signatures);

// The row's one-line summary, translated and filled.
std::string signature_summary(const sign::SignatureInfo& signature);

}  // namespace ts::ui
