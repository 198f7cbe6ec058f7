/*
 * Decides whether a command can be used now, what its label says and how its shortcut is written.
 * command_enabled and command_label both find the active session by id first; enabled_for then
 * weighs the row's requirement against the session's permissions and contents. Everything is
 * computed from the current state on each call and nothing is stored, so the answers follow edits,
 * undo and unlocking at once.
 */
#include "engine/command_availability.hpp"

#include <algorithm>

#include "engine/permission_queries.hpp"
#include "engine/session_queries.hpp"

namespace ts::engine {
namespace {

// Null both when no document is active and when the id belongs to no open session, so callers need
// only one check.
const Session* active_session(const std::vector<Session>& sessions,
                              std::optional<DocumentId> active) {
    if (!active) return nullptr;
    for (const Session& session : sessions) {
        if (session.id == *active) return &session;
    }
    return nullptr;
}

// Read from the added-items cache as it stands, never waiting for it:
// filling it reads page content, which a per-frame query must not do. While
// the listing after the open is still read, there is nothing to change yet.
bool has_decoration(const Session& session, std::uint8_t kind) {
    const edit::AddedItems* listed = session.added_items_cache.if_ready();
    if (!listed) return false;
    const auto& decorations = listed->decorations;
    return std::any_of(decorations.begin(), decorations.end(), [kind](edit::DecorationKind d) {
        // Kinds are compared as numbers, so the three decoration requirements must keep the same
        // values as their DecorationKind counterparts.
        return static_cast<std::uint8_t>(d) == kind;
    });
}

bool enabled_for(const Session& session, CommandRequirement requirement) {
    using R = CommandRequirement;
    const PermissionState state = permission_state(session);
    const bool editable = state.editable;
    // Editing needs both an editable session and the permission bit; most cases below build on
    // this pair.
    const bool modify = editable && state.allows_any(crypt::kPermModify);
    const bool has_fields = !session.form_fields->empty();
    switch (requirement) {
        case R::HasHeaderFooter:
        case R::HasWatermark:
        case R::HasBackground:
            return modify && has_decoration(session, static_cast<std::uint8_t>(requirement));
        case R::Always:
        case R::HasDocument:
        case R::CoverLayout:
            // The caller has already found a session, so needing a document is met here.
            return true;
        case R::PageChanges:
            return editable && state.allows_any(crypt::kPermAssemble | crypt::kPermModify);
        case R::Modify:
            return modify;
        case R::Annotate:
            return editable && state.allows_any(crypt::kPermAnnotate);
        case R::Copy:
            // Copying changes nothing, so a session that is not editable still allows it; the
            // permission bit counts only for editable ones.
            return !editable || state.allows_any(crypt::kPermCopy);
        case R::FillForms:
            // Either permission is enough to fill in forms, but a document without fields has
            // nothing to fill.
            return editable && state.allows_any(crypt::kPermFillForms | crypt::kPermAnnotate) &&
                   has_fields;
        case R::ModifyComments:
            return modify && !session.structure.inspected.comments.empty();
        case R::ModifyForms:
            return modify && has_fields;
        case R::ModifyRedactions:
            return modify && count_redaction_marks(session) != 0;
        case R::Protect:
            return editable;
        case R::RemoveProtection:
            // Without full access the command asks for the permissions
            // password first.
            return editable && encryption_info(session).has_value();
        case R::Unlock:
            return state.restricted();
        case R::Undo:
            return editable && !session.undo.empty();
        case R::Redo:
            return editable && !session.redo.empty();
    }
    return false;  // the unused byte 13, and bytes past the table
}

}  // namespace

bool command_enabled(const CommandRow& row, const std::vector<Session>& sessions,
                     std::optional<DocumentId> active) {
    // Answered before the lookup, so these commands also work with no document open.
    if (row.requirement == CommandRequirement::Always) return true;
    const Session* session = active_session(sessions, active);
    return session != nullptr && enabled_for(*session, row.requirement);
}

std::string command_label(const CommandRow& row, const std::vector<Session>& sessions,
                          std::optional<DocumentId> active) {
    const Session* session = active_session(sessions, active);
    if (session && session->document) {
        // The label names the step that would be undone, the last on the stack: a label text of
        // "Rotate" gives "Undo Rotate". With an empty stack the row's own label is used.
        if (row.id == "edit.undo" && !session->undo.empty()) {
            return "Undo " + session->undo.back().label.text;
        }
        if (row.id == "edit.redo" && !session->redo.empty()) {
            return "Redo " + session->redo.back().label.text;
        }
    }
    return std::string(row.label);
}

std::string format_shortcut(const CommandShortcut& shortcut, bool symbols) {
    std::string text;
    if (symbols) {
        if (shortcut.control) text += "\u2303";
        if (shortcut.shift) text += "\u21E7";
        if (shortcut.primary) text += "\u2318";
        text += shortcut.key;
        return text;
    }
    // Primary and control share one key in this style, so having both set still writes Ctrl+ once.
    // Primary and shift with Z gives Ctrl+Shift+Z here and ⇧⌘Z with symbols.
    if (shortcut.primary || shortcut.control) text += "Ctrl+";
    if (shortcut.shift) text += "Shift+";
    text += shortcut.key;
    return text;
}

}  // namespace ts::engine
