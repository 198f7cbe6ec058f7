#pragma once
// Document Properties: its five tabs over the "props" grid, the edit
// buffers of the description and the initial view, and the edits that OK
// applies (what differs between the buffers and the document).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/document_edit.hpp"
#include "organize/initial_view.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/dialogs/property_states.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/requests/dialog_kind.hpp"
#include "ui/requests/requests.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

// Every frame the dialog is Properties, before the window: buffers that
// are missing or belong to another document are filled from the active
// one; on the Fonts tab its font report is read first, or a worker started
// that reads it (font_report_read.hpp).
void prepare_properties_buffers(Documents& documents, PropertyDialogStates& states,
                                const Requests& requests);
// The buffers, and a font reading, live only while a dialog is open.
void drop_properties_buffers(PropertyDialogStates& states);

// The description edits in key order, then one initial-view edit; empty
// without buffers or when nothing differs.
std::vector<engine::DocumentEdit> pending_properties_edits(const Documents& documents,
                                                           const PropertyDialogStates& states);

// Field by field; the zoom only for a custom magnification (a NaN never
// equals), the language absent only equal to absent.
bool same_initial_view(const organize::InitialView& a, const organize::InitialView& b);

// One grid row: the translated label in `colour`, then a 420-point value
// cell with the text, or "-" in `colour` when it is empty.
void property_row(Color32 colour, std::string_view label, std::string_view value);
std::string_view yes_no_text(bool flag);

// The five tab labels; a click writes Properties with that tab into
// `kind_after`.
void properties_tab_row(std::uint8_t tab, DialogKind& kind_after);

// "512 bytes (512 bytes)", "1.5 KB (1536 bytes)", "1.0 MB (1048576 bytes)".
std::string file_size_text(std::uint64_t bytes);
// The first page's size in the unit setting (0 in, 1 mm, 2 cm, 3 pt).
std::string page_size_text(double width, double height, std::uint8_t units);

// The whole window: title, tabs, grid and footer; page sizes in `units`.
// OK and an earlier version chosen are recorded in the states.
void document_properties_body(const Documents& documents, PropertyDialogStates& states,
                              const Requests& requests, std::uint8_t units, DialogFrame& frame,
                              const ThemePalette& palette);

}  // namespace ts::ui
