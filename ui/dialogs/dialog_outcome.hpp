#pragma once
// What the open dialog's window reported in one frame: the frame's common
// record and the slots of the dialogs not yet answering into their area's
// own state. Made fresh with these defaults before the window, filled by the
// body, read by the outcome step right after it; nothing carries over to the
// next frame.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/document_edit.hpp"
#include "ui/dialogs/split_request.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/requests/dialog_kind.hpp"

namespace ts::ui {

struct DialogOutcome : DialogFrame {
    std::optional<std::uint64_t> revision_to_open;
    bool properties_confirmed = false;
    bool field_props_confirmed = false;
    bool bulk_field_props_confirmed = false;
    bool comment_props_confirmed = false;
    bool alt_text_confirmed = false;
};

// The record of a frame in which `open` is the open dialog.
inline DialogOutcome fresh_outcome(DialogKind open) {
    DialogOutcome outcome;
    outcome.kind_after = open;
    return outcome;
}

}  // namespace ts::ui
