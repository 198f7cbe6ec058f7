#pragma once
// Pinning folders to the Home page: at most 8, each in the accepted form,
// no two equal byte for byte.
#include <string>
#include <string_view>
#include <vector>

#include "ui/home/home_state.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

struct App;

inline constexpr std::size_t kMaxPinnedFolders = 8;

// Whether the folder is pinned afterwards; sets the notice in every case.
bool pin_folder(HomeState& home, NoticeState& notice, std::string_view text);

// Removes the folder from the pinned list, the listings and the expanded
// set. No notice.
void unpin_folder(HomeState& home, std::string_view folder);

// Asks for a folder in the folder dialog "Pin a folder to Home".
void pick_folder_to_pin(App& app);

// The dialog's continuation: pins the first chosen folder as it is named
// on disk (its bytes kept, so the folder pinned is the folder chosen).
void on_folder_to_pin_chosen(App& app, const std::vector<std::string>& chosen_paths);

}  // namespace ts::ui
