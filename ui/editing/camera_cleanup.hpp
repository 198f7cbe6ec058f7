#pragma once
// The camera page clean-up that page commands start, re-apply and turn:
// the page under the open corner pick straightened and cleaned as one step,
// then redone with another mode or strength, or turned, while it is on.
#include <cstddef>
#include <cstdint>

#include "ui/editing/edit_scope.hpp"

namespace ts::ui {

struct DocumentTab;

// The clean-up's mode while it is off.
inline constexpr std::uint8_t kCleanupOff = 4;

// Straightens and cleans the page under the open corner pick.
void start_camera_cleanup(Documents& documents, NoticeState& notice, std::size_t tab_index);

// Replaces the clean-up's own newest undo steps with one made with the
// mode and strength now chosen; leaves everything as it was when the
// history no longer ends with those steps.
void reapply_camera_cleanup(Documents& documents, NoticeState& notice, std::size_t tab_index);

// Turns the cleaned page a quarter, one more step of the clean-up.
void turn_cleanup_page(const EditScope& scope, std::size_t tab_index, bool clockwise);

// Puts the corner pick and the clean-up away, and the camera tool with them.
void end_camera_mode(Workspace& workspace, DocumentTab& tab);

}  // namespace ts::ui
