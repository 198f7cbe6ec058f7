#pragma once
// The signature capture dialog in the modal hub: its body, its picture
// picker, and "Apply", which saves the graphic and picks its Fill & Sign
// tool.
namespace ts::ui {

struct App;
struct DialogOutcome;
class ShellContext;

void signature_dialog(App& app, DialogOutcome& outcome, ShellContext& context);

// Saves the dialog's graphic as the signature or initials.
void apply_signature_capture(App& app);

}  // namespace ts::ui
