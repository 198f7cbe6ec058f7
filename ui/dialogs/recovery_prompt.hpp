#pragma once
// The body of the Recovery dialog: the snapshots on offer, each with its
// name, its age and a mark when it is password-protected.
#include <cstdint>
#include <span>
#include <string>

#include "ui/recovery/recovery_meta.hpp"
#include "ui/recovery/recovery_state.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

// "just now", "{n} min ago" or "{n} h ago", translated; a time ahead of
// the clock reads "just now".
std::string snapshot_age_text(std::uint64_t now, std::uint64_t saved_at);
// The age, and " · password-protected" for an encrypted snapshot.
std::string recovery_row_age(std::uint64_t now, const RecoveryMeta& meta);

void recovery_heading(const ThemePalette& palette);
// The grid "recoverable": name and age of each snapshot on offer.
void recovery_rows(const RecoveryState& recovery, std::uint64_t now, const ThemePalette& palette);

void recovery_prompt_body(const RecoveryState& recovery, const ThemePalette& palette);

// The dialog over the recovery record: Recover or Discard is its choice,
// carried out before the dialog closes.
std::span<const DialogEntry<RecoveryState>> recovery_dialogs();

// Recover or Discard, for every snapshot on offer.
void apply_recovery_choice(RecoveryState& recovery, const AreaScope& scope, RecoveryChoice choice);

// The prompt's opening line: a stop by the system says so; anything else
// was a crash.
std::string_view recovery_prompt_text(const RecoveryState& recovery);

}  // namespace ts::ui
