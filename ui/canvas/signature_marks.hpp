#pragma once
// The page badges' view of the validation records: each signature's widget
// placement and status.
#include <vector>

#include "engine/engine.hpp"
#include "ui/canvas/page_overlays.hpp"

namespace ts::ui {

// The signed records that name a page and a rectangle, in field order;
// none while the signatures are still being checked.
std::vector<SignatureMark> signature_marks(const engine::Session& session);

}  // namespace ts::ui
