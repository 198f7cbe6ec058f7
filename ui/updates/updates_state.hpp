#pragma once
// The update check: the card's window, the checker (none is installed in
// this edition) and what it last found.
#include <memory>

#include "ui/updates/update_check.hpp"

namespace ts::ui {

struct Updates {
    bool show = false;
    std::shared_ptr<UpdateChecker> checker;
    UpdateState state;
};

}  // namespace ts::ui
