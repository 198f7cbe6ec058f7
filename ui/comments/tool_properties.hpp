#pragma once
// The properties of the active comment tool under the tool bar's buttons:
// "Keep tool selected", colour, fill, opacity and line thickness. They
// change the tool's remembered look; only a picked colour is reported, so
// that the tool bar can recolour the selected comment too.
#include <optional>

#include "ui/colour_choice/colour_picker.hpp"
#include "ui/canvas/comment_kind.hpp"
#include "ui/comments/tool_state.hpp"

namespace ts::ui {

inline constexpr float kToolPropertySize = 32.0f;

// The opacity slider's value for a tool opacity, in per cent.
int opacity_percent(double opacity);

// The fill a tool keeps after a choice in the fill popup: the clamped
// colour for a kind that takes a fill, no fill otherwise.
std::optional<Rgb01> fill_for_tool(CommentKind kind, const FillChoice& choice);

// Draws the controls for `kind`; the colour picked in this frame.
std::optional<Rgb01> comment_tool_properties(CommentKind kind, CommentToolState& state);

}  // namespace ts::ui
