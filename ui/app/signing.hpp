#pragma once
// Signing with a digital ID in the program: the signing area's records
// gathered from the App, its dialog in the dialog hub, its file pickers and
// its work polled each frame.
#include <cstdint>
#include <optional>
#include <string>

#include "ui/sign_ui/sign_state.hpp"
#include "ui/sign_ui/signing_records.hpp"

namespace ts::ui {

struct App;

SignScope sign_scope(App& app);

// Starts a signing and opens the Sign dialog.
void start_signing(App& app, std::uint64_t page, SignaturePlacement placement,
                   std::optional<std::string> field_name, bool certify);

// The Sign dialog's body for the dialog hub; true when it is to close (the
// signing under way is dropped then).
bool sign_dialog_body(App& app);

// Takes finished signing work, starts the save picker of a signed copy and
// drops a signing whose dialog has closed.
void poll_signing(App& app);

}  // namespace ts::ui
