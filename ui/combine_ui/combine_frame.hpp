#pragma once
// What the Combine view works out once per frame for everything drawn in
// it, and the one change request of the list the frame carries out after
// drawing.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ui/canvas/documents.hpp"
#include "ui/combine_ui/combine_state.hpp"
#include "ui/files/file_transfers.hpp"
#include "ui/theme/palette.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

class ShellContext;

// The records the Combine view reads and changes.
struct CombineScope {
    CombineState& combine;
    Documents& documents;
    NoticeState& notice;
    FileTransfers& transfers;
    std::weak_ptr<ShellContext> shell;
    std::uint8_t view_mode = 0;  // 0 grid, 1 list
    bool inline_work = false;    // no window: the combine runs in the frame
};

namespace combine_action {
struct SelectAll {};
struct MoveFocus {
    bool forward = true;
    bool extend = false;
    std::uint64_t step = 1;
};
struct MoveUp {};
struct MoveDown {};
struct Remove {};
struct PreviewFocused {};
}  // namespace combine_action

// One change of the list asked for while the view was drawn; later writes
// of a frame replace earlier ones.
struct CombineAction {
    std::variant<combine_action::SelectAll, combine_action::MoveFocus, combine_action::MoveUp,
                 combine_action::MoveDown, combine_action::Remove, combine_action::PreviewFocused>
        kind;
};

struct CombineFrame {
    CombineFrame(CombineScope& frame_scope, ThemePalette frame_palette)
        : scope(frame_scope), palette(frame_palette) {}

    CombineScope& scope;
    ThemePalette palette;
    bool grid = true;
    std::optional<std::string> combine_blocker;
    bool combine_requested = false;
    std::vector<bool> selected_flags;
    std::size_t selected_count = 0;
    std::optional<CombineAction> action;
    bool drag_started = false;
    bool drag_finished = false;
    bool files_hovered = false;
    std::vector<PageSelection> page_selections;
    std::vector<bool> duplicate_flags;
    std::vector<std::vector<organize::FieldNamePair>> field_collisions;
};

}  // namespace ts::ui
