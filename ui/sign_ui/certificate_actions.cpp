/*
 * Changes the engine's list of trusted certificates and exports single certificates as files.
 * Adding one certificate goes through the same path as replacing the whole list, so checks and
 * page images are renewed in one place.
 */
#include "ui/sign_ui/certificate_actions.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/save_session.hpp"
#include "sign/certificate_file.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/files/result_files.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/open_worker/signature_checks.hpp"
#include "ui/sign_ui/certificate_texts.hpp"

namespace ts::ui {

// A null shell is the sign for work done in the call, so it is passed on only when work may run on
// a thread.
TrustScope trust_scope(const AreaScope& scope) {
    return {scope.documents, scope.signature_checks,
            scope.synchronous_work ? nullptr : scope.shell};
}

void add_trusted_certificate(const TrustScope& scope, const sign::Certificate& certificate) {
    // The list is copied, extended and handed back whole; the engine's own list is not edited in
    // place.
    std::vector<sign::Certificate> trusted = *scope.documents.engine.trusted_certificates;
    const bool known = std::ranges::any_of(
        trusted, [&](const sign::Certificate& c) { return c.der == certificate.der; });
    if (!known) trusted.push_back(certificate);
    apply_trusted_certificates(scope, std::move(trusted));
}

void apply_trusted_certificates(const TrustScope& scope,
                                std::vector<sign::Certificate> certificates) {
    // The engine's list is changed while the arguments are evaluated, so it is in place before the
    // checks start over.
    scope.checks.start_over(
        engine::change_trusted_certificates(scope.documents.engine, std::move(certificates)),
        scope.shell);
    for (DocumentTab& tab : scope.documents.tabs) invalidate_page_images(tab);
}

void export_certificate(FileTransfers& transfers, NoticeState& notice,
                        std::weak_ptr<ShellContext> shell, const sign::Certificate& certificate) {
    const std::string pem = sign::certificate_pem(certificate);
    std::vector<ResultFile> files{
        {certificate_file_name(certificate), cos::share_bytes(cos::Bytes(pem.begin(), pem.end()))}};
    save_files_to_folder(transfers, notice, std::move(shell), std::move(files),
                         std::string(tr("Export certificate")));
}

}  // namespace ts::ui
