#pragma once
// The Sign dialog's body: the digital-ID list page, the page that
// configures an ID (from a file, or a new self-signed one), and the sign
// page after them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sign/sign_error.hpp"
#include "ui/sign_ui/sign_state.hpp"

namespace ts::ui {

// Draws the page of the signing under way; true when the dialog is to close.
bool digital_id_setup_dialog_ui(SignScope& scope);

// The text of a digital-ID error as it stands.
std::string sign_error_text(const sign::SignError& error);

// "The password is incorrect." or the error's own text.
std::string id_file_error_text(const sign::SignError& error);

// Reads the form's ID file with its password on a worker; the error text
// when the worker cannot start.
std::optional<std::string> import_digital_id_file(SignScope& scope, const DigitalIdSetupForm& form);

// Reads and decodes an ID file (any thread): its certificate, or the
// error line's text. The password is wiped.
AddedIdAnswer read_id_file_certificate(const std::string& path, std::string& password);

// The ID file picker's answer for the dialog of `generation`.
void finish_id_file_pick(SignScope& scope, std::uint64_t generation,
                         const std::vector<std::string>& paths);

}  // namespace ts::ui
