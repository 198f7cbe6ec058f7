#pragma once
// What a row of the Signatures panel asks for; the panel carries it out
// after drawing.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "sign/certificate.hpp"

namespace ts::ui {

namespace signing {
struct ValidateAll {};
struct GoToPage {
    std::uint64_t page = 0;
};
struct TrustCertificate {
    sign::Certificate certificate;
};
// The bytes the signature covers end at `end`; `revision` is the signature's.
struct OpenSignedVersion {
    std::uint64_t end = 0;
    std::uint64_t revision = 0;
};
struct SignField {
    std::string field;
};
struct ExportCertificate {
    sign::Certificate certificate;
};
// The signer's certificate first, then the signature's others.
struct ShowCertificates {
    std::vector<sign::Certificate> certificates;
};
}  // namespace signing

using SignatureRowAction =
    std::variant<signing::ValidateAll, signing::GoToPage, signing::TrustCertificate,
                 signing::OpenSignedVersion, signing::SignField, signing::ExportCertificate,
                 signing::ShowCertificates>;

}  // namespace ts::ui
