#pragma once
// The footer of a dialog: one primary button at the right edge and further
// ones to its left, reporting the English label of the one clicked.
#include <optional>
#include <span>
#include <string_view>

namespace ts::ui {

// Labels are English source texts, shown translated; `further` runs from
// right to left after the primary. Should two report a click in one frame,
// the one drawn later wins.
std::optional<std::string_view> footer_button_row(std::string_view primary,
                                                  std::span<const std::string_view> further = {});

}  // namespace ts::ui
