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

// A revision of the file that no signature signed (the changes saved after
// the last signature, or before the first): listed after the signatures.
struct UnsignedRevision {
    std::uint64_t revision = 0;  // counted from 1
    std::uint64_t end = 0;       // the byte after its "%%EOF"
    friend bool operator==(const UnsignedRevision&, const UnsignedRevision&) = default;
};

// The revisions, from the ends of the file's revisions, that no signed
// field names as its own; none when no field is signed.
std::vector<UnsignedRevision> unsigned_revisions(const std::vector<sign::SignatureInfo>& signatures,
                                                 const std::vector<std::uint64_t>& revision_ends);

}  // namespace ts::ui
