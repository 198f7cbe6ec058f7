#pragma once
// The saved signature and initials in the Fill & Sign tools: for each an
// "Add" button while nothing is saved, else a card showing the graphic
// (click to place it) with buttons to change or remove it.
#include <optional>
#include <string_view>

#include "ui/fill_sign/fill_sign_state.hpp"
#include "ui/settings/records.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

class ShellContext;

// The command the user chose; the last control clicked wins. Without a
// context the cards show no pictures.
std::optional<std::string_view> fill_sign_rail_ui(FillSignState& fill_sign,
                                                  const std::optional<SignGraphic>& signature,
                                                  const std::optional<SignGraphic>& initials,
                                                  ShellContext* context,
                                                  const ThemePalette& palette);

}  // namespace ts::ui
