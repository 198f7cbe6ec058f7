#pragma once
// The signature capture dialog in the modal hub: its body, its picture
// picker, and "Apply", which saves the graphic and picks its Fill & Sign
// tool.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/canvas/page_point.hpp"
#include "ui/settings/records.hpp"

namespace ts::ui {

struct App;
struct DocumentTab;
struct DialogOutcome;
class ShellContext;

void signature_dialog(App& app, DialogOutcome& outcome, ShellContext& context);

// Opens the dialog on a new capture, or on the saved graphic to change it.
void open_signature_capture(App& app, bool initials, const std::optional<SignGraphic>& saved);

// Saves the dialog's graphic as the signature or initials.
void apply_signature_capture(App& app);

// A click with a Fill & Sign tool on a page: its item becomes the tab's
// pending edit (or the text entry opens there); a signature tool with
// nothing saved opens the dialog.
void place_fill_sign_item(App& app, DocumentTab& tab, std::uint64_t page, PdfPoint at);

// Files dropped while the dialog shows its Image or Scan tab: the first is
// imported, or becomes the photo. False when the dialog does not take them.
bool take_signature_drop(App& app, const std::vector<std::string>& dropped);

}  // namespace ts::ui
