#pragma once
// The Fill & Sign commands: changing or removing the saved signature and
// initials by their ids, and the Fill & Sign tools chosen by theirs.
#include <span>
#include <string_view>

#include "ui/fill_sign/fill_sign_state.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

std::span<const AreaCommand<FillSignState>> fill_sign_commands();

// Chooses the Fill & Sign tool of the command id; the signature and
// initials tools open the capture dialog while there is none saved. False
// for any other id.
bool run_fill_sign_tool_command(FillSignState& fill_sign, const AreaScope& scope,
                                std::string_view id);

}  // namespace ts::ui
