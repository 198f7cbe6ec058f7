#pragma once
// Stand-in for what the window chrome calls until it lands elsewhere: the
// document's display title.
#include <string>

#include "engine/engine.hpp"

namespace ts::ui {


// The document's display name: its file name.
std::string document_title(const engine::Session& session);

}  // namespace ts::ui
