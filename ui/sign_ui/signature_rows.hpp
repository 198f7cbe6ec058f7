#pragma once
// The open body of one row of the Signatures panel: the verdict, the
// validation messages, the signature's details and the buttons under it.
#include <optional>
#include <string_view>

#include "sign/signature_info.hpp"
#include "ui/sign_ui/signature_row_action.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

// An unsigned field offers "Sign this field…"; a signed one shows its
// verdict, messages, details, field line and buttons. A click sets `action`.
void signature_row_ui(const sign::SignatureInfo& signature,
                      std::optional<SignatureRowAction>& action, const ThemePalette& palette);

// The buttons under a signed row, in one line.
void signature_row_buttons(const sign::SignatureInfo& signature,
                           std::optional<SignatureRowAction>& action);

// "{label}: {value}" in wrapped text, the label translated.
void signature_detail_row(std::string_view label, std::string_view value,
                          const ThemePalette& palette);

}  // namespace ts::ui
