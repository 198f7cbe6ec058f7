/*
 * Decides from the active tab, its session and the Combine state whether a command can run, and
 * picks the notice to show when it can't. The check runs from general to specific: the Combine
 * lists' own undo and redo come first, then the engine's rule for the command's requirement, then
 * view state such as selections and view history. The notices follow a similar path, with undo,
 * redo and the lack of a document settled before the reasons that need a tab.
 */
#include "ui/command_rules/availability.hpp"

#include <algorithm>

#include "ui/canvas/documents.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/canvas/text_selection.hpp"
#include "ui/command_rules/session_queries.hpp"
#include "ui/command_table/command_table.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/requests/requests.hpp"
#include "ui/combine_ui/combine_state.hpp"

namespace ts::ui {

namespace {

std::optional<engine::DocumentId> active_document_id(const Documents& documents) {
    const DocumentTab* tab = active_document_tab(documents);
    return tab ? std::optional(tab->document_id) : std::nullopt;
}

// An active document tab takes precedence, so the Combine flag counts only while there is none.
bool combine_tool_selected(const Documents& documents) {
    return !active_document_tab(documents) && documents.combine_tab_open &&
           documents.combine_tab_selected;
}

// The selection is resolved against the cached text of its page. Until that text is in the cache
// the answer is false even though a selection exists, and a selection that yields an empty string
// counts as none.
bool tab_has_selected_text(const DocumentTab& tab) {
    if (!tab.view.text_selection) return false;
    const auto text = tab.caches.page_texts.find(tab.view.text_selection->page);
    if (text == tab.caches.page_texts.end() || !text->second) return false;
    const auto selected = selection_text(*tab.view.text_selection, *text->second);
    return selected && !selected->empty();
}

// Expects an active document tab, which command_refusal checks first. The switch has no default
// label, so compilers that warn about unhandled enumerators can point out a new requirement.
std::string refusal_with_tab(Documents& documents, Requirement requirement) {
    switch (requirement) {
        case Requirement::PageChanges:
        case Requirement::ContentChanges:
        case Requirement::Annotate:
            return std::string(tr("The document's security settings don't allow this change"));
        case Requirement::CopyContent:
            return copy_refused_text();
        case Requirement::FillForms:
            return std::string(tr("This document has no form fields you can fill in"));
        case Requirement::CommentsPresent:
            return std::string(tr("This document has no comments to flatten"));
        case Requirement::FormFieldsPresent:
            return std::string(tr("This document has no form fields to flatten"));
        case Requirement::RedactionMarksPresent:
            return std::string(
                tr("There are no redaction marks (mark text, areas or pages first)"));
        case Requirement::HeaderFooterPresent:
        case Requirement::WatermarkPresent:
        case Requirement::BackgroundPresent: {
            // Until the added items have been read, their absence isn't known, so the notice asks
            // for patience instead of claiming that the document has none.
            const engine::Session* session = active_session(documents);
            if (session && !session->added_items_cache.ready())
                return std::string(
                    tr("Still reading this document's content: try again in a moment"));
            // The requirement's numeric value is the index, so these three must stay the first
            // values of Requirement and in this order: the watermark has value 1 and picks the
            // second word. Inserting a value before them would name the wrong kind or read past
            // the end.
            static constexpr std::string_view kKinds[] = {"header or footer", "watermark",
                                                          "background"};
            const std::string_view kind = kKinds[static_cast<std::size_t>(requirement)];
            // The sentence and the kind are translated separately, so each kind needs a
            // translation of its own.
            return fill_placeholders(tr("This document has no {kind} to change"),
                                     {{"kind", tr(kind)}});
        }
        case Requirement::Protect:
        case Requirement::Encrypted: {
            const engine::Session* session = active_session(documents);
            // Missing full permissions is reported first, with the file's name, and only otherwise
            // does the notice speak of password protection.
            if (session && !session_has_full_permissions(*session)) {
                return fill_placeholders(tr("{name} is read-only"), {{"name", session->file_name}});
            }
            return std::string(tr("This document isn't password-protected"));
        }
        case Requirement::Restricted:
            return std::string(tr("This document has no restrictions to lift"));
        case Requirement::CanUndo:
            return std::string(tr("Nothing to undo"));
        case Requirement::CanRedo:
            return std::string(tr("Nothing to redo"));
        case Requirement::TwoPageView:
            return std::string(tr("Switch to two-page view first to show the cover page"));
        case Requirement::Always:
        case Requirement::Document:
            break;
    }
    return std::string(tr("Open a document first"));
}

}  // namespace

engine::Session* active_session(Documents& documents) {
    DocumentTab* tab = active_document_tab(documents);
    return tab ? session_of(documents, tab->document_id) : nullptr;
}

bool can_run_command(const Documents& documents, const CombineState& combine,
                     const CommandEntry& entry, bool image_selected) {
    // Only Undo and Redo act on the Combine tool's lists; Revert and the other
    // undo-class rows still need a document.
    if (combine_tool_selected(documents)) {
        // The answer is final here: these lists need no document, and the engine's check below
        // would be asked without one.
        if (entry.id == "edit.undo") return !combine.undo_steps.empty();
        if (entry.id == "edit.redo") return !combine.redo_steps.empty();
    }
    // The checks after this line can only narrow the engine's answer; none of them lets a command
    // through that it refused.
    if (!requirement_met(entry, documents.engine, active_document_id(documents))) return false;
    const DocumentTab* tab = active_document_tab(documents);
    // Copy needs something to take: selected text, an image held by the edit tool, or one selected
    // in the page area. With the page grid showing it is refused whatever is selected.
    if (entry.id == "edit.copy")
        return tab && !tab->page_grid &&
               (tab_has_selected_text(*tab) || image_selected || tab->frame.area.selected_image);
    if (entry.requirement == Requirement::TwoPageView) return tab && tab->view.two_up;
    if (entry.id == "view.next_view") return tab && !tab->view.forward_history.empty();
    if (entry.id == "view.previous_view") return tab && !tab->view.back_history.empty();
    return true;
}

std::string command_refusal(Documents& documents, Requirement requirement) {
    // Undo and redo can be refused with no document open, for instance on the Combine tool with
    // empty lists, so they are answered before the tab check.
    if (requirement == Requirement::CanUndo) return std::string(tr("Nothing to undo"));
    if (requirement == Requirement::CanRedo) return std::string(tr("Nothing to redo"));
    if (!active_document_tab(documents)) return std::string(tr("Open a document first"));
    return refusal_with_tab(documents, requirement);
}

std::vector<std::uint64_t> target_pages(const Documents& documents) {
    const DocumentTab* tab = active_document_tab(documents);
    return tab ? selected_or_current_pages(*tab) : std::vector<std::uint64_t>{};
}

void ask_permissions_password(Documents& documents, Requests& requests,
                              std::optional<std::string> then_run) {
    const DocumentTab* tab = active_document_tab(documents);
    const engine::Session* session = active_session(documents);
    if (!tab || !session) return;
    // This only fills in the request, replacing one that is already there. It holds the document's
    // id, not a pointer to the tab or session, and takes over the command to run afterwards.
    requests.permissions_request = PermissionsRequest{
        session->file_name, {}, std::nullopt, tab->document_id, std::move(then_run)};
}

std::string copy_refused_text() {
    return std::string(tr("The document's security settings don't allow copying text and images"));
}

}  // namespace ts::ui
