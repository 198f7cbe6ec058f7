#pragma once
// Signing with a digital ID in the program: the signing's records gathered
// from the scope, the Sign dialog's body with its file pickers, and its work
// polled each frame.
#include <cstdint>
#include <optional>
#include <string>

#include "ui/requests/area_scope.hpp"
#include "ui/sign_ui/sign_state.hpp"
#include "ui/sign_ui/signing_records.hpp"

namespace ts::ui {

SignScope sign_scope(SignState& sign, const AreaScope& scope);

// Starts a signing and opens the Sign dialog.
void start_signing(SignState& sign, const AreaScope& scope, std::uint64_t page,
                   SignaturePlacement placement, std::optional<std::string> field_name,
                   bool certify);

// The Sign dialog's body; true when it is to close (the signing under way
// is dropped then).
bool sign_dialog_body(SignState& sign, const AreaScope& scope);

// Takes finished signing work, starts the save picker of a signed copy and
// drops a signing whose dialog has closed.
void poll_signing(SignState& sign, const AreaScope& scope);

}  // namespace ts::ui
