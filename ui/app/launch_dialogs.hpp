#pragma once
// The dialogs the "dialog" launch option opens by name.
#include <string_view>

namespace ts::ui {

struct AreaScope;
struct LaunchOptionRecords;

// Opens the named dialog ("none" closes it); any other name opens About.
void open_launch_dialog(const AreaScope& scope, const LaunchOptionRecords& records,
                        std::string_view name);

}  // namespace ts::ui
