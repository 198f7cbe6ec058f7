#pragma once
// The document view's side of the page tools: what it hands them each
// frame, and what it carries out after the pages are painted (the pending
// edit, snapshot and marquee areas, the Set Page Boxes request).
#include <cstddef>
#include <vector>

#include "ui/canvas/page_caches.hpp"
#include "ui/canvas/page_tool_state.hpp"
#include "ui/comments/comment_tools_step.hpp"

namespace ts::renderpool {
class WorkerThread;
}

namespace ts::ui {

struct AreaScope;
struct DocumentTab;
struct FillSignState;
struct OcrOptions;
struct RedactPrefs;
struct SignState;
struct Snapshots;
class TextureStore;

// The records of the areas that the page tools and the image menu leave
// requests for, besides what the scope carries.
struct PageToolAreas {
    Snapshots& snapshots;  // a snapshot area's and a copied image's clipboard
    std::vector<renderpool::WorkerThread>& retired_render_threads;  // a snapshot's render
    SignState& sign;                                                // a drawn signing rectangle
    FillSignState& fill_sign;                                       // a Fill & Sign click
    const RedactPrefs& redaction;  // the look of new redaction marks
    OcrOptions& recognition;       // the page an image's Recognize Text offers
};

// The inputs of the tab's page tools in this frame.
AreaToolInputs area_tool_inputs(const AreaScope& scope, DocumentTab& tab);

// The comment layer's inputs; the tab's comment records are read again
// when the document has changed.
CommentLayerInputs comment_layer_inputs(const AreaScope& scope, const PageToolAreas& areas,
                                        DocumentTab& tab);

// After the tab's page images were taken: the stamp drag preview's frame
// (the selected stamp's background asked for and taken; the held preview
// let go once its page has a new image). True while the background is awaited.
bool drive_tab_stamp_preview(const AreaScope& scope, DocumentTab& tab, TextureStore& textures,
                             ImTextureID image_before);

// The image of the previewed stamp's page fresh in the tab (none: none).
ImTextureID stamp_page_texture(const DocumentTab& tab);

// After painting: applies the tab's pending edit as one step, copies a
// finished snapshot area, zooms to a finished marquee, and makes a page
// asked for Set Page Boxes current.
void carry_out_page_tool_requests(const AreaScope& scope, const PageToolAreas& areas,
                                  std::size_t tab_index);

}  // namespace ts::ui
