#pragma once
// The sign page of the Sign dialog: reason, location, the ID file's
// password and a certification's permissions; then "Sign", which reads the
// key, asks where the signed copy goes, signs on a worker, writes the copy
// and reloads the document from it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/sign_ui/sign_state.hpp"

namespace ts::ui {

// Draws the sign page; true when the dialog is to close.
bool sign_dialog_ui(SignScope& scope);

// The "Sign" action of the page (also Enter in the password field).
void run_sign_action(SignScope& scope);

// The suggested name of the signed copy: the name less every trailing
// ".pdf", then every trailing ".PDF", and "_signed.pdf".
std::string signed_copy_name(std::string_view file_name);

// The key of an ID for "Sign" (any thread): a store identity, or the ID
// file read with the password, which is wiped.
SigningKeyAnswer read_signing_key(const std::string& id, std::string& password,
                                  const sign::CertificateStore& store);

// Signs the request's document into `path` on a worker; the text of a
// failure before the worker starts (empty: nothing to show).
std::optional<std::string> sign_and_save(SignScope& scope, SigningRequest request,
                                         std::string path);

// The save picker's answer: signs into the first path; a failure becomes
// the notice; no path drops the request.
void finish_signed_copy_pick(SignScope& scope, SigningRequest request,
                             const std::vector<std::string>& paths);

// The signed copy's last steps once it is written: reload, watch, the
// Signatures panel and the notice.
void finish_signing(SignScope& scope, const SigningWork& work,
                    const std::expected<cos::SharedBytes, std::string>& answer);

// Applies finished work of the dialog and of the signing to the list, the
// page and the notice.
void poll_sign_work(SignScope& scope);

}  // namespace ts::ui
