#pragma once
// Stand-ins for the services the command handlers call until their features
// land: optimizing (Files and Home page), printing, the update check and the
// tool commands. Each leaves the App as it was or says so in
// the notice; none leaves the window modal.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ts::ui {

struct App;

void start_reduce_file_size(App& app);
void open_print_dialog(App& app);

}  // namespace ts::ui
