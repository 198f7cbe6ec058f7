#pragma once
// The page under the paragraph open in the in-place editor, drawn without
// that paragraph: a worker takes it out of a copy of the document, a pool
// of its own renders the page, and the editor paints that picture over the
// paragraph's box before its own text, so that the old text is masked.
#include <imgui.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/engine.hpp"
#include "ui/canvas/page_mapping.hpp"
#include "ui/canvas/page_rendering.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/editing/paragraph_backdrop_state.hpp"

namespace ts::ui {

// The picture's scale key: thousandths of a pixel per point.
std::uint64_t backdrop_scale_key(float scale);

// Runs the work that makes the copy without the paragraph on a worker (here
// when no thread can be had); its answer comes through the receiver.
std::unique_ptr<PreparingBackdrop> start_backdrop_preparation(
    std::function<std::optional<engine::EditPreview>()> work);

// Lets go of the picture (through `textures`), the pool and the worker.
void drop_paragraph_backdrop(ParagraphBackdrop& backdrop, TextureStore& textures);

// Follows the tab's open paragraph: starts the worker when the paragraph,
// its page or the document changed, asks the pool for the page at `scale`
// pixels per point once the copy is there, and takes the picture in. Drops
// everything (textures through `textures`) when no paragraph is open. True
// while the picture for the paragraph at that scale is not in yet.
bool drive_paragraph_backdrop(DocumentTab& tab, const engine::Session& session, float scale,
                              TextureStore& textures);

// The same at the scale the paragraph's page was painted at this frame
// (the window's pixels), for the tab's frame.
bool drive_tab_paragraph_backdrop(DocumentTab& tab, const engine::Session& session,
                                  TextureStore& textures);

// How often a frame looks for the picture while it is awaited, in seconds.
inline constexpr double kBackdropRepaint = 0.016;

// The picture of the open paragraph's page, when it is in for the
// document as it stands.
std::optional<ImTextureID> paragraph_backdrop_picture(const DocumentTab& tab,
                                                      const engine::Session& session);

// Paints the picture over the page within `mask` (screen points), whatever
// the clipping of the window `draw` belongs to.
void paint_paragraph_backdrop(ImDrawList& draw, ImTextureID picture,
                              const PageGeometry& geometry, const ViewRect& mask);

}  // namespace ts::ui
