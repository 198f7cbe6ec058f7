#pragma once
// The Security tab of Document Properties: how the document is protected,
// what its permissions allow, and buttons that ask for a protect command.
#include <optional>
#include <string>

#include "engine/engine.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

// Rows of the "props" grid; a button stores its command id in `command`.
void security_tab(const engine::Session& session, Color32 label_colour,
                  std::optional<std::string>& command);

}  // namespace ts::ui
