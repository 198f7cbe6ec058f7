/*
 * Reduces what the dialogs' records hold to the values an edit needs, without changing the
 * records.
 */
#include "ui/dialogs/dialog_outcomes.hpp"

namespace ts::ui {

HiddenRemoval hidden_information_removal(const std::vector<HiddenItem>& items) {
    HiddenRemoval removal;
    for (const HiddenItem& item : items) {
        if (!item.selected) continue;
        removal.total += item.count;
        // A ticked kind with a count of 0 stays out of the edit.
        if (item.count > 0) removal.edit.kinds.push_back(item.kind);
    }
    return removal;
}

std::optional<double> images_fixed_dpi(const ImagesToPdfDialog& dialog) {
    if (dialog.resolution_mode == 1) return 72.0;
    if (dialog.resolution_mode == 2) return dialog.custom_dpi;
    return std::nullopt;
}

}  // namespace ts::ui
