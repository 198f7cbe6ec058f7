#pragma once
// What the markup, replace-text and redaction tools do with a finished text
// selection: a highlight, underline, strikethrough or squiggly comment over
// its lines, a replacement-text request for the comment composer, or
// redaction marks for the document view. The selection is used up. Then a
// hovered Redact annotation previews its overlay colour.
#include <array>

#include "ui/canvas/page_steps.hpp"
#include "ui/toolkit/color.hpp"

namespace ts::ui {

// The preview colour, premultiplied: alpha 0 is fully transparent, alpha 1
// opaque; channels are clamped to 0..1.
Color32 redact_preview_colour(const std::array<double, 4>& rgba);

// The page step. The page area's drag stop is shared by all pages: the
// selection becomes a comment on its own page, in the iteration that
// paints that page.
void selection_tools_step(PageStepContext& step);

}  // namespace ts::ui
