#pragma once
// Stand-ins for the services the command handlers call until their features
// land: optimizing (Files and Home page), the update check and the
// tool commands. Each says in the notice that the feature is not built;
// none leaves the window modal.
#include "ui/widgets/notice.hpp"

namespace ts::ui {

void start_reduce_file_size(NoticeState& notice);

}  // namespace ts::ui
