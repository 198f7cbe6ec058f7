#pragma once
// What the signature rows and the certificate viewer do with a certificate:
// trust it, hand every open document a new trusted list, export it.
#include <memory>
#include <vector>

#include "sign/certificate.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

struct Documents;
struct FileTransfers;
struct NoticeState;
class ShellContext;
class SignatureChecks;

// What a change of the trusted list works on: the documents, the thread that
// checks their signatures again and the window it wakes (none: the checks
// run in the call, as in headless runs and tests).
struct TrustScope {
    Documents& documents;
    SignatureChecks& checks;
    std::shared_ptr<ShellContext> shell;
};

// The scope's records; no shell where work runs in the frame.
TrustScope trust_scope(const AreaScope& scope);

// Appends the certificate to the engine's trusted list unless a certificate
// with the same DER is there; either way every document is validated anew
// and every page drawn again.
void add_trusted_certificate(const TrustScope& scope, const sign::Certificate& certificate);

// The list becomes the engine's trusted certificates; every signed document
// is validated anew off the interface thread, its signatures pending until
// then, and every page drawn again.
void apply_trusted_certificates(const TrustScope& scope,
                                std::vector<sign::Certificate> certificates);

// Asks for a folder and writes the certificate there as PEM text, named
// after its subject's common name with ".cer".
void export_certificate(FileTransfers& transfers, NoticeState& notice,
                        std::weak_ptr<ShellContext> shell, const sign::Certificate& certificate);

}  // namespace ts::ui
