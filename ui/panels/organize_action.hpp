#pragma once
// What the page options of the organize-pages panel hand back in a frame.
#include <string_view>
#include <variant>

#include "engine/document_edit.hpp"
#include "ui/canvas/tab_state.hpp"

namespace ts::ui {

// None, a page command for the tab, an edit, or a command id to explain.
using OrganizeAction =
    std::variant<std::monostate, QueuedTabAction, engine::DocumentEdit, std::string_view>;

}  // namespace ts::ui
