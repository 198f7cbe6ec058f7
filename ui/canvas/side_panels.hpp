#pragma once
// The side panels by their stored number, and showing one; kNoSidePanel
// (11, in workspace.hpp) hides the panel.
#include <cstdint>

namespace ts::ui {

inline constexpr std::uint8_t kCommentsPanel = 0;
inline constexpr std::uint8_t kBookmarksPanel = 1;
inline constexpr std::uint8_t kPagesPanel = 2;
inline constexpr std::uint8_t kFieldsPanel = 3;
inline constexpr std::uint8_t kLayersPanel = 4;
inline constexpr std::uint8_t kAttachmentsPanel = 5;
inline constexpr std::uint8_t kSignaturesPanel = 6;
inline constexpr std::uint8_t kTagsPanel = 8;
inline constexpr std::uint8_t kSearchPanel = 9;

struct Workspace;

// Shows the side panel numbered `panel` (kNoSidePanel closes it): forgets
// the panel saved for leaving Read mode, keeps the closed-by-user flags and
// asks the docking layout to show the side panel.
void show_side_panel(Workspace& workspace, std::uint8_t panel);

}  // namespace ts::ui
