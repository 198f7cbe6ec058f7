#pragma once
// The widgets the Prepare Form tool has selected on the pages.
#include <cstdint>
#include <string>

namespace ts::ui {

// A selected widget of a form field: the field's full name and the widget's
// number among its widgets.
struct SelectedWidget {
    std::string field;
    std::uint32_t widget = 0;
};

}  // namespace ts::ui
