#pragma once
// The body of the Recovery dialog: the snapshots on offer, each with its
// name, its age and a mark when it is password-protected.
#include <cstdint>
#include <string>

#include "ui/dialogs/dialog_outcome.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

struct App;

// "just now", "{n} min ago", "{n} h ago" or "{n} d ago", translated.
std::string snapshot_age_text(std::uint64_t now, std::uint64_t saved_at);

void recovery_prompt_body(const App& app, const ThemePalette& palette);

// Recover or Discard, for every snapshot on offer.
void apply_recovery_choice(App& app, RecoveryChoice choice);

}  // namespace ts::ui
