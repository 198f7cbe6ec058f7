#pragma once
// Comments and form field values moved between the active document and
// data files: the export asks where to save and writes what the engine
// made in the chosen file's format; the import reads a chosen file into
// the document as one undoable edit.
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
