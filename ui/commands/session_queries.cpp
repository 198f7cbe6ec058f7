/*
 * Answers whether a command's requirement holds for a document, using only what its engine session
 * stores. An unknown or absent document meets no requirement except Always. The dispatcher adds
 * the checks that depend on the tab and its view.
 */
#include "ui/commands/session_queries.hpp"

#include <algorithm>

#include "ui/commands/command_table.hpp"

namespace ts::ui {

namespace {

// The pointer leads into engine.sessions, so it must not be kept across a change to that list.
const engine::Session* find(const engine::Engine& engine, engine::DocumentId id) {
    const auto it = std::find_if(engine.sessions.begin(), engine.sessions.end(),
                                 [id](const engine::Session& s) { return s.id == id; });
    return it == engine.sessions.end() ? nullptr : &*it;
}

}  // namespace

// Until the engine answers these itself: permissions are not read, and the
// presence tests (decorations, comments, fields, marks, encryption) say no.
bool requirement_met(const CommandEntry& entry, const engine::Engine& engine,
                     std::optional<engine::DocumentId> document) {
    if (entry.requirement == Requirement::Always) return true;
    const engine::Session* session = document ? find(engine, *document) : nullptr;
    if (session == nullptr) return false;
    // A session can exist without a document value. Viewing and copying still pass for it, but
    // edits, undo and redo do not.
    const bool editable = session->document.has_value();
    switch (entry.requirement) {
        case Requirement::Document:
        case Requirement::CopyContent:
        case Requirement::TwoPageView:
            return true;
        case Requirement::PageChanges:
        case Requirement::ContentChanges:
        case Requirement::Annotate:
        case Requirement::Protect:
            return editable;
        case Requirement::FillForms:
            return editable && !session->form_fields->empty();
        case Requirement::CanUndo:
            return editable && !session->undo.empty();
        case Requirement::CanRedo:
            return editable && !session->redo.empty();
        default:
            return false;
    }
}

// A recorded password is enough to deny full permissions, even when the document is editable.
bool session_has_full_permissions(const engine::Session& session) {
    return session.document.has_value() && !session.password.has_value();
}

// The engine and document are not consulted, so the label is the table's text for every document.
std::string menu_label(const CommandEntry& entry, const engine::Engine&,
                       std::optional<engine::DocumentId>) {
    return std::string(entry.label);
}

}  // namespace ts::ui
