#pragma once
// The App's handle on the Combine grid's state. The record itself
// (grid_state.hpp) stays out of the App's header, so that the grid's
// types can change without rebuilding every file that sees the App.
#include <memory>

namespace ts::ui {

struct CombineGridState;

std::shared_ptr<CombineGridState> make_combine_grid_state();

}  // namespace ts::ui
