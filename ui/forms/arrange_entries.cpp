#include "ui/forms/arrange_entries.hpp"

#include <imgui.h>

#include <string>

#include "ui/i18n/translate.hpp"
#include "ui/standins/prepare_form.hpp"

namespace ts::ui {

void translated_check_menu_item(const ArrangeEntryContext& context, std::uint8_t operation,
                                std::string_view label) {
    ImGui::BeginDisabled(!context.enabled);
    const bool clicked = ImGui::Button(std::string(tr(label)).c_str());
    ImGui::EndDisabled();
    if (!clicked) return;
    context.pending_edit = arrange_fields_command(context.session, context.selection, operation);
    ImGui::CloseCurrentPopup();
}

}  // namespace ts::ui
