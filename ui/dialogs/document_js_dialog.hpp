#pragma once
// The Document JavaScripts dialog: the document-level scripts of the active
// document, a name and a source being edited, and Save, Close and Delete,
// each save or delete one undoable edit.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.hpp"
#include "forms/document_javascripts.hpp"
#include "engine/document_edit.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

struct Documents;

struct DocumentJsState {
    std::string name;
    std::string source;
    // Listing decodes every script, so the list is read again only when
    // the document or its edit counter has changed.
    std::vector<forms::DocumentScript> scripts;
    std::optional<std::pair<engine::DocumentId, std::uint64_t>> listed_for;
    // Save's or Delete's edit of this frame (no script: delete).
    std::optional<engine::edits::SetDocumentJavaScript> edit;
};

// Save and Delete only record the edit, which is applied before the dialog
// closes.
void document_js_body(const Documents& documents, DocumentJsState& state, DialogFrame& frame,
                      const ThemePalette& palette);

std::span<const DialogEntry<DocumentJsState>> document_js_dialogs();

// The label "Script Name:" and the box "doc-js-name", 240 points wide.
void doc_js_name_row(std::string& name);

// The scroll area "doc-js-list" with one selectable row per script (or the
// note that there is none); a click loads the script into the state.
void doc_js_list(const std::vector<forms::DocumentScript>& scripts, const ThemePalette& palette,
                 DocumentJsState& state);

}  // namespace ts::ui
