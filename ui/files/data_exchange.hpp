#pragma once
// The file dialogs that move comments and form field values between the
// active document and data files, and what an export carries through its
// dialog; ui/export_ui/export_actions.hpp runs the export and the import.
#include <string>
#include <string_view>

#include "engine/engine.hpp"
#include "ui/files/file_picker.hpp"

namespace ts::ui {

// What a data export carries through its save dialog.
struct DataExport {
    engine::DocumentId document = 0;
    bool comments = false;
    bool form_data = false;
};

// The save dialog of an export: comments, the form data of a plain form, or
// the form data of an XFA form (XML and XDP first).
FileDialogRequest data_export_dialog(std::string_view base, bool comments, bool xfa_form);
// The open dialog of an import: one file of any data format.
FileDialogRequest data_import_dialog();

}  // namespace ts::ui
