#pragma once
// The dialogs' own state: what commands prime for them, the private copies
// the properties dialogs edit, and the JavaScript console.
#include <optional>
#include <string>
#include <vector>

#include "ui/comments/comment_props_state.hpp"
#include "ui/dialogs/dialog_states.hpp"
#include "ui/dialogs/property_states.hpp"
#include "ui/dialogs/tool_states.hpp"

namespace ts::ui {

struct Dialogs {
    DialogStates dialog_states;
    ToolDialogStates tool_dialogs;
    std::optional<CommentPropsState> comment_props;  // the open properties dialog's
    PropertyDialogStates property_dialogs;
    // The JavaScript console: its input and the lines it shows, in order.
    std::string console_input;
    std::vector<std::string> console_log;
    // The Preferences date pattern while it is typed and may not parse.
    std::optional<std::string> date_format_draft;
};

}  // namespace ts::ui
