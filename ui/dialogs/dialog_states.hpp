#pragma once
// What commands hand to the dialogs they open.
#include "ui/comments/page_label_state.hpp"
#include "ui/dialogs/dialog_settings.hpp"

namespace ts::ui {

struct DialogStates {
    PageLabelState number_pages;
    SplitDialogState split;
    ExtractDialogState extract;
    RotatePagesState rotate_pages;
    PageBoxesDialogState page_boxes;
    ExportDialogState export_settings;  // kept from one export to the next
};

}  // namespace ts::ui
