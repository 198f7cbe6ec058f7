#include "ui/dialogs/dialog_outcomes.hpp"

#include <algorithm>

namespace ts::ui {

HiddenRemoval hidden_information_removal(const std::vector<HiddenItem>& items) {
    HiddenRemoval removal;
    for (const HiddenItem& item : items) {
        if (!item.selected) continue;
        removal.total += item.count;
        if (item.count > 0) removal.edit.kinds.push_back(item.kind);
    }
    return removal;
}

std::string suggested_pdf_name(std::string file_name) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    std::string tail = file_name.size() >= 4 ? file_name.substr(file_name.size() - 4) : "";
    std::ranges::transform(tail, tail.begin(), lower);
    if (tail != ".pdf") file_name += ".pdf";
    return file_name;
}

std::optional<double> images_fixed_dpi(const ImagesToPdfDialog& dialog) {
    if (dialog.resolution_mode == 1) return 72.0;
    if (dialog.resolution_mode == 2) return dialog.custom_dpi;
    return std::nullopt;
}

std::string export_base_name(std::string file_name) {
    while (file_name.ends_with(".pdf")) file_name.resize(file_name.size() - 4);
    while (file_name.ends_with(".PDF")) file_name.resize(file_name.size() - 4);
    return file_name;
}

}  // namespace ts::ui
