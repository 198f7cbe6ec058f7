#pragma once
// The signature capture dialog in the modal hub: its body, its picture
// picker, and "Apply", which saves the graphic and picks its Fill & Sign
// tool.
#include <string>
#include <vector>

namespace ts::ui {

struct App;
struct DialogOutcome;
class ShellContext;

void signature_dialog(App& app, DialogOutcome& outcome, ShellContext& context);

// Saves the dialog's graphic as the signature or initials.
void apply_signature_capture(App& app);

// Files dropped while the dialog shows its Image or Scan tab: the first is
// imported, or becomes the photo. False when the dialog does not take them.
bool take_signature_drop(App& app, const std::vector<std::string>& dropped);

}  // namespace ts::ui
