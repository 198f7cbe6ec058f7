#pragma once
// Files attached to a document: opened as unsaved documents, or saved.
#include <cstddef>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "ui/canvas/tab_state.hpp"

namespace ts::ui {

struct App;

// Opens (`open`) or saves the document's attachment number `index`; a
// failure becomes the notice. Nothing happens for an unknown document or
// index.
void open_attachment(App& app, DocumentId document, std::size_t index, bool open);

// The save dialog's completion: writes the bytes to the first chosen path
// and says how that went; nothing when the dialog was cancelled.
void finish_attachment_save(cos::SharedBytes bytes, App& app,
                            const std::vector<std::string>& paths);

}  // namespace ts::ui
