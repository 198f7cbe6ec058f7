#pragma once
// Files attached to a document: read to be opened as unsaved documents, or
// saved.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

// An attachment read to open as an unsaved document: from memory, nothing
// written to disk.
struct AttachmentToOpen {
    std::string name;   // the file name, made safe, the tab is named by
    std::string shown;  // the attachment's own name, for a failure to open
    cos::SharedBytes bytes;
};

// Reads the document's attachment number `index`: to open (`open`) it is
// handed back; else the save dialog starts for it. A failure becomes the
// notice. Nothing happens for an unknown document or index.
std::optional<AttachmentToOpen> attachment_to_open(const AreaScope& scope, DocumentId document,
                                                   std::size_t index, bool open);

// Reads the attachment and opens it in a tab of its own (`open`), else
// starts the save dialog for it.
void open_attachment(const AreaScope& scope, DocumentId document, std::size_t index, bool open);

// Opens the attachment read as an unsaved document in front, from memory;
// documents then show in place of the Home page.
void open_attachment_tab(const AreaScope& scope, AttachmentToOpen attachment);

// The save dialog's completion: writes the bytes to the first chosen path
// and says how that went; nothing when the dialog was cancelled.
void finish_attachment_save(cos::SharedBytes bytes, NoticeState& notice,
                            const std::vector<std::string>& paths);

}  // namespace ts::ui
