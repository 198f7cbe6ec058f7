#pragma once
// The three general rows at the top of the Preferences dialog: interface
// language, interface size and the side of the tools panel.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ui/docking/dock_state.hpp"
#include "ui/settings/held_settings.hpp"
#include "ui/settings/user_settings.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

class ShellContext;

// A scale as a whole percentage: times 100, rounded half away from zero,
// kept within 0..1000 (NaN gives 0).
std::uint32_t scale_percent(float scale);

// The system text factor as the interface applies it: 1.0 unless finite
// and within 0.5..3.0.
float usable_text_scale(float system_text_scale);

// The automatic size: the native pixels per point (1.0 unless a positive
// normal number) times the usable text factor, as a percentage.
std::uint32_t auto_size_percent(std::optional<float> native_pixels_per_point,
                                float system_text_scale);

// What the size combo shows: the automatic entry's text, or "110%".
std::string interface_size_label(std::optional<float> ui_scale, std::string_view auto_entry);

// The size combo's pop-up: the automatic entry (none), then 75 % to 300 %.
// Picking writes `ui_scale` and closes the pop-up.
void interface_size_menu(std::string_view auto_entry, std::optional<float>& ui_scale);

void interface_language_row(UserSettings& user_settings);
void interface_size_row(HeldSettings& settings, const std::shared_ptr<ShellContext>& shell);
void tools_panel_side_row(DockState& docking, NoticeState& notice);

}  // namespace ts::ui
