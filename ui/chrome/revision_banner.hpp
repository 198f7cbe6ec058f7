#pragma once
// The banner over a tab that shows the signed version or an earlier
// revision of a document: what the tab holds, and "Signature panel" at its
// right end, which opens the Signatures panel.
#include <cstddef>
#include <string>

#include "ui/canvas/tab_state.hpp"

namespace ts::ui {

struct Documents;
struct Workspace;

// The banner's sentence for the snapshot, translated and filled.
std::string revision_banner_text(const TabSnapshot& snapshot);

// Draws the banner at the top of the current window when the tab is a
// snapshot, and opens the Signatures panel when its button is clicked.
void show_revision_banner(const Documents& documents, Workspace& workspace, std::size_t tab_index);

}  // namespace ts::ui
