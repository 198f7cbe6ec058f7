#pragma once
// Stand-in for the signature validation's records as the page badges read
// them: each signature's widget placement and status.
#include <vector>

#include "engine/engine.hpp"
#include "ui/canvas/page_overlays.hpp"

namespace ts::ui {

// The signatures of the session in field order. The engine's records carry
// no widget placement or status yet, so there are none to badge.
std::vector<SignatureMark> signature_marks(const engine::Session& session);

}  // namespace ts::ui
