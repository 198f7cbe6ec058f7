#pragma once
// The document view's side of the page tools: what it hands them each
// frame, and what it carries out after the pages are painted (the pending
// edit, snapshot and marquee areas, the Set Page Boxes request).
#include <cstddef>

#include "ui/canvas/page_caches.hpp"
#include "ui/canvas/page_tool_state.hpp"
#include "ui/comments/comment_tools_step.hpp"

namespace ts::ui {

struct App;
struct DocumentTab;
class TextureStore;

// The inputs of the tab's page tools in this frame.
AreaToolInputs area_tool_inputs(App& app, DocumentTab& tab);

// The comment layer's inputs; the tab's comment records are read again
// when the document has changed.
CommentLayerInputs comment_layer_inputs(App& app, DocumentTab& tab);

// After the tab's page images were taken: the stamp drag preview's frame
// (the selected stamp's background asked for and taken; the held preview
// let go once its page has a new image). True while the background is awaited.
bool drive_tab_stamp_preview(App& app, DocumentTab& tab, TextureStore& textures,
                             ImTextureID image_before);

// The image of the previewed stamp's page fresh in the tab (none: none).
ImTextureID stamp_page_texture(const DocumentTab& tab);

// After painting: applies the tab's pending edit as one step, copies a
// finished snapshot area, zooms to a finished marquee, and makes a page
// asked for Set Page Boxes current.
void carry_out_page_tool_requests(App& app, std::size_t tab_index);

}  // namespace ts::ui
