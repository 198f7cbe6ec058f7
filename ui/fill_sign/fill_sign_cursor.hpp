#pragma once
// The pointer over a page while a Fill & Sign tool is chosen, where a click
// would place an item: a text cursor for the text tool, the saved picture
// itself for a signature or initials tool placing one, else a crosshair.
#include <optional>

#include "ui/canvas/comment_layer_inputs.hpp"
#include "ui/canvas/page_steps.hpp"
#include "ui/canvas/page_tool.hpp"
#include "ui/fill_sign/fill_sign_state.hpp"
#include "ui/settings/records.hpp"

namespace ts::ui {

void fill_sign_cursor_step(PageStepContext& step);

// The saved picture the chosen signature or initials tool places, once its
// card's texture is made; none for every other tool and graphic.
std::optional<PlacedPictureCursor> placed_picture_cursor(const FillSignState& fill_sign,
                                                         const std::optional<SignGraphic>& signature,
                                                         const std::optional<SignGraphic>& initials,
                                                         PageTool tool);

}  // namespace ts::ui
