#pragma once
// The Page menu's bookmark commands: a new bookmark at the current view,
// and bookmarks made from the document's structure.
#include <span>

#include "ui/requests/area_scope.hpp"

namespace ts::ui {

struct Panels;

std::span<const AreaCommand<Panels>> bookmark_commands();

}  // namespace ts::ui
