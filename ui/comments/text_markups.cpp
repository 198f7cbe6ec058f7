/*
 * Turns the text selection into an add-comment edit for one of the four markups. The menu fetches
 * the selection's quadrilaterals, text_markup_edit wraps them in the tool's look, and the result
 * waits in pending_edit.
 */
#include "ui/comments/text_markups.hpp"

#include <imgui.h>

#include <utility>

#include "ui/canvas/page_caches.hpp"
#include "ui/canvas/page_overlays.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/toolkit/text.hpp"

namespace ts::ui {

bool is_text_markup_tool(CommentKind kind) {
    // Relies on the four markups standing next to each other in CommentKind, from Highlight to
    // Squiggly.
    return kind >= CommentKind::Highlight && kind <= CommentKind::Squiggly;
}

engine::DocumentEdit text_markup_edit(std::uint64_t page, std::vector<annot::Quad> quads,
                                      CommentKind tool, const CommentToolState& tools) {
    // Highlight becomes 0 and the others their distance from it, so MarkupStyle has to list the
    // markups in CommentKind's order.
    const auto style = static_cast<annot::MarkupStyle>(
        static_cast<std::uint8_t>(tool) - static_cast<std::uint8_t>(CommentKind::Highlight));
    return new_comment_edit(page, tools, tool, annot::kinds::TextMarkup{style, std::move(quads)},
                            {});
}

void text_markup_choice_menu(TextMarkupMenuInputs in) {
    for (const TextMarkupChoice& choice : kTextMarkupChoices) {
        if (!ImGui::Button(imgui_label(tr(choice.label)).c_str())) continue;
        if (auto selection = selection_quads(in.view, in.caches, in.pages)) {
            // Replaces an edit that is already waiting.
            in.pending_edit = text_markup_edit(selection->first, std::move(selection->second),
                                               choice.tool, in.tools);
            // Both copies are cleared, the view's and the one the menu keeps.
            in.view.text_selection.reset();
            in.overlays.menu_selection.reset();
        }
        ImGui::CloseCurrentPopup();
    }
}

}  // namespace ts::ui
