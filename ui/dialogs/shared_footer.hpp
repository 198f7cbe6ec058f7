#pragma once
// The footer that several dialogs share, each kind with its own buttons.
#include "ui/requests/area_scope.hpp"
#include "ui/requests/dialog_kind.hpp"

namespace ts::ui {

// The footer of Document Properties.
// Document Properties shows "OK" and "Cancel" while `properties_changed`,
// else a single "Close".
void shared_dialog_footer(Dialog kind, DialogFrame& frame, bool& properties_confirmed,
                          bool properties_changed = false);

// The single "Close" of the dialogs that only show.
void close_footer(DialogFrame& frame);

}  // namespace ts::ui
