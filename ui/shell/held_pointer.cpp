/*
 * Overwrites the toolkit's pointer with the last place events gave, and leaves it alone without
 * one.
 */
#include "ui/shell/held_pointer.hpp"

namespace ts::ui {

void HeldPointer::apply(const std::vector<InputEvent>& events, ImGuiIO& io) {
    for (const InputEvent& event : events) {
        if (const auto* moved = std::get_if<PointerMovedEvent>(&event)) position_ = moved->position;
    }
    if (position_) io.MousePos = *position_;
}

}  // namespace ts::ui
