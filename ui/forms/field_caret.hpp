#pragma once
// Where a click puts the caret in the input over a form text field.
#include <imgui.h>

#include <string_view>

namespace ts::ui {

// The byte offset of the character boundary nearest `point` in `text`
// laid out from `origin` in lines of `size`, in `font` at that size; with
// `masked` every character shows as '*'. Above the first line is on it,
// below the last on the last.
int caret_offset_at(const ImFont& font, float size, std::string_view text, bool masked,
                    ImVec2 origin, ImVec2 point);

}  // namespace ts::ui
