#include "ui/combine_grid/grid_state.hpp"

namespace ts::ui {

std::shared_ptr<CombineGridState> make_combine_grid_state() {
    return std::make_shared<CombineGridState>();
}

}  // namespace ts::ui
