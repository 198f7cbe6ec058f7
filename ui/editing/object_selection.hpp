#pragma once
// Several page objects selected with the edit tool and moved together: the
// selection's operations, the page step that turns presses, modifier
// clicks, marquees and move drags into the selection and into one move
// edit, the frames it paints, and the upkeep the view does every frame.
#include <cstdint>
#include <span>

#include "engine/document_edit.hpp"
#include "engine/engine.hpp"
#include "engine/session_queries.hpp"
#include "ui/canvas/page_mapping.hpp"
#include "ui/canvas/page_steps.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/editing/object_selection_state.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

// Empties the selection and ends its drag; the cache, the stamp and the
// notice stay.
void clear_object_selection(ObjectSelection& selection);

// The page's object list (or the engine's reason), read once per page and
// kept; asking for a ninth page empties the cache first.
PageObjectList cached_page_objects(ObjectSelection& selection, const engine::Session& session,
                                   std::uint64_t page);

// The box on the screen through the page's rotation and the view's, min ≤ max.
ViewRect object_box_screen_rect(const PageGeometry& geometry, const PageInfo& page,
                                const PageObjectBox& box);

// The union of the boxes on the screen; inverted infinities for none.
ViewRect selection_screen_bounds(std::span<const PageObjectBox> boxes, const PageGeometry& geometry,
                                 const PageInfo& page);

// The edit moving the selected objects by `delta` (page space, y upward);
// the selection shifted by it is kept to find the objects again afterwards.
engine::DocumentEdit shift_object_boxes(ObjectSelection& selection, std::uint64_t page,
                                        engine::PageMove delta);

// The page step of the edit tool; does nothing with other tools.
void object_selection_step(PageStepContext& step);
// The selected objects' frames, the bounds of two or more and the marquee.
void object_selection_frames(PageStepContext& step);

// Each frame before the pages are painted: shows the selection's notice
// and, once the document changed, finds the selected objects again where
// the move put them (or clears the selection).
void keep_object_selection(DocumentTab& tab, const engine::Session& session, NoticeState& notice);

// While the tab takes no page input its drag is dropped and the selection
// does nothing.
void hold_object_selection_input(ObjectSelection& selection, bool held);

}  // namespace ts::ui
