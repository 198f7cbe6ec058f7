#pragma once
// The document view of the App's tabs in the frame: the page area of one
// tab with its banners, overlays and requests, and the per-frame driver that
// feeds the drawn tabs' pages from their documents' render pools into
// textures of the window.
#include <cstddef>

namespace ts::ui {

struct App;
class ShellContext;

// Draws the document of the tab over the rest of the current window.
void document_view(App& app, std::size_t tab_index);

// For every tab drawn this frame: queues its wanted pages on its document's
// render pool and takes the finished ones; asks for another frame while any
// wanted page is still missing.
void drive_page_rendering(App& app, ShellContext& context);

}  // namespace ts::ui
