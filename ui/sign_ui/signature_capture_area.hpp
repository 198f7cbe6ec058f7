#pragma once
// The signature capture dialog in the program: its entry in the dialog
// window, its picture picker, and "Apply", which saves the graphic and picks
// its Fill & Sign tool; the Fill & Sign tools' clicks on a page.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ui/canvas/page_point.hpp"
#include "ui/fill_sign/fill_sign_state.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/settings/records.hpp"

namespace ts::ui {

struct DocumentTab;

std::span<const DialogEntry<FillSignState>> signature_capture_dialogs();

// Opens the dialog on a new capture, or on the saved graphic to change it.
void open_signature_capture(FillSignState& fill_sign, const AreaScope& scope, bool initials,
                            const std::optional<SignGraphic>& saved);

// Saves the dialog's graphic as the signature or initials.
void apply_signature_capture(FillSignState& fill_sign, const AreaScope& scope);

// A click with a Fill & Sign tool on a page: its item becomes the tab's
// pending edit (or the text entry opens there); a signature tool with
// nothing saved opens the dialog.
void place_fill_sign_item(FillSignState& fill_sign, const AreaScope& scope, DocumentTab& tab,
                          std::uint64_t page, PdfPoint at);

// Files dropped while the dialog shows its Image or Scan tab: the first is
// imported, or becomes the photo. False when the dialog does not take them.
bool take_signature_drop(FillSignState& fill_sign, const AreaScope& scope,
                         const std::vector<std::string>& dropped);

}  // namespace ts::ui
