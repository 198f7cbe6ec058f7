#include "ui/comments/custom_stamps.hpp"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>

#include "ui/app/app.hpp"
#include "ui/comments/attach_file.hpp"
#include "ui/files/chosen_files.hpp"
#include "ui/files/file_picker.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/local_file/local_file.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/color.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/labels.hpp"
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

bool is_custom_stamp(const App& app, std::size_t index) {
    return app.workspace.page_tool.kind == PageToolKind::CustomStamp &&
           app.workspace.page_tool.index == index;
}

// One stamp's button; true when "Delete stamp" was chosen from its menu.
bool stamp_button(App& app, std::size_t index) {
    const CustomStamp& stamp = app.user_settings.custom_stamps[index];
    ImGui::PushID(static_cast<int>(index));
    const bool selected = is_custom_stamp(app, index);
    if (ImGui::Selectable(stamp.name.c_str(), selected, ImGuiSelectableFlags_None,
                          {ImGui::GetContentRegionAvail().x, kStampButtonHeight}))
        app.workspace.page_tool =
            PageTool{PageToolKind::CustomStamp, 0, static_cast<std::uint32_t>(index)};
    bool delete_chosen = false;
    if (ImGui::BeginPopupContextItem("stamp-menu")) {
        if (ImGui::Selectable(std::string(tr("Delete stamp")).c_str())) {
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
    std::ranges::sort(categories);  // std::string compares its bytes as unsigned
    categories.erase(std::unique(categories.begin(), categories.end()), categories.end());
    return categories;
}

std::string default_stamp_name(std::string_view file) {
    const std::size_t dot = file.rfind('.');
    return std::string(dot == std::string_view::npos ? file : file.substr(0, dot));
}

void stamps_palette(App& app, const ThemePalette& palette) {
    section_heading("Custom");
    std::optional<std::size_t> to_delete;
    for (const std::string& category : stamp_categories(app.user_settings.custom_stamps)) {
        ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(palette.text_secondary));
        ImGui::TextUnformatted(category.c_str());
        ImGui::PopStyleColor();
        for (std::size_t i = 0; i < app.user_settings.custom_stamps.size(); ++i)
            if (app.user_settings.custom_stamps[i].category == category && stamp_button(app, i))
                to_delete = i;
    }
    if (to_delete) delete_custom_stamp(app, *to_delete);
    ImGui::Dummy({0, 4});
    if (dialog_button(tr("Create custom stamp…"), false).clicked) pick_stamp_file(app);
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("%s", std::string(tr("From a PDF page or an image")).c_str());
}

void delete_custom_stamp(App& app, std::size_t index) {
    if (index >= app.user_settings.custom_stamps.size()) return;
    app.user_settings.custom_stamps.erase(app.user_settings.custom_stamps.begin() +
                                          static_cast<std::ptrdiff_t>(index));
    app.workspace.page_tool = PageTool::Select;
}

void pick_stamp_file(App& app) {
    FileDialogRequest request;
    request.kind = FileDialogKind::OpenFile;
    request.options.title = std::string(tr(kStampDialogTitle));
    request.options.filters = stamp_file_filters();
    start_file_dialog(app.transfers, app.notice, app.gui_context, std::move(request), {},
                      on_stamp_file_chosen);
}

void on_stamp_file_chosen(App& app, const std::vector<std::string>& paths) {
    if (!paths.empty()) read_stamp_file(app, paths.front());
}

void read_stamp_file(App& app, const std::string& path) {
    auto bytes = read_local_file(path);
    if (!bytes) {
        set_notice_text(app.notice, fill_placeholders(tr(kCouldNotRead),
                                                      {{"name", path}, {"e", bytes.error()}}));
        return;
    }
    begin_custom_stamp(app, std::filesystem::path(path).filename().string(),
                       cos::share_bytes(std::move(*bytes)));
}

void begin_custom_stamp(App& app, std::string file, cos::SharedBytes bytes) {
    if (!bytes) bytes = cos::share_bytes({});
    if (bytes->size() > kMaxPictureBytes) {
        set_notice_text(app.notice,
                        fill_placeholders(tr(kStampTooLarge), {{"file", file}, {"n", "4"}}));
        return;
    }
    std::string category = app.user_settings.custom_stamps.empty()
                               ? std::string(kDefaultStampCategory)
                               : app.user_settings.custom_stamps.back().category;
    std::string name = default_stamp_name(file);
    app.dialogs.tool_dialogs.pending_stamp =
        PendingStamp{std::move(file), std::move(category), std::move(name), std::move(bytes)};
    app.requests.dialog = DialogKind{Dialog::CreateStamp, 0};
}

bool stamp_category_field(std::string& category, const std::vector<std::string>& categories,
                          std::string_view label) {
    const std::string id = "##" + std::string(label);
    ImGui::SetNextItemWidth(kCategoryWidth);
    bool changed =
        ImGui::InputTextWithHint(id.c_str(), std::string(tr("e.g. My stamps")).c_str(), &category);
    if (categories.empty()) return changed;
    ImGui::SameLine(0, 4);
    ImGui::SetNextItemWidth(kDropDownWidth);
    if (ImGui::BeginCombo("##stamp-categories", "", ImGuiComboFlags_NoPreview)) {
        for (const std::string& entry : categories) {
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
