/*
 * Builds the page area's context menu anew in each frame it is open. Entries change little
 * themselves: they leave a request flag or an edit in a pending slot for the code that drew the
 * page to pick up. A slot holds one edit, so a choice made here replaces one already waiting. Link
 * and comment entries come before Copy and the markups, the form entries follow, and the question
 * to the local AI closes the menu. Which groups appear depends on which optional inputs are set.
 */
#include "ui/page_tools/page_menu.hpp"

#include <imgui.h>

#include <span>
#include <string>

#include "ui/canvas/page_painting.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/comments/comment_layer_state.hpp"
#include "ui/comments/comment_menu.hpp"
#include "ui/comments/comment_records.hpp"
#include "ui/comments/comment_tools_step.hpp"
#include "ui/comments/text_markups.hpp"
#include "ui/forms/arrange_entries.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/links/link_menu.hpp"
#include "ui/prepare/field_selection.hpp"
#include "ui/prepare/prepare_state.hpp"
#include "ui/toolkit/text.hpp"

namespace ts::ui {

namespace {

void selection_entries(PagePaintInputs& in) {
    const auto selection = selection_quads(in.view, in.caches, in.pages);
    // A selection that yields no quads counts as none, which disables both Copy and the markup
    // submenu.
    const bool selected = selection && !selection->second.empty();
    if (ImGui::MenuItem(imgui_label(tr("Copy")).c_str(), "Ctrl+C", false, selected))
        in.area.overlays.copy_requested = true;
    CommentLayerInputs* layer = in.comment_layer;
    const bool markups = selected && layer && layer->editing_allowed && layer->tools;
    // ImGui wants EndMenu only after BeginMenu returned true, so a closed or disabled submenu
    // leaves here.
    if (!ImGui::BeginMenu(imgui_label(tr(kMarkupSubmenu)).c_str(), markups)) return;
    text_markup_choice_menu(
        {in.view, in.area.overlays, in.caches, in.pages, layer->pending_edit, *layer->tools});
    ImGui::EndMenu();
}

// The selected comment of the page the menu was opened on: its attachment
// entries, "Set status", "Colour", "Properties…" and "Delete".
void comment_entries(CommentLayerInputs& layer) {
    const auto& anchor = layer.state.menu_anchor;
    // The selection may lie on another page than the one the menu was opened on; its entries are
    // then left out.
    if (!layer.selected || !anchor || layer.selected->first != anchor->first) return;
    const auto [page, index] = *layer.selected;
    // The selection is only a page and an index, so it is looked up again and may no longer match
    // a record.
    const annot::CommentRecord* record = find_top_level_comment(layer.reading.records, page, index);
    if (!record) return;
    if (layer.attachment_request)
        attachment_menu(*layer.attachment_request, layer.attachments, page, index);
    if (layer.editing_allowed && layer.tools)
        comment_menu(layer.pending_edit, page, index, layer.tools->author, *record);
    if (layer.properties_request && ImGui::MenuItem(imgui_label(tr("Properties…")).c_str(), nullptr,
                                                    false, layer.editing_allowed))
        *layer.properties_request = std::pair{page, index};
    // A locked comment keeps the entry visible but disabled.
    if (ImGui::MenuItem(imgui_label(tr("Delete")).c_str(), nullptr, false,
                        layer.editing_allowed && !record->locked)) {
        layer.pending_edit = engine::edits::DeleteComment{page, index};
        // The selection names the comment by its index, so it must not outlive the deletion.
        layer.selected.reset();
    }
    // Reached only when a comment was found, so the menu never starts with a stray line.
    ImGui::Separator();
}

void arrange_submenu(std::string_view label, std::span<const ArrangeEntry> entries,
                     const ArrangeEntryContext& context) {
    // The submenu opens even when the arrangement is not possible; the context's enabled flag
    // disables the entries inside.
    if (!ImGui::BeginMenu(imgui_label(tr(label)).c_str())) return;
    for (const ArrangeEntry& entry : entries)
        translated_check_menu_item(context, entry.operation, entry.label);
    ImGui::EndMenu();
}

void prepare_form_entries(AreaToolInputs& tools, PrepareInputs& prepare) {
    PrepareState& state = prepare.state;
    // The primary widget is kept apart from the others, so both are counted: a primary and one
    // more make 2, enough to align or match sizes but not to distribute.
    const std::size_t selected = (state.selected ? 1 : 0) + state.also_selected.size();
    const bool changeable = tools.modify_allowed && prepare.fields;
    const std::span<const forms::FormField> fields =
        prepare.fields ? std::span<const forms::FormField>(*prepare.fields)
                       : std::span<const forms::FormField>();
    ArrangeEntryContext context{changeable && selected >= 2, tools.pending_edit, fields, state};
    ImGui::Separator();
    arrange_submenu(kAlignSubmenu, kAlignEntries, context);
    context.enabled = changeable && selected >= 3;
    arrange_submenu(kDistributeSubmenu, kDistributeEntries, context);
    // The context is shared by the three submenus, so the limit raised to three for distributing
    // has to be set back to two.
    context.enabled = changeable && selected >= 2;
    arrange_submenu(kSameSizeSubmenu, kSameSizeEntries, context);
    // Widgets selected without a primary one are not enough here.
    const bool primary = changeable && state.selected;
    if (ImGui::MenuItem(imgui_label(tr("Duplicate…")).c_str(), nullptr, false, primary))
        state.duplicate_request = state.selected->field;
    if (ImGui::MenuItem(imgui_label(tr("Delete selected fields")).c_str(), nullptr, false, primary))
        tools.pending_edit = delete_selected_fields_command(state);
}

}  // namespace

void page_context_menu(PagePaintInputs& in) {
    if (in.area_tools)
        link_menu_entries(in.area_tools->state.links, in.area_tools->pending_edit,
                          in.area_tools->modify_allowed);
    if (in.comment_layer) comment_entries(*in.comment_layer);
    selection_entries(in);
    if (in.area_tools && in.area_tools->prepare)
        prepare_form_entries(*in.area_tools, *in.area_tools->prepare);
    ImGui::Separator();
    if (ImGui::MenuItem(imgui_label(tr("Ask local AI")).c_str()))
        in.area.overlays.ask_local_ai_requested = true;
}

}  // namespace ts::ui
