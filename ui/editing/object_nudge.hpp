#pragma once
// The edit tool's selection moved by steps given on the screen, as the
// arrow keys move it: the selected image, or the page objects selected
// together.
#include <optional>

#include "engine/engine.hpp"
#include "ui/canvas/page_mapping.hpp"
#include "ui/canvas/view_geometry.hpp"

namespace ts::ui {

struct Documents;
struct DocumentTab;
struct Editing;
struct NoticeState;

// Where the tab's selection is painted, while it can be moved by a step:
// something is selected, nothing is dragged or cropped, and no edit waits
// or runs. None otherwise, and while its page is not on the screen.
std::optional<PageGeometry> nudged_page(const DocumentTab& tab, const Editing& editing);

// Moves the selection on `page` by `screen_move` (points, y downward, in
// the screen's directions) as one edit for the tab to apply. A selected
// image that no longer lies where it was selected is dropped with the
// notice.
void nudge_selection(const Documents& documents, NoticeState& notice, DocumentTab& tab,
                     const engine::Session& session, const PageGeometry& page,
                     ViewPoint screen_move);

}  // namespace ts::ui
