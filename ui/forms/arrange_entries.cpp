/*
 * Draws one arrangement entry as a button and, when clicked, puts the command built from the
 * current selection into the caller's edit slot.
 */
#include "ui/forms/arrange_entries.hpp"

#include <imgui.h>

#include <string>

#include "ui/i18n/translate.hpp"
#include "ui/toolkit/text.hpp"

namespace ts::ui {

void translated_check_menu_item(const ArrangeEntryContext& context, ArrangeOp operation,
                                std::string_view label) {
    ImGui::BeginDisabled(!context.enabled);
    const bool clicked = ImGui::Button(imgui_label(tr(label)).c_str());
    // Closed before the early return, since an open pair would go on disabling later widgets.
    ImGui::EndDisabled();
    if (!clicked) return;
    const PrepareState& s = context.selection;
    context.pending_edit =
        s.selected ? arrange_fields_command(context.fields, *s.selected, s.also_selected, operation)
                   : std::nullopt;
    ImGui::CloseCurrentPopup();
}

}  // namespace ts::ui
