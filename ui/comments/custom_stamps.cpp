/*
 * Lists the user's stamps grouped by category and lets one be picked as the page tool, deleted
 * from its menu, or added through a file dialog. A stamp is known by its index in the stamp
 * vector: the page tool stores that index, and the buttons derive their ImGui ids from it.
 * Deleting therefore has to wait until the list is drawn, and it also resets the tool. The
 * category field at the end edits a plain string and can fill it from the categories already in
 * use.
 */
#include "ui/comments/custom_stamps.hpp"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "ui/canvas/workspace.hpp"
#include "ui/files/file_picker.hpp"
#include "ui/files/file_transfers.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/color.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/fitted_buttons.hpp"
#include "ui/widgets/shared_labels.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

constexpr float kStampButtonHeight = 28.0f;
constexpr float kDropDownWidth = 24.0f;
constexpr float kCategoryWidth = 200.0f;

std::vector<FileFilter> stamp_file_filters() {
    return {{std::string(tr("PDF or image")),
             {"pdf", "png", "jpg", "jpeg", "tif", "tiff", "gif", "bmp", "jp2", "j2k", "jpx"}}};
}

// The kind is compared as well as the index, since another kind of tool may hold the same number.
bool is_custom_stamp(const Workspace& workspace, std::size_t index) {
    return workspace.page_tool.kind == PageToolKind::CustomStamp &&
           workspace.page_tool.index == index;
}

// One stamp's button; true when "Delete stamp" was chosen from its menu.
bool stamp_button(const StampPaletteScope& scope, std::size_t index) {
    const CustomStamp& stamp = scope.stamps[index];
    // The index is the position in the whole vector, not within the category, so two stamps with
    // the same name in different categories still get different ids.
    ImGui::PushID(static_cast<int>(index));
    const bool selected = is_custom_stamp(scope.workspace, index);
    if (fitted_selectable(stamp.name, selected, ImGuiSelectableFlags_None,
                          {ImGui::GetContentRegionAvail().x, kStampButtonHeight}))
        scope.workspace.page_tool =
            PageTool{PageToolKind::CustomStamp, 0, static_cast<std::uint32_t>(index)};
    bool delete_chosen = false;
    // The popup attaches to the item drawn just before it, so it must directly follow the stamp's
    // button.
    if (ImGui::BeginPopupContextItem("stamp-menu")) {
        if (ImGui::Selectable(imgui_label(tr("Delete stamp")).c_str())) {
            delete_chosen = true;
            ImGui::CloseCurrentPopup();
        }
        ImGui::EndPopup();
    }
    ImGui::PopID();
    return delete_chosen;
}

}  // namespace

std::vector<std::string> stamp_categories(const std::vector<CustomStamp>& stamps) {
    std::vector<std::string> categories;
    for (const CustomStamp& stamp : stamps) categories.push_back(stamp.category);
    // std::unique removes only neighbouring duplicates, so the sort has to come first.
    std::ranges::sort(categories);  // std::string compares its bytes as unsigned
    categories.erase(std::unique(categories.begin(), categories.end()), categories.end());
    return categories;
}

// Only the last dot counts: "seal.v2.png" gives "seal.v2", "seal" stays whole, and ".png" gives an
// empty name.
std::string default_stamp_name(std::string_view file) {
    const std::size_t dot = file.rfind('.');
    return std::string(dot == std::string_view::npos ? file : file.substr(0, dot));
}

void stamps_palette(const StampPaletteScope& scope, const ThemePalette& palette) {
    section_heading("Custom");
    // The index is kept until the loops end; erasing at once would shift the later stamps while
    // they are still being drawn.
    std::optional<std::size_t> to_delete;
    for (const std::string& category : stamp_categories(scope.stamps)) {
        ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(palette.text_secondary));
        ImGui::TextUnformatted(category.c_str());
        ImGui::PopStyleColor();
        // Each category goes through the full vector, so stamps in a category keep their stored
        // order.
        for (std::size_t i = 0; i < scope.stamps.size(); ++i)
            if (scope.stamps[i].category == category && stamp_button(scope, i)) to_delete = i;
    }
    if (to_delete) delete_custom_stamp(scope.stamps, scope.workspace, *to_delete);
    ImGui::Dummy({0, 4});
    if (dialog_button(tr("Create custom stamp…"), false).clicked)
        pick_stamp_file(scope.transfers, scope.notice, scope.shell);
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("%s", imgui_text(tr("From a PDF page or an image")).c_str());
}

void delete_custom_stamp(std::vector<CustomStamp>& stamps, Workspace& workspace,
                         std::size_t index) {
    if (index >= stamps.size()) return;
    stamps.erase(stamps.begin() + static_cast<std::ptrdiff_t>(index));
    // After the erase, a stored stamp index could name a different stamp or none, so the tool goes
    // back to Select.
    workspace.page_tool = PageTool::Select;
}

void pick_stamp_file(FileTransfers& transfers, NoticeState& notice,
                     std::weak_ptr<ShellContext> shell) {
    FileDialogRequest request;
    request.kind = FileDialogKind::OpenFile;
    request.options.title = std::string(tr(kStampDialogTitle));
    request.options.filters = stamp_file_filters();
    start_file_dialog(transfers, notice, std::move(shell), std::move(request), {},
                      MakeCustomStamp{});
}

bool stamp_category_field(std::string& category, const std::vector<std::string>& categories,
                          std::string_view label) {
    // The "##" prefix makes the label serve as the ImGui id without being shown beside the input.
    const std::string id = "##" + std::string(label);
    ImGui::SetNextItemWidth(kCategoryWidth);
    bool changed =
        ImGui::InputTextWithHint(id.c_str(), std::string(tr("e.g. My stamps")).c_str(), &category);
    // With no categories the drop-down is left out, but typing in the input is still reported.
    if (categories.empty()) return changed;
    ImGui::SameLine(0, 4);
    ImGui::SetNextItemWidth(kDropDownWidth);
    if (ImGui::BeginCombo("##stamp-categories", "", ImGuiComboFlags_NoPreview)) {
        for (const std::string& entry : categories) {
            // Choosing the entry that is already set also counts as a change.
            if (ImGui::Selectable(entry.c_str(), entry == category)) {
                category = entry;
                changed = true;
            }
        }
        ImGui::EndCombo();
    }
    return changed;
}

}  // namespace ts::ui
