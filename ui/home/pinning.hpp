#pragma once
// Pinning folders to the Home page: at most 8, each in the accepted form,
// no two equal byte for byte.
#include <string>
#include <string_view>

#include "ui/home/home_state.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

inline constexpr std::size_t kMaxPinnedFolders = 8;

// Whether the folder is pinned afterwards; sets the notice in every case.
bool pin_folder(HomeState& home, NoticeState& notice, std::string_view text);

// Removes the folder from the pinned list, the listings and the expanded
// set. No notice.
void unpin_folder(HomeState& home, std::string_view folder);

}  // namespace ts::ui
