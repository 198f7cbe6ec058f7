#pragma once
// What the open dialog's window reported in one frame: the frame's common
// record, each dialog's answer held in its area's own state. Made fresh
// before the window, filled by the body, read by the outcome step right
// after it; nothing carries over to the next frame.
#include "ui/requests/area_scope.hpp"
#include "ui/requests/dialog_kind.hpp"

namespace ts::ui {

using DialogOutcome = DialogFrame;

// The record of a frame in which `open` is the open dialog.
inline DialogOutcome fresh_outcome(DialogKind open) {
    DialogOutcome outcome;
    outcome.kind_after = open;
    return outcome;
}

}  // namespace ts::ui
