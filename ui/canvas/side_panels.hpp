#pragma once
// The side panels by their stored number; kNoSidePanel (11, in workspace.hpp)
// hides the panel.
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

}  // namespace ts::ui
