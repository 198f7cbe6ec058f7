#pragma once
// What an edit of a document reads and changes besides the document: the
// documents and their tabs, the edit running on its worker, the page tool an
// edit may give back, the notice, the shell that repaints, the comment
// tools' choices an edit follows, where the requests a document's scripts
// made while the edit ran are handed on, the thread that checks the
// signatures again after a step, the documents being signed or saved, and
// what the comment tools do when an edit ends. The program builds one for
// each call; it only refers to records the program owns.
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/engine.hpp"
#include "engine/session_records.hpp"

namespace ts::engine {
struct DocumentEdit;
}

namespace ts::ui {

struct DocumentTab;
struct Documents;
struct Editing;
struct NoticeState;
struct Workspace;
class ShellContext;
class SignatureChecks;

// Takes what a document's scripts asked for while an edit ran.
using ScriptEffectsHandoff = std::function<void(engine::DocumentId, engine::ScriptEffects)>;

// What the comment tools do with their records of a tab when an edit ends or
// Undo is asked for: the records live in the comment tools' folder, above
// this one, so the program hands the functions over. Null: nothing to do.
struct CommentEditFollowUps {
    // After an edit was applied: the shapes just drawn and a comment's move
    // or resize follow it.
    void (*edit_applied)(DocumentTab& tab, const engine::DocumentEdit& edit) = nullptr;
    // After an edit did not happen: the shapes drawn for it no longer wait.
    void (*edit_not_applied)(DocumentTab& tab) = nullptr;
    // Asked before Undo takes back a step: a shape being placed one vertex
    // at a time loses its last vertex instead; true when one did.
    bool (*undo_took_back_vertex)(DocumentTab& tab) = nullptr;
};

struct EditScope {
    Documents& documents;
    Editing& editing;
    Workspace& workspace;
    NoticeState& notice;
    const std::shared_ptr<ShellContext>& shell;  // null in headless runs
    std::string_view author;                     // written into the comments an edit adds
    bool keep_tool_selected = false;             // a one-use tool stays after its use
    ScriptEffectsHandoff script_effects;
    SignatureChecks* signature_checks = nullptr;  // null: checked in the call
    // The document a signed copy is being made of: the copy replaces it
    // when done, so it takes no edits until then.
    std::optional<engine::DocumentId> document_being_signed;
    // The documents being saved: the session read back from the written
    // file replaces each when done.
    std::vector<engine::DocumentId> documents_being_saved;
    // The documents being opened again from their files: the new version
    // replaces them when done, so they take no edits until then.
    std::vector<engine::DocumentId> documents_being_reloaded;
    CommentEditFollowUps comment_follow_ups;
};

// Whether a signed copy, a save or a reload of the document is being made:
// the document takes no edits, and work done for it waits, until then.
inline bool document_being_replaced(const EditScope& scope, engine::DocumentId document) {
    const auto listed = [document](const std::vector<engine::DocumentId>& documents) {
        return std::ranges::find(documents, document) != documents.end();
    };
    return document == scope.document_being_signed || listed(scope.documents_being_saved) ||
           listed(scope.documents_being_reloaded);
}

// A step that acts on the document as an edit left it, with the scope of the
// frame that runs it.
using EditStep = std::function<void(const EditScope& scope)>;

}  // namespace ts::ui
