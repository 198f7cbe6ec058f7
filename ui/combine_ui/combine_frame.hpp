#pragma once
// What the Combine view works out once per frame for everything drawn in
// it, and the one change request of the list the frame carries out after
// drawing.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "ui/canvas/documents.hpp"
#include "ui/combine_ui/combine_state.hpp"
#include "ui/files/file_transfers.hpp"
#include "ui/settings/records.hpp"
#include "ui/theme/palette.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

class ShellContext;
struct CombineFrame;

// The parts of the view drawn by the grid's area above this one, handed in
// by the program that composes both: the grid view of the list area, the
// toolbar's page-size control and the page preview. Without them the list
// area shows the file table.
struct CombineGridHooks {
    std::function<void(CombineFrame&)> show_grid;
    std::function<void(CombineFrame&)> page_size_control;
    std::function<void(CombineFrame&)> preview_step;
    // The page-size control has the keyboard: the list's keys stay off.
    std::function<bool()> zoom_control_has_keyboard;
    std::function<void(CombineFrame&)> page_size_keys;
};

// The records the Combine view reads and changes.
struct CombineScope {
    CombineState& combine;
    Documents& documents;
    NoticeState& notice;
    FileTransfers& transfers;
    std::weak_ptr<ShellContext> shell;
    std::uint8_t& view_mode;  // 0 grid, 1 list
    CombineColumns& columns;
    bool inline_work = false;       // no window: the combine runs in the frame
    float* combine_zoom = nullptr;  // the grid's page size
    CombineGridHooks grid;
};

// The keys held at a click; command is Ctrl here.
struct ClickModifiers {
    bool shift = false;
    bool command = false;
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
struct SelectFile {
    ClickModifiers modifiers;
    std::size_t position = 0;
};
struct RemoveFile {
    std::uint64_t entry_id = 0;
};
struct SetAllExpanded {
    bool expanded = true;
};
struct SetExpanded {
    std::uint64_t entry_id = 0;
    bool expanded = true;
};
// Asks for a password: for the selected locked files, or for the file at
// `position` (which becomes the selection when it isn't selected).
struct Unlock {
    std::pair<float, float> anchor;
    std::optional<std::size_t> position;
};
struct PreviewFile {
    std::uint64_t entry_id = 0;
};
struct PreviewPage {
    std::uint64_t entry_id = 0;
    std::uint64_t slot = 0;
};
struct SortBy {
    CombineColumn column = CombineColumn::Name;
};
// A dragged file dropped at a list position; ignored once the list changed
// since the drag began.
struct MoveFiles {
    std::uint64_t entry_id = 0;
    std::uint64_t list_revision = 0;
    std::size_t position = 0;
};
// Page cards removed: this one (entry id, slot), or every selected page.
struct RemovePages {
    std::optional<std::pair<std::uint64_t, std::uint64_t>> page;
};
// A dragged page card (with the selected pages when it is one of them)
// dropped at a position of the combined page order; ignored once the list
// changed since the drag began.
struct MovePages {
    std::uint64_t list_revision = 0;
    std::uint64_t target = 0;
    std::uint64_t entry_id = 0;
    std::uint64_t slot = 0;
};
struct SelectPage {
    ClickModifiers modifiers;
    std::uint64_t entry_id = 0;
    std::uint64_t slot = 0;
};
// A table row dragged from one row onto another.
struct DropOnFile {
    std::size_t from = 0;
    std::size_t onto = 0;
};
}  // namespace combine_action

// One change of the list asked for while the view was drawn; later writes
// of a frame replace earlier ones.
struct CombineAction {
    std::variant<combine_action::SelectAll, combine_action::MoveFocus, combine_action::MoveUp,
                 combine_action::MoveDown, combine_action::Remove, combine_action::PreviewFocused,
                 combine_action::SelectFile, combine_action::RemoveFile,
                 combine_action::SetAllExpanded, combine_action::SetExpanded,
                 combine_action::Unlock, combine_action::PreviewFile, combine_action::PreviewPage,
                 combine_action::SortBy, combine_action::MoveFiles, combine_action::DropOnFile,
                 combine_action::RemovePages, combine_action::MovePages, combine_action::SelectPage>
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
    // A page box took the keyboard (the list is held back for undo), and
    // one's text changed (the held-back list becomes one undo step).
    bool page_box_focused = false;
    bool page_ranges_edited = false;
    std::vector<PageSelection> page_selections;
    std::vector<bool> duplicate_flags;
    std::vector<std::vector<organize::FieldNamePair>> field_collisions;
};

}  // namespace ts::ui
