#pragma once
// The properties of the active comment tool under the tool bar's buttons:
// "Keep tool selected", colour, fill, opacity and line thickness. They
// change the tool's remembered look and report what changed, so that the
// tool bar can restyle the selected comment too.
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

// What the user changed in one frame; an empty part was left as it was.
struct ToolStyleChange {
    std::optional<Rgb01> colour;
    std::optional<FillChoice> fill;  // the tool's new fill; no colour is no fill
    std::optional<double> opacity;
    std::optional<double> width;  // line thickness in points
};

// Draws the controls for `kind`; the change made in this frame, if any.
std::optional<ToolStyleChange> comment_tool_properties(CommentKind kind,
                                                       CommentToolState& state);

}  // namespace ts::ui
