/*
 * Lists the active document's scripts and turns a click on Save or Delete into one edit. The state
 * carries the typed name and source, the cached list and the pending edit between the steps. The
 * body fetches the list, draws the widgets and then records the edit; the step before closing
 * takes that edit out and applies it. The scripts are decoded again once the session's edit
 * counter differs from the one they were listed for.
 */
#include "ui/dialogs/document_js_dialog.hpp"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <array>
#include <utility>

#include "base/white_space.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/footer_button_row.hpp"
#include "ui/widgets/inset_frame.hpp"
#include "ui/widgets/multiline_box.hpp"
#include "ui/widgets/prompt_card.hpp"

namespace ts::ui {

namespace {

const FontId kText{13.0f};

// The active document's scripts; none without an editable document.
const std::vector<forms::DocumentScript>& listed_scripts(const Documents& documents,
                                                         DocumentJsState& state) {
    const DocumentTab* tab = active_document_tab(documents);
    const engine::Session* session = tab ? session_of(documents, tab->document_id) : nullptr;
    // Clears the list together with its key, so no rows of an earlier document remain and the next
    // document is read afresh.
    if (session == nullptr || !session->document) {
        state.scripts.clear();
        state.listed_for.reset();
        return state.scripts;
    }
    // The counter alone would not do: two documents may both stand at 3 edits, and switching
    // between them would keep the wrong list. An empty key equals no pair, so the first call reads
    // the scripts.
    const std::pair listed{session->id, session->edit_count};
    if (state.listed_for != listed) {
        state.scripts = forms::document_javascripts(*session->document);
        state.listed_for = listed;
    }
    return state.scripts;
}

bool lists_name(const std::vector<forms::DocumentScript>& scripts, std::string_view name) {
    for (const forms::DocumentScript& script : scripts)
        if (script.name == name) return true;
    return false;
}

}  // namespace

void doc_js_name_row(std::string& name) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(imgui_text(tr("Script Name:")).c_str());
    ImGui::SameLine();
    ImGui::SetNextItemWidth(240.0f);
    ImGui::InputText("##doc-js-name", &name);
}

void doc_js_list(const std::vector<forms::DocumentScript>& scripts, const ThemePalette& palette,
                 DocumentJsState& state) {
    InsetFrame frame("doc-js-list", palette, 120.0f, 0.0f);
    if (!frame.visible()) return;
    if (scripts.empty()) {
        card_label(tr("This document has no document-level scripts."), kText,
                   palette.text_secondary);
        return;
    }
    for (std::size_t i = 0; i < scripts.size(); ++i) {
        const forms::DocumentScript& script = scripts[i];
        // The row's index keeps two scripts with the same label apart as widgets.
        ImGui::PushID(static_cast<int>(i));
        // The highlight follows the name box, so typing a listed name marks its row too. A click
        // replaces the source being edited.
        if (ImGui::Selectable(imgui_label(script.name).c_str(), script.name == state.name)) {
            state.name = script.name;
            state.source = script.script;
        }
        ImGui::PopID();
    }
}

void document_js_body(const Documents& documents, DocumentJsState& state, DialogFrame& frame,
                      const ThemePalette& palette) {
    card_text(tr("Document JavaScripts"), semibold_font(18.0f), palette.text_primary);
    vertical_gap(6.0f);
    // An edit below changes the document, not this list: the next frame
    // lists the scripts again.
    const std::vector<forms::DocumentScript>& scripts = listed_scripts(documents, state);
    doc_js_name_row(state.name);
    vertical_gap(4.0f);
    doc_js_list(scripts, palette, state);
    vertical_gap(6.0f);
    multiline_box("##doc-js-script", state.source, 8, {}, palette);
    vertical_gap(8.0f);
    // The trimmed copy is what gets saved or looked up; the box keeps the text as typed.
    const std::string name(base::trim_white_space(state.name));
    constexpr std::array<std::string_view, 2> kFurther{"Close", "Delete"};
    const std::optional<std::string_view> clicked = footer_button_row("Save", kFurther);
    // Save with a blank name, or Delete with a name not in the list, matches no branch and does
    // nothing.
    if (clicked == "Save" && !name.empty()) {
        state.edit = engine::edits::SetDocumentJavaScript{name, state.source};
    } else if (clicked == "Delete" && lists_name(scripts, name)) {
        state.edit = engine::edits::SetDocumentJavaScript{name, std::nullopt};
    } else if (clicked == "Close") {
        frame.close_requested = true;
    }
}

namespace {

void document_js_dialog(DocumentJsState& state, const AreaScope& scope, DialogFrame& frame,
                        ShellContext& context) {
    document_js_body(scope.documents, state, frame, theme_palette(context.imgui()));
}

// "Delete" empties the name and the text as it asks for the edit, whether
// the engine takes it or not; a saved script keeps them.
void apply_script_edit(DocumentJsState& state, const AreaScope& scope, DialogFrame&) {
    // Taking the edit out leaves the state empty, so a later frame cannot apply it a second time.
    std::optional<engine::edits::SetDocumentJavaScript> edit =
        std::exchange(state.edit, std::nullopt);
    if (!edit) return;
    // Has to come before the move below, after which the edit's contents can no longer be relied
    // on.
    if (!edit->script) {
        state.name.clear();
        state.source.clear();
    }
    apply_edit(scope.edit_scope(), std::move(*edit));
}

constexpr DialogEntry<DocumentJsState> kDocumentJsDialogs[] = {
    {.kind = Dialog::DocumentJs, .width = 640.0f, .draw = document_js_dialog,
     .before_close = apply_script_edit},
};

}  // namespace

// The table has static storage, so the span stays valid after the call.
std::span<const DialogEntry<DocumentJsState>> document_js_dialogs() { return kDocumentJsDialogs; }

}  // namespace ts::ui
