#pragma once
// Area snapshots: whether they go to the system clipboard, the clipboard
// itself, and the picture the last one took.
#include <memory>

#include "ui/zoom_snap/image_clipboard.hpp"
#include "ui/zoom_snap/zoom_snap.hpp"

namespace ts::ui {

struct Snapshots {
    bool system_clipboard = true;
    std::shared_ptr<ImageClipboard> image_clipboard = system_image_clipboard();
    LastSnapshot last_snapshot;
};

}  // namespace ts::ui
