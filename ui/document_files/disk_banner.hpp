#pragma once
// The banner over a document whose file changed on disk while it had
// unsaved changes: "Reload" takes the new version, Save keeps this one.
#include <cstddef>

namespace ts::ui {

struct AreaScope;
struct SaveRuns;

// Draws the banner when the tab's file changed on disk.
void changed_on_disk_banner(SaveRuns& saves, const AreaScope& scope, std::size_t tab_index);

}  // namespace ts::ui
