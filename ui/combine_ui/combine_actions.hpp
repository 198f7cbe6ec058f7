#pragma once
// Carries out the one change of the Combine list a frame of the view asked
// for, once drawing is done.
#include "ui/combine_ui/combine_frame.hpp"

namespace ts::ui {

void apply_combine_action(CombineState& combine, const CombineAction& action);

// Whether the grid can show the file one card per page: a usable file that
// takes 2 to 2000 pages.
bool is_expandable(CombineEntry& entry);

}  // namespace ts::ui
